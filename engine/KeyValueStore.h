#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

/// A stored value: int, float or string.
using StoreValue = std::variant<int, float, std::string>;

/// The persistent key-value store, one SQLite file in the data folder. Every write is in the
/// file or not at all. A file that is not a database or that reports damage is moved aside
/// with a timestamp, reported in the log, and replaced by an empty store. A file that cannot
/// be used for another reason (a full disk, an I/O error, a file that cannot be opened now)
/// is left untouched: the store then runs in memory on a copy of what the file holds, or empty
/// when it cannot even be read, and says so in the log.
class KeyValueStore {
public:
    /// Opens (or creates) the store at `file`.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Where the app keeps its store: "prefs.sqlite3" in the data folder.
    static std::filesystem::path DefaultFile();

    /// The store of the running app (set by the app shell or a test fixture); may be null.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

    /// Reads a value of that type; a missing key or a value of another type yields nullopt.
    std::optional<int> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    /// True when the key holds any value.
    bool HasKey(std::string_view key) const;

    /// Any value under the key, or nullopt.
    std::optional<StoreValue> Get(std::string_view key) const;
    /// Every key in the store, sorted.
    std::vector<std::string> Keys() const;

    /// Writes one value at once (its own transaction). A failed write is logged with its key;
    /// the result says whether the value reached the file.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    /// Writes many values in one transaction: all of them reach the file, or (on failure, which
    /// is logged) none.
    bool SetMany(const std::vector<std::pair<std::string, StoreValue>>& values);
    /// Removes a key.
    bool DeleteKey(std::string_view key);
    /// Removes every key.
    bool DeleteAll();

    /// Copies committed writes from the write-ahead log into the main file. Commits never wait
    /// for the disk, this does; call it when a pause cannot show (the app paused or closing).
    bool Checkpoint();

    /// Write transactions committed since the store was opened (lets tests see batching).
    std::uint64_t CommitCount() const { return commits_; }
    /// True when the file could not be used and the store lives in memory only (logged).
    bool InMemoryOnly() const { return inMemoryOnly_; }
    /// True when the store lives in memory on a copy of a file it could read but not use.
    bool CopiedFromFile() const { return copiedFromFile_; }

    /// The file behind the store.
    const std::filesystem::path& File() const { return file_; }
    /// Where a damaged file was moved on opening, if it was.
    const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }

private:
    struct Impl;
    bool Write(std::string_view key, const StoreValue& value);
    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    std::unique_ptr<Impl> impl_;
    std::uint64_t commits_ = 0;
    bool inMemoryOnly_ = false;
    bool copiedFromFile_ = false;
};

} // namespace eng
