/*
 * Checks that the SQLite-backed store keeps typed values across reopening, commits a batch whole
 * or not at all, and never costs the user a file it cannot use. Each test works in its own
 * temporary folder and often opens the same path twice, since only the second store proves what
 * reached the disk. Unusable content is renamed aside and an empty store takes its place, whereas
 * disk faults leave the file alone and move the run into memory. The folder is declared before the
 * store so that it outlives it.
 */
#include "engine/KeyValueStore.h"

#include "tests/engine/LogCapture.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/TempDataDir.h"

#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sqlite3.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Binary mode keeps the bytes exact for the comparisons below. A file that cannot be opened reads
// as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates, so an existing file is replaced completely.
void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files are recognised by name prefix alone. Directory iteration has no fixed order, so callers
// should compare the result only when they expect at most one file.
std::vector<std::filesystem::path> MovedAsideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-"))
            found.push_back(entry.path());
    return found;
}

} // namespace

TEST(KeyValueStore, KeepsEachTypeAcrossReopening) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "prefs.sqlite3";
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after "a".
    const std::string binary("a\0b\xff", 4);
    {
        // This scope closes the first store, so the values checked afterwards must come from the
        // file.
        eng::KeyValueStore store(file);
        EXPECT_TRUE(store.SetInt("QelCoin", 100));
        EXPECT_TRUE(store.SetInt("min", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.SetFloat("TaichiTroasCache", 0.012f));
        // This value lies below the smallest normal float, about 1.18e-38, so it also shows that
        // subnormal values survive storage.
        EXPECT_TRUE(store.SetFloat("tiny", 1e-38f));
        EXPECT_TRUE(store.SetString("lge", "ChineseSimplified"));
        EXPECT_TRUE(store.SetString("_SaveInfos", "{\"target\":[\"脸\"]}"));
        EXPECT_TRUE(store.SetString("binary", binary));
        EXPECT_TRUE(store.SetString("empty", ""));
    }
    eng::KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("QelCoin"), 100);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("TaichiTroasCache"), 0.012f);
    EXPECT_EQ(store.GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(store.GetString("lge"), "ChineseSimplified");
    EXPECT_EQ(store.GetString("_SaveInfos"), "{\"target\":[\"脸\"]}");
    EXPECT_EQ(store.GetString("binary"), binary);
    EXPECT_EQ(store.GetString("empty"), "");
    // A stored empty string is still a value, and HasKey must tell it from a missing key.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.MovedAside());
    EXPECT_FALSE(store.InMemoryOnly());
}

TEST(KeyValueStore, AValueOfAnotherTypeOrAMissingKeyReadsAsNothing) {
    mivo::test::TempDataDir dir;
    eng::KeyValueStore store(dir.Data() / "prefs.sqlite3");
    // The three values all look like 1 but differ in type. A getter must answer nothing for
    // another type instead of converting it.
    store.SetInt("i", 1);
    store.SetFloat("f", 1.0f);
    store.SetString("s", "1");
    EXPECT_EQ(store.GetFloat("i"), std::nullopt);
    EXPECT_EQ(store.GetString("i"), std::nullopt);
    EXPECT_EQ(store.GetInt("f"), std::nullopt);
    EXPECT_EQ(store.GetInt("s"), std::nullopt);
    EXPECT_EQ(store.GetInt("missing"), std::nullopt);
    EXPECT_FALSE(store.HasKey("missing"));

    // Overwriting changes the type too.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i"), std::nullopt);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST(KeyValueStore, DeletesKeysAndEverything) {
    mivo::test::TempDataDir dir;
    eng::KeyValueStore store(dir.Data() / "prefs.sqlite3");
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("c", "3");
    EXPECT_TRUE(store.DeleteKey("b"));
    // Deleting a key that does not exist counts as success, because the key is absent afterwards
    // either way.
    EXPECT_TRUE(store.DeleteKey("never-there"));
    EXPECT_THAT(store.Keys(), ElementsAre("a", "c"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
}

TEST(KeyValueStore, SetManyWritesEveryValueInOneTransaction) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "prefs.sqlite3";
    eng::KeyValueStore store(file);
    std::vector<std::pair<std::string, eng::StoreValue>> batch;
    batch.reserve(102);
    for (int i = 0; i < 100; ++i)
        batch.emplace_back("key" + std::to_string(i), i);
    batch.emplace_back("text", std::string("value"));
    batch.emplace_back("number", 2.5f);

    // The count is taken just before the batch, so the difference shows how many transactions the
    // 102 values needed: one, not one per key.
    const auto before = store.CommitCount();
    EXPECT_TRUE(store.SetMany(batch));
    EXPECT_EQ(store.CommitCount(), before + 1);
    // An empty batch succeeds without a commit.
    EXPECT_TRUE(store.SetMany({}));
    EXPECT_EQ(store.CommitCount(), before + 1);

    // Another connection sees the committed values at once.
    sqlite3* db = nullptr;
    // The store is still open here, so the second connection sees the rows only if SetMany has
    // really committed them. The expected 102 rows are the 100 numbered keys plus "text" and
    // "number".
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 102);
    sqlite3_finalize(count);
    sqlite3_close(db);
    EXPECT_EQ(store.GetInt("key99"), 99);
    EXPECT_EQ(store.GetFloat("number"), 2.5f);
}

