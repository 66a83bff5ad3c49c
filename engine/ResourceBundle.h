#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// What an entry of a resource bundle holds.
enum class BundleEntryKind : std::uint8_t { Text = 1, Binary = 2 };

/// One named entry of a resource bundle.
struct BundleEntry {
    BundleEntryKind kind = BundleEntryKind::Text;
    std::string name;
    std::vector<std::uint8_t> data;

    /// The data as text (UTF-8 for text entries).
    std::string Text() const { return {data.begin(), data.end()}; }
};

/// A bundle of named text and binary assets in one file, downloadable as a unit. The file
/// format (docs/resource-bundle.md) is a short header followed by the entries in order, every
/// length stated before the bytes it covers, all integers little-endian.
class ResourceBundle {
public:
    /// The eight bytes every bundle file starts with.
    static constexpr std::string_view Magic = "MIVOBNDL";
    /// The format version this code writes and reads.
    static constexpr std::uint32_t Version = 1;
    /// Longest entry name, in bytes.
    static constexpr std::size_t MaxNameLength = 1024;

    /// Reads a bundle; nullopt when the bytes are not a well-formed bundle, and `error` (when
    /// given) then says what is wrong and where.
    static std::optional<ResourceBundle> Parse(std::span<const std::uint8_t> bytes,
                                               std::string* error = nullptr);
    /// The bundle in its file format.
    std::vector<std::uint8_t> Serialize() const;

    /// Adds a text entry; false (and nothing added) when the name is empty, too long or taken.
    bool AddText(std::string name, std::string_view text);
    /// Adds a binary entry; false (and nothing added) when the name is empty, too long or taken.
    bool AddBinary(std::string name, std::span<const std::uint8_t> data);

    /// Entries in file order.
    const std::vector<BundleEntry>& Entries() const { return entries_; }
    /// The entry with this name, or null.
    const BundleEntry* Find(std::string_view name) const;
    /// The text of the first text entry, or nullopt when the bundle holds no text.
    std::optional<std::string> FirstText() const;

private:
    bool Add(BundleEntryKind kind, std::string name, std::span<const std::uint8_t> data);
    std::vector<BundleEntry> entries_;
};

} // namespace eng
