#pragma once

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
/// file or not at all; a file that cannot be opened or is damaged is moved aside with a
/// timestamp, reported in the log, and replaced by an empty store.
class KeyValueStore {
public:
    /// Opens (or creates) the store at `file`.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The store of the running app (set by the app shell or a test fixture); may be null.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

    /// Reads a value of that type; a missing key or a value of another type yields nullopt.
    std::optional<int> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    /// True when the key holds any value.
    bool HasKey(std::string_view key) const;

    /// Writes one value at once (its own transaction).
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    /// Writes many values in one transaction.
    void SetMany(const std::vector<std::pair<std::string, StoreValue>>& values);
    /// Removes a key.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// The file behind the store.
    const std::filesystem::path& File() const { return file_; }
    /// Where a damaged file was moved on opening, if it was.
    const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }

private:
    struct Impl;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