TEST(KeyValueStore, ABatchThatFailsHalfwayLeavesNothingBehind) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "prefs.sqlite3";
    mivo::test::LogCapture log;
    eng::KeyValueStore store(file);
    store.SetInt("kept", 1);

    // The file refuses one key of the batch, after two others have already been written.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // RAISE(ABORT) undoes only the failing statement and leaves the surrounding transaction open
    // with its earlier writes. The store therefore has to roll back itself to get rid of "kept" =
    // 2 and "new" = 3.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The helper connection is closed before the batch runs, so the failure below comes from the
    // trigger and not from a lock.
    sqlite3_close(other);

    const auto before = store.CommitCount();
    EXPECT_FALSE(store.SetMany({{"kept", 2}, {"new", 3}, {"poison", 4}, {"after", 5}}));
    EXPECT_EQ(store.CommitCount(), before);
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("new"));
    EXPECT_FALSE(store.HasKey("after"));
    EXPECT_GE(log.Count(eng::LogKind::Error), 1);

    // A failed batch must not leave its transaction open, because SQLite refuses to begin another
    // one inside it. This second batch would then fail as well.
    EXPECT_TRUE(store.SetMany({{"kept", 2}, {"new", 3}}));
    EXPECT_EQ(store.GetInt("kept"), 2);
    EXPECT_EQ(store.GetInt("new"), 3);
}

TEST(KeyValueStore, NaNIsRefusedWithoutHoldingBackTheRestOfABatch) {
    mivo::test::TempDataDir dir;
    mivo::test::LogCapture log;
    eng::KeyValueStore store(dir.Data() / "prefs.sqlite3");
    EXPECT_FALSE(store.SetFloat("nan", NAN));
    // Inside a batch a NaN is dropped and the call still reports success, unlike the single
    // SetFloat above, which returns false. Both cases log one error, which makes the two counted
    // below.
    EXPECT_TRUE(store.SetMany({{"bad", NAN}, {"good", 1}}));
    EXPECT_FALSE(store.HasKey("nan"));
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_EQ(store.GetInt("good"), 1);
    EXPECT_EQ(log.Count(eng::LogKind::Error), 2);
}

