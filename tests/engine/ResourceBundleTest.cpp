/*
 * Checks the bundle format from both sides: named entries are serialised to bytes and parsed back
 * in the order they were added, and damaged copies of good bytes must be refused with an error
 * text. Adding an entry fails when its name is empty, too long or already taken.
 */
#include "engine/ResourceBundle.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The binary entry comes first so that the search for the first text has something to skip. EXPECT
// is used because ASSERT cannot stand in a function that returns a value.
eng::ResourceBundle Sample() {
    eng::ResourceBundle bundle;
    const std::vector<std::uint8_t> icon = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_TRUE(bundle.AddBinary("icon", icon));
    EXPECT_TRUE(bundle.AddText("faces.json", "{\"target\":[]}"));
    EXPECT_TRUE(bundle.AddText("notes", "第二"));
    return bundle;
}

TEST(ResourceBundle, RoundTripsEntriesInOrder) {
    const auto bytes = Sample().Serialize();
    std::string error;
    const auto parsed = eng::ResourceBundle::Parse(bytes, &error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->Entries().size(), 3u);
    EXPECT_EQ(parsed->Entries()[0].kind, eng::BundleEntryKind::Binary);
    EXPECT_EQ(parsed->Entries()[0].data, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1, 2}));
    EXPECT_EQ(parsed->Find("notes")->Text(), "第二");
    // The first text entry, not the first entry.
    EXPECT_EQ(parsed->FirstText(), "{\"target\":[]}");
}

TEST(ResourceBundle, HeaderLayoutIsMagicVersionAndCount) {
    eng::ResourceBundle bundle;
    bundle.AddText("a", "xy");
    const auto bytes = bundle.Serialize();
    // After eight bytes of magic come version and count, four bytes each with the lowest first.
    // The entry follows: kind 1 for text, name length 1 in two bytes, data length 2 in four, then
    // the name and the data.
    const std::vector<std::uint8_t> expected = {'M', 'I', 'V', 'O', 'B', 'N', 'D', 'L', 1, 0, 0,   0,   1,
                                                0,   0,   0,   1,   1,   0,   2,   0,   0, 0, 'a', 'x', 'y'};
    EXPECT_EQ(bytes, expected);
}

TEST(ResourceBundle, RefusesDamagedFiles) {
    const auto good = Sample().Serialize();
    // Rewrites the count at bytes 12 to 15, lowest byte first. withCount(4) stores 4, 0, 0, 0
    // while the bytes of only three entries follow.
    auto withCount = [&](std::uint32_t count) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[12 + i] = static_cast<std::uint8_t>(count >> (8 * i));
        return bytes;
    };
    auto truncated = good;
    truncated.resize(good.size() - 1);
    auto badKind = good;
    // The header fills bytes 0 to 15, so byte 16 is the kind of the first entry.
    badKind[16] = 9;
    auto badVersion = good;
    badVersion[8] = 2;
    auto trailing = good;
    trailing.push_back(0);
    auto hugeData = good;
    // The first entry's data length lies behind its kind and two-byte name length. At 0xffffffff,
    // adding it to an offset in 32 bits would wrap round and could seem to fit.
    hugeData[19] = hugeData[20] = hugeData[21] = hugeData[22] = 0xff;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"wrong magic", Bytes("NOTABNDL\1\0\0\0\0\0\0\0")},
        {"other version", badVersion},
        {"truncated data", truncated},
        {"unknown kind", badKind},
        {"count beyond size", withCount(0xffffffffu)},
        {"one entry too many", withCount(4)},
        {"data length beyond the end", hugeData},
        {"stray bytes", trailing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(eng::ResourceBundle::Parse(c.bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ResourceBundle, RefusesBadOrDuplicateNames) {
    eng::ResourceBundle bundle;
    EXPECT_TRUE(bundle.AddText("a", "1"));
    EXPECT_FALSE(bundle.AddText("a", "2"));
    EXPECT_FALSE(bundle.AddText("", "3"));
    EXPECT_FALSE(bundle.AddText(std::string(eng::ResourceBundle::MaxNameLength + 1, 'n'), "4"));
    // The refused calls leave no trace: one entry remains, and it keeps its first value.
    EXPECT_EQ(bundle.Entries().size(), 1u);
    EXPECT_EQ(bundle.Find("a")->Text(), "1");
}

TEST(ResourceBundle, ABundleWithoutTextHasNoFirstText) {
    eng::ResourceBundle bundle;
    const std::vector<std::uint8_t> data = {1, 2};
    bundle.AddBinary("only", data);
    const auto parsed = eng::ResourceBundle::Parse(bundle.Serialize());
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->FirstText());
}

} // namespace
