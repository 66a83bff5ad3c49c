/*
 * Converts between a bundle's byte form and its list of named entries. Parsing checks the fixed
 * header first, then walks the entries with a small cursor, testing each length against the bytes
 * left before reading. Parsed entries and entries added by callers pass through the same Add,
 * which keeps names unique and sizes within what the format can hold. Serialising relies on those
 * limits when it narrows lengths, and writes fields in the order that parsing expects.
 */
#include "engine/ResourceBundle.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {

// Header: magic (8), version (u32), entry count (u32).
constexpr std::size_t HeaderSize = 16;
// Entry head: kind (u8), name length (u16), data length (u32).
constexpr std::size_t EntryHeadSize = 7;

// Forward-only cursor over borrowed bytes. The reads do no bounds checks, so the caller must
// compare Remaining with the size it needs first. The bytes must outlive the reader and the spans
// it hands out.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }

    std::uint8_t U8() { return bytes_[offset_++]; }
    std::uint16_t U16() {
        const auto value = static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
        offset_ += 2;
        return value;
    }
    // Builds the value from the last byte down, so the result does not depend on the host's byte
    // order: 01 02 00 00 gives 0x0201, which is 513.
    std::uint32_t U32() {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | bytes_[offset_ + static_cast<std::size_t>(i)];
        offset_ += 4;
        return value;
    }
    // Returns a view into the input, not a copy; Add makes the copy that the bundle keeps.
    std::span<const std::uint8_t> Take(std::size_t count) {
        auto part = bytes_.subspan(offset_, count);
        offset_ += count;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xff));
}

// A null error pointer means the caller does not want the reason, and the message is dropped.
bool Fail(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    return false;
}

} // namespace

std::optional<ResourceBundle> ResourceBundle::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < HeaderSize) {
        Fail(error, "bundle too short for its header (" + std::to_string(bytes.size()) + " bytes)");
        return std::nullopt;
    }
    if (!std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
        Fail(error, "not a resource bundle (wrong magic)");
        return std::nullopt;
    }
    // The magic is cut off here, so reader offsets count from byte 8 of the file and the size
    // check above already covers the two header reads.
    Reader reader(bytes.subspan(Magic.size()));
    const std::uint32_t version = reader.U32();
    if (version != Version) {
        Fail(error, "unsupported bundle version " + std::to_string(version));
        return std::nullopt;
    }
    const std::uint32_t count = reader.U32();
    // Every entry needs at least its head, so a count beyond that is a damaged header; checking
    // it first keeps a hostile count from reserving memory.
    if (count > reader.Remaining() / EntryHeadSize) {
        Fail(error, "entry count " + std::to_string(count) + " exceeds the bundle's size");
        return std::nullopt;
    }

    ResourceBundle bundle;
    bundle.entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Taken before the head is read, so errors point at the entry's first byte. For entry 0
        // the reader offset is 8 and the magic adds 8, giving byte 16.
        const std::string where =
            "entry " + std::to_string(i) + " at byte " + std::to_string(Magic.size() + reader.Offset());
        // The count check allowed for bare heads only; names and data of earlier entries may have
        // used up the room, so each head is checked again.
        if (reader.Remaining() < EntryHeadSize) {
            Fail(error, where + ": truncated entry head");
            return std::nullopt;
        }
        const std::uint8_t kind = reader.U8();
        const std::uint16_t nameLength = reader.U16();
        const std::uint32_t dataLength = reader.U32();
        // Must come before the cast to BundleEntryKind below, which would accept any byte.
        if (kind != static_cast<std::uint8_t>(BundleEntryKind::Text) &&
            kind != static_cast<std::uint8_t>(BundleEntryKind::Binary)) {
            Fail(error, where + ": unknown entry kind " + std::to_string(kind));
            return std::nullopt;
        }
        if (nameLength == 0 || nameLength > MaxNameLength) {
            Fail(error, where + ": bad name length " + std::to_string(nameLength));
            return std::nullopt;
        }
        // Subtracting the name length, rather than adding both lengths, cannot overflow. With 10
        // bytes left, a name of 4 and data of 7, the second test compares 6 with 7 and refuses the
        // entry.
        if (reader.Remaining() < nameLength || reader.Remaining() - nameLength < dataLength) {
            Fail(error, where + ": truncated entry data");
            return std::nullopt;
        }
        auto name = reader.Take(nameLength);
        auto data = reader.Take(dataLength);
        // Name length was checked above and a 32-bit data length always fits, so a taken name is
        // the one reason left for Add to refuse.
        if (!bundle.Add(static_cast<BundleEntryKind>(kind), std::string(name.begin(), name.end()), data)) {
            Fail(error, where + ": duplicate entry name");
            return std::nullopt;
        }
    }
    // The entries must fill the input exactly; trailing bytes make the whole bundle invalid.
    if (reader.Remaining() != 0) {
        Fail(error, std::to_string(reader.Remaining()) + " stray bytes after the last entry");
        return std::nullopt;
    }
    return bundle;
}

// The name and data casts lose nothing because Add caps both sizes. A single text entry "a"
// holding "hi" takes 16 + 7 + 1 + 2 = 26 bytes.
std::vector<std::uint8_t> ResourceBundle::Serialize() const {
    std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
    PutU32(out, Version);
    PutU32(out, static_cast<std::uint32_t>(entries_.size()));
    for (const BundleEntry& entry : entries_) {
        out.push_back(static_cast<std::uint8_t>(entry.kind));
        PutU16(out, static_cast<std::uint16_t>(entry.name.size()));
        PutU32(out, static_cast<std::uint32_t>(entry.data.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

bool ResourceBundle::AddText(std::string name, std::string_view text) {
    return Add(BundleEntryKind::Text, std::move(name),
               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool ResourceBundle::AddBinary(std::string name, std::span<const std::uint8_t> data) {
    return Add(BundleEntryKind::Binary, std::move(name), data);
}

// Leaves the bundle unchanged on refusal. Names are compared across both kinds, so a text and a
// binary entry cannot share one.
bool ResourceBundle::Add(BundleEntryKind kind, std::string name, std::span<const std::uint8_t> data) {
    if (name.empty() || name.size() > MaxNameLength || Find(name))
        return false;
    if (data.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    entries_.push_back({kind, std::move(name), {data.begin(), data.end()}});
    return true;
}

// Names are unique, so the first match is the only one. The pointer refers into the entry vector,
// and a later add may reallocate it and leave the pointer dangling.
const BundleEntry* ResourceBundle::Find(std::string_view name) const {
    for (const BundleEntry& entry : entries_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Returns a copy. A text entry without data yields an empty string, which differs from the nullopt
// for no text entry.
std::optional<std::string> ResourceBundle::FirstText() const {
    for (const BundleEntry& entry : entries_)
        if (entry.kind == BundleEntryKind::Text)
            return entry.Text();
    return std::nullopt;
}

} // namespace eng