TEST(KeyValueStore, ADamagedFileIsMovedAsideUntouchedAndAnEmptyStoreStarts) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string truncated;
    {
        // A real store cut short: its header promises pages that are no longer there.
        mivo::test::TempDataDir scratch;
        const auto file = scratch.Data() / "whole.sqlite3";
        {
            eng::KeyValueStore store(file);
            std::vector<std::pair<std::string, eng::StoreValue>> batch;
            batch.reserve(500);
            // 500 values of 200 bytes come to 100,000 bytes, far more than the 8,192 kept below,
            // so the cut is sure to lose data.
            for (int i = 0; i < 500; ++i)
                batch.emplace_back("key" + std::to_string(i), std::string(200, 'x'));
            store.SetMany(batch);
        }
        // The store was closed at the end of the scope above, so its content is in the file before
        // the bytes are read.
        truncated = ReadAll(file).substr(0, 8192);
    }
    // The first case has no SQLite header at all. The second starts with a genuine one, so looking
    // at the first bytes is not enough to notice the damage.
    const Case cases[] = {
        {"garbage bytes",
         std::string("this is not a database at all \x01\x02\x03\xff", 34) + std::string(4000, '\x5a')},
        {"a cut-short store", truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mivo::test::TempDataDir dir;
        const auto file = dir.Data() / "prefs.sqlite3";
        WriteAll(file, c.bytes);

        mivo::test::LogCapture log;
        eng::KeyValueStore store(file);
        ASSERT_TRUE(store.MovedAside());
        EXPECT_THAT(store.MovedAside()->filename().string(), StartsWith("prefs.sqlite3.damaged-"));
        // The damaged file must be kept byte for byte, so that its content could still be
        // recovered by other means.
        EXPECT_EQ(ReadAll(*store.MovedAside()), c.bytes);
        EXPECT_THAT(MovedAsideFiles(dir.Data()), ElementsAre(*store.MovedAside()));
        EXPECT_GE(log.Count(eng::LogKind::Error), 1);
        bool named = false;
        // Messages of all kinds are searched, since it matters only that the new path is mentioned
        // somewhere.
        for (const auto& [kind, message] : log.messages)
            named |= message.find(store.MovedAside()->string()) != std::string::npos;
        EXPECT_TRUE(named) << "the log says where the damaged file went";

        // The replacement is a real store on disk under the old name, not a fallback in memory.
        EXPECT_FALSE(store.InMemoryOnly());
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_TRUE(store.SetInt("QelCoin", 100));
        EXPECT_EQ(store.GetInt("QelCoin"), 100);
    }
}

TEST(KeyValueStore, ADatabaseOfAnotherShapeIsMovedAsideToo) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "prefs.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // This is a sound SQLite file whose prefs table lacks the key column the store works with. It
    // opens without an error, so the store has to look at the table's shape as well.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('mine')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    mivo::test::LogCapture log;
    eng::KeyValueStore store(file);
    ASSERT_TRUE(store.MovedAside());
    EXPECT_TRUE(std::filesystem::exists(*store.MovedAside()));
    EXPECT_TRUE(store.SetString("lge", "German"));
    EXPECT_EQ(store.GetString("lge"), "German");
}

TEST(KeyValueStore, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "prefs.sqlite3";
    mivo::test::LogCapture log;
    std::vector<std::filesystem::path> aside;
    for (const char* bytes :
         {"first garbage, long enough to be a header....", "second garbage, long enough as well....."}) {
        // In the second turn this overwrites the fresh store that the first turn left under the
        // same name, so there is new damage to move aside.
        WriteAll(file, std::string(bytes) + std::string(2000, '#'));
        eng::KeyValueStore store(file);
        ASSERT_TRUE(store.MovedAside());
        aside.push_back(*store.MovedAside());
    }
    // Both files are moved within moments, so a name built from the time alone could repeat.
    // Reusing it would replace the first file, which the content checks below would reveal.
    EXPECT_NE(aside[0], aside[1]);
    EXPECT_THAT(ReadAll(aside[0]), StartsWith("first garbage"));
    EXPECT_THAT(ReadAll(aside[1]), StartsWith("second garbage"));
}

TEST(KeyValueStore, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "prefs.sqlite3";
    // SQLite treats a file of zero length as a new, empty database, so there is nothing to move
    // aside.
    WriteAll(file, "");
    eng::KeyValueStore store(file);
    EXPECT_FALSE(store.MovedAside());
    EXPECT_TRUE(store.SetInt("a", 1));
}

TEST(KeyValueStore, AFullOrFailingDiskLeavesTheFileAsItIsAndItsValuesComeBackWithTheDisk) {
    using mivo::test::DiskFault;
    // In all three cases the content is sound and only access to it fails. Moving the file aside
    // here would hide good data behind an empty store.
    struct Case {
        const char* name;
        DiskFault fault;
        bool readable; // the values can still be read for this run
    };
    for (const Case& c :
         {Case{"a full disk", DiskFault::Full, true}, Case{"read errors", DiskFault::ReadError, false},
          Case{"a file that cannot be opened", DiskFault::CannotOpen, false}}) {
        SCOPED_TRACE(c.name);
        mivo::test::TempDataDir dir;
        const auto file = dir.Data() / "prefs.sqlite3";
        {
            eng::KeyValueStore store(file);
            ASSERT_TRUE(store.SetString("_SaveInfos", "{\"target\":[\"eight faces\"]}"));
            ASSERT_TRUE(store.SetInt("QelCoin", 100));
        }
        // The snapshot is taken after the first store has closed and before the fault begins, so
        // it holds the file in its settled state.
        const std::string before = ReadAll(file);
        {
            // The fault is declared before the store and so ends after it. Closing the store also
            // happens on the failing disk and must not alter the file either.
            mivo::test::FaultyDisk disk(c.fault);
            mivo::test::LogCapture log;
            eng::KeyValueStore store(file);
            EXPECT_FALSE(store.MovedAside());
            EXPECT_TRUE(MovedAsideFiles(dir.Data()).empty());
            EXPECT_TRUE(store.InMemoryOnly());
            // A full disk can still be read, so the values are copied into memory and QelCoin is
            // 100. With the other two faults nothing can be read and the run starts empty.
            EXPECT_EQ(store.CopiedFromFile(), c.readable);
            EXPECT_EQ(store.GetInt("QelCoin"), c.readable ? std::optional<int>(100) : std::nullopt);
            // The run goes on with its values in memory.
            EXPECT_TRUE(store.SetInt("QelCoin", 5));
            EXPECT_EQ(store.GetInt("QelCoin"), 5);
            bool said = false;
            // The check depends on the words "left as it is", so rewording that log message means
            // changing this line too.
            for (const auto& [kind, message] : log.messages)
                said |= kind == eng::LogKind::Error && message.find("left as it is") != std::string::npos;
            EXPECT_TRUE(said) << "the log says the file was left alone";
        }
        EXPECT_EQ(ReadAll(file), before);

        // Once the disk is well again, nothing was lost.
        eng::KeyValueStore store(file);
        EXPECT_FALSE(store.InMemoryOnly());
        EXPECT_EQ(store.GetString("_SaveInfos"), "{\"target\":[\"eight faces\"]}");
        // The 5 written during the fault lived only in memory and is gone with that store. The
        // file still holds the earlier 100.
        EXPECT_EQ(store.GetInt("QelCoin"), 100);
    }
}

TEST(KeyValueStore, KeepsValuesInMemoryWhenTheFolderCannotHoldAFile) {
    mivo::test::TempDataDir dir;
    // A plain file where the folder should be: no store file can ever be created below it.
    WriteAll(dir.Data() / "blocker", "x");
    mivo::test::LogCapture log;
    // The path runs through a plain file, so neither the folder nor the store file can be created.
    // The store falls back to memory, and the blocking file must keep its "x".
    eng::KeyValueStore store(dir.Data() / "blocker" / "prefs.sqlite3");
    EXPECT_TRUE(store.InMemoryOnly());
    EXPECT_FALSE(store.MovedAside());
    EXPECT_EQ(ReadAll(dir.Data() / "blocker"), "x");
    EXPECT_TRUE(store.SetInt("a", 1));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_GE(log.Count(eng::LogKind::Error), 1);
}

TEST(KeyValueStore, CurrentIsClearedWhenTheStoreCloses) {
    mivo::test::TempDataDir dir;
    {
        eng::KeyValueStore store(dir.Data() / "prefs.sqlite3");
        // SetCurrent takes a plain pointer to a store that ends with this scope. Closing the store
        // has to reset it, or Current would return the address of a destroyed object.
        eng::KeyValueStore::SetCurrent(&store);
        EXPECT_EQ(eng::KeyValueStore::Current(), &store);
    }
    EXPECT_EQ(eng::KeyValueStore::Current(), nullptr);
}
