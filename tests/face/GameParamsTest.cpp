// The editor state: the history that back and forward walk, new and saved faces, the stored
// JSON forms of the saved faces and unlocked parts, and the thumbnails.

#include "face/GameParams.h"

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/LocalZone.h"
#include "tests/support/SteppedEngine.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace mivo {
namespace {

namespace fs = std::filesystem;

// Every test works on the static state of GameParams, on a fresh engine with its own store and
// data folder handle. gtest builds a new fixture per test, so the members below live for one test,
// while GameParams outlives them and has to be emptied by hand.
class GameParamsTest : public ::testing::Test {
protected:
    // Cleared at both ends: what another fixture left behind cannot reach the first test here, and
    // nothing from here reaches the next one. TearDown runs while the engine member still exists.
    void SetUp() override { GameParams::Clear(); }
    void TearDown() override { GameParams::Clear(); }

    // A missing key reads as an empty string, so a search in it simply finds nothing. A test that
    // must tell a missing key from an empty value asks HasKey instead.
    std::string Stored(std::string_view key) { return engine.Store().GetString(key).value_or(""); }
    // Matches any part of the file name, so ".png" also finds a leftover "x.png.part". The walk
    // does not enter subfolders and its order is unspecified, so callers look at the count or at a
    // single result.
    std::vector<fs::path> DataFiles(std::string_view containing) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(engine.Dir().Data()))
            if (entry.path().filename().string().find(containing) != std::string::npos)
                files.push_back(entry.path());
        return files;
    }
    static eng::Texture Solid(int w, int h, eng::Color32 c) {
        eng::Texture t(w, h);
        t.Fill(c);
        return t;
    }

    // Under the store from its opening to its closing, so that a test can fill the disk.
    test::FaultyDisk disk{test::DiskFault::None};
    test::SteppedEngine engine;
};

// The history as a sequence of steps and what the cursor and the two buttons say after each.
TEST_F(GameParamsTest, HistoryWalksBackAndForwardAndDropsUndoneStepsOnANewChange) {
    // With no steps the cursor is at the start and at the end at once, so neither back nor forward
    // has anything to do.
    EXPECT_TRUE(GameParams::IsZore());
    EXPECT_TRUE(GameParams::IsFull());
    // The steps chain: the last two numbers of one are the first two of the next, (0, 1) then (0,
    // 2). The first pair is therefore what undo returns to and the second pair what redo leads to.
    GameParams::Push(0, 0, 0, 1);
    GameParams::Push(0, 1, 0, 2);
    GameParams::Push(0, 2, 3, 4);

    // Both directions return the step that the cursor crosses. After three pushes the cursor is at
    // 3: back crosses the third step to 2, back again crosses the second to 1, and forward crosses
    // that same second step again. So two calls in opposite directions return equal steps.
    auto r = GameParams::Pop(-1);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, UserCtrl(0, 2, 3, 4));
    r = GameParams::Pop(-1);
    EXPECT_EQ(*r, UserCtrl(0, 1, 0, 2)) << "re-applying Select1 gives the state after the first change";
    r = GameParams::Pop(1);
    EXPECT_EQ(*r, UserCtrl(0, 1, 0, 2)) << "redo re-applies Select2: the state after the second change";
    EXPECT_FALSE(GameParams::IsFull());
    r = GameParams::Pop(1);
    EXPECT_EQ(*r, UserCtrl(0, 2, 3, 4));
    EXPECT_TRUE(GameParams::IsFull());
    EXPECT_FALSE(GameParams::Pop(1)) << "the cursor never passes the end";

    // One undo leaves two steps applied. The push drops the third and appends its own, giving 2 +
    // 1 = 3 steps; keeping the undone one would give 4. The cursor is at the end again, so there
    // is nothing to redo.
    GameParams::Pop(-1);
    GameParams::Push(5, 5, 5, 6);
    EXPECT_EQ(GameParams::Ctrls_.size(), 3u);
    EXPECT_EQ(GameParams::Ctrls_.back(), UserCtrl(5, 5, 5, 6)) << "the undone third change is gone";
    EXPECT_TRUE(GameParams::IsFull());

    // After one push and one undo the step is still in the list: the cursor is at 0 and forward
    // remains possible. A further undo returns nothing and must leave Index_ at 0, or the next
    // redo would start from a wrong place.
    GameParams::Reset();
    GameParams::Push(1, 0, 1, 2);
    GameParams::Pop(-1);
    EXPECT_TRUE(GameParams::IsZore());
    EXPECT_FALSE(GameParams::IsFull());
    EXPECT_FALSE(GameParams::Pop(-1)) << "the cursor never goes below 0";
    EXPECT_EQ(GameParams::Index_, 0);
}

TEST_F(GameParamsTest, NewFacesTakeTheDefaultPartsOfTheirSex) {
    struct Case {
        int sex;
        const char* hair;
        float hairY;
    };
    // Sex 2 stands for a value that is neither 0 nor 1; it has to take the same parts as 0 instead
    // of ending up with none.
    for (const Case& c : {Case{1, "F.Hair_1", -168}, Case{0, "F.Hair_51", 14}, Case{2, "F.Hair_51", 14}}) {
        SCOPED_TRACE(c.sex);
        const SaveInfo face(c.sex);
        // Stops here on a wrong count, because the lines below index parts 0 and 8 directly.
        ASSERT_EQ(face.Info_.size(), 11u);
        EXPECT_EQ(face.Info_[0], SubInfo(c.hair, 0, c.hairY, 1));
        EXPECT_EQ(face.Info_[8], SubInfo("Bg_2", 0, 0, 1));
        EXPECT_EQ(face.Sex_, c.sex);
        // The order number is the creation time in seconds since 1970, a count that passed 1.0e9
        // in 2001. It has to be whole because the thumbnail file is named after it, as in
        // "1766000000.png".
        EXPECT_GT(face.OrderNumber_, 1.0e9);
        EXPECT_EQ(face.OrderNumber_, std::trunc(face.OrderNumber_));
        // The label stays empty until the first save writes it.
        EXPECT_TRUE(face.Time_.empty());
    }
}

TEST_F(GameParamsTest, SavingAFaceWhoseCreationTimeNamesNoFileKeepsTheFaceAndWritesNoThumbnail) {
    auto face = std::make_shared<SaveInfo>(1);
    // A negative number cannot become a thumbnail name. The missing picture must not cost the user
    // the face, so the list is still updated and stored.
    face->OrderNumber_ = -5;
    // Put into the list directly, so that position 0 selects it as a face already saved and the
    // save replaces its parts in place with the odd number kept.
    GameParams::SaveInfos_.push_back(face);
    GameParams::SetCurSaveInfo(0);
    const eng::Texture shot = Solid(40, 40, {1, 2, 3, 255});
    GameParams::SaveCurInfo({SubInfo("Face_1", 0, 0, 1)}, &shot);
    ASSERT_EQ(GameParams::SaveInfos_.size(), 1u);
    EXPECT_EQ(GameParams::SaveInfos_[0]->Info_, (std::vector<SubInfo>{SubInfo("Face_1", 0, 0, 1)}));
    EXPECT_NE(Stored(GameParams::SaveInfosKey).find("Face_1"), std::string::npos);
    EXPECT_TRUE(DataFiles(".png").empty());
}

TEST_F(GameParamsTest, SavingStoresTheListAndAThumbnailAndSavesAReopenedFaceInPlace) {
    // Sex_ has to be set first: SetCurSaveInfo(-1) builds the new face from it.
    GameParams::Sex_ = 1;
    GameParams::SetCurSaveInfo(-1);
    // Holds the object itself, not a copy. The comparisons with this pointer further down show
    // that reopening and saving work on the same face instead of a twin.
    const std::shared_ptr<SaveInfo> first = GameParams::CurSaveInfo_;
    EXPECT_TRUE(GameParams::SaveInfos_.empty()) << "a new face is not in the list before its first save";

    // Larger than the thumbnail and of one colour: scaling 600 pixels down to 200 changes the
    // size, while the pixel in the middle must come back exactly.
    const eng::Texture shot = Solid(600, 600, {200, 40, 40, 255});
    GameParams::SaveCurInfo({SubInfo("Face_1", 3, -4.5f, 1.25f)}, &shot);
    ASSERT_EQ(GameParams::SaveInfos_.size(), 1u);
    const fs::path thumb = GameParams::ThumbnailPath(*first).value();
    EXPECT_EQ(thumb.parent_path(), engine.Dir().Data());
    auto read = eng::PngCodec::ReadFile(thumb);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Width(), 200);
    EXPECT_EQ(read->Height(), 200);
    EXPECT_EQ(read->GetPixel(100, 100), (eng::Color32{200, 40, 40, 255}));

    // A second face, then the first one again: one entry each, the newest save first.
    GameParams::SetCurSaveInfo(-1);
    GameParams::SaveCurInfo({SubInfo("Face_3", 0, 0, 1)}, &shot);
    ASSERT_EQ(GameParams::SaveInfos_.size(), 2u);
    EXPECT_NE(GameParams::SaveInfos_[0]->OrderNumber_, GameParams::SaveInfos_[1]->OrderNumber_)
        << "two faces made within one second keep thumbnails of their own";
    // Both saves can fall within the same second, so their order in the list is looked up instead
    // of assumed.
    const int firstAt = GameParams::SaveInfos_[0] == first ? 0 : 1;
    GameParams::SetCurSaveInfo(firstAt);
    EXPECT_EQ(GameParams::CurSaveInfo_, first);
    first->TimeNum_ = 0; // so that the next save is certainly the newest
    GameParams::SaveCurInfo({SubInfo("Face_5", 1, 2, 0.5f)}, &shot);
    ASSERT_EQ(GameParams::SaveInfos_.size(), 2u);
    EXPECT_EQ(GameParams::SaveInfos_[0], first);
    EXPECT_EQ(GameParams::SaveInfos_[0]->Info_.front().Names_, "Face_5");

    // The stored form, member by member.
    const auto json = eng::ParseJson(Stored(GameParams::SaveInfosKey));
    ASSERT_TRUE(json);
    ASSERT_TRUE((*json)["target"].is_array());
    ASSERT_EQ((*json)["target"].size(), 2u);
    const eng::Json& face = (*json)["target"][0];
    // Comparing whole vectors pins the order of the members as well as their names, and fails on
    // an added or a missing one.
    std::vector<std::string> members;
    for (const auto& [key, value] : face.items())
        members.push_back(key);
    EXPECT_EQ(members,
              (std::vector<std::string>{"_Info", "_Time", "_TimeNum", "_OrderNumber", "_Sex", "_Colors"}));
    EXPECT_EQ(face["_Info"][0]["_Names"], "Face_5");
    EXPECT_DOUBLE_EQ(face["_Info"][0]["_Size"].get<double>(), 0.5);
    EXPECT_EQ(face["_Sex"], 1);
    // Compared exactly, not nearly: the number names the thumbnail, so a value rounded on its way
    // through JSON would point at another file.
    EXPECT_EQ(face["_OrderNumber"].get<double>(), first->OrderNumber_);
    // 4 digits for the year, 2 for each of the five other fields and 5 separators: 4 + 10 + 5 =
    // 19.
    EXPECT_EQ(face["_Time"].get<std::string>().size(), 19u) << "yyyy-MM-dd HH mm ss";

    // What a restart reads back.
    GameParams::Clear();
    GameParams::Init();
    ASSERT_EQ(GameParams::SaveInfos_.size(), 2u);
    EXPECT_EQ(GameParams::SaveInfos_[0]->Info_, (std::vector<SubInfo>{SubInfo("Face_5", 1, 2, 0.5f)}));
}

TEST_F(GameParamsTest, AFaceThatIsNeverSavedLeavesNoEntryAndNoFile) {
    GameParams::Sex_ = 0;
    // The new face lives in CurSaveInfo_ alone. Until a save puts it into the list, dropping it
    // needs no cleaning up in the store or on disk.
    GameParams::SetCurSaveInfo(-1);
    GameParams::Reset();
    EXPECT_TRUE(GameParams::SaveInfos_.empty());
    EXPECT_FALSE(engine.Store().HasKey(GameParams::SaveInfosKey));
    EXPECT_TRUE(DataFiles(".png").empty());
}

TEST_F(GameParamsTest, ReadsStoredFacesWithWholeOrFractionalNumbers) {
    // "_X" is a whole number for a float member and "_TimeNum" carries a decimal point. Both
    // spellings have to be accepted. The face has no "_Colors" member either, which does not make
    // it unreadable.
    engine.Store().SetString(
        GameParams::SaveInfosKey,
        R"({"target":[{"_Info":[{"_Names":"Eye_2","_X":4,"_Y":-2.5,"_Size":1}],)"
        R"("_Time":"2026-01-02 03 04 05","_TimeNum":1767000000.0,"_OrderNumber":1766000000,"_Sex":0}]})");
    // Three keys but two values: the pairs stop after "Hat_9". "Nose_3" is dropped without the
    // text counting as unreadable, as the check for kept files below shows.
    engine.Store().SetString(GameParams::UnlocksKey, R"({"keys":["Eye_7","Hat_9","Nose_3"],"values":[1,1]})");
    GameParams::Init();
    ASSERT_EQ(GameParams::SaveInfos_.size(), 1u);
    const SaveInfo& face = *GameParams::SaveInfos_[0];
    EXPECT_EQ(face.Info_, (std::vector<SubInfo>{SubInfo("Eye_2", 4, -2.5f, 1)}));
    EXPECT_EQ(face.TimeNum_, 1767000000.0);
    // The name needs all the digits: default stream formatting of this double would give
    // "1.766e+09".
    EXPECT_EQ(face.ThumbnailName(), "1766000000.png");
    EXPECT_EQ(GameParams::Unlocks_.size(), 2u) << "only the pairs up to the shorter array";
    EXPECT_TRUE(GameParams::IsUnlocked("Hat_9"));
    EXPECT_FALSE(GameParams::IsUnlocked("Nose_3"));
    EXPECT_TRUE(DataFiles("unreadable").empty());

    GameParams::Unlocks_["Mouth_4"] = 1;
    GameParams::SaveUnlock();
    // The exact text pins the compact form with two arrays of equal length. "Nose_3" had no value,
    // so it is gone from the store after this save.
    EXPECT_EQ(Stored(GameParams::UnlocksKey), R"({"keys":["Eye_7","Hat_9","Mouth_4"],"values":[1,1,1]})");
}

TEST_F(GameParamsTest, FacesStoredBeforeColoursReadUnderTheNamesAndColoursOfNow) {
    // The missing "_Colors" member marks the first face as an old one: its "Face_7" becomes
    // "Face_1" plus a skin colour. The second has the member, so its part name is taken literally.
    engine.Store().SetString(
        GameParams::SaveInfosKey,
        R"({"target":[{"_Info":[{"_Names":"Face_7","_X":0,"_Y":-35,"_Size":1}],)"
        R"("_Time":"","_TimeNum":2,"_OrderNumber":2,"_Sex":1},)"
        R"({"_Info":[{"_Names":"Face_1","_X":0,"_Y":-35,"_Size":1}],)"
        R"("_Time":"","_TimeNum":1,"_OrderNumber":1,"_Sex":1,"_Colors":{"hair":"#c2432b"}}]})");
    engine.Store().SetString(GameParams::UnlocksKey, R"({"keys":["Face_9"],"values":[1]})");
    GameParams::Init();
    ASSERT_EQ(GameParams::SaveInfos_.size(), 2u);
    EXPECT_EQ(GameParams::SaveInfos_[0]->Info_.front().Names_, "Face_1");
    EXPECT_EQ(GameParams::SaveInfos_[0]->Colors_.Get("skin"), "#dea476");
    // One entry, the hair that was stored: no skin colour is added to a face that already has the
    // member.
    EXPECT_EQ(GameParams::SaveInfos_[1]->Colors_.All().size(), 1u)
        << "a face saved with colours is read as it is";
    // The old name stays unlocked and the name it reads under now is unlocked beside it, so the
    // player loses nothing under either.
    EXPECT_TRUE(GameParams::IsUnlocked("Face_9"));
    EXPECT_TRUE(GameParams::IsUnlocked("Face_1"));
    EXPECT_TRUE(DataFiles("unreadable").empty());
}

TEST_F(GameParamsTest, ASaveIsLabelledInLocalTimeOnTheTwentyFourHourClockAndOldLabelsStayAsTheyAre) {
    test::LocalZone zone("Asia/Kolkata"); // UTC+5:30: neither UTC nor UTC+8
    // 1709600000 is 00:53:20 UTC, which is 06:23:20 in this zone. The stored label says 09 46 28,
    // so a label worked out again from the number would be noticed.
    engine.Store().SetString(
        GameParams::SaveInfosKey,
        R"({"target":[{"_Info":[{"_Names":"Eye_2","_X":0,"_Y":0,"_Size":1}],)"
        R"("_Time":"2024-03-05 09 46 28","_TimeNum":1709600000,"_OrderNumber":1709600000,"_Sex":0}]})");
    GameParams::Init();

    // The local wall clock, read independently, around the save.
    auto wallClock = [] {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H %M %S", &tm);
        return std::string(text);
    };
    GameParams::Sex_ = 1;
    GameParams::SetCurSaveInfo(-1);
    const eng::Texture shot = Solid(40, 40, {1, 2, 3, 255});
    // The clock may tick during the save. Reading it on both sides lets the label match either
    // second instead of failing now and then.
    const std::string before = wallClock();
    GameParams::SaveCurInfo({SubInfo("Face_1", 0, 0, 1)}, &shot);
    const std::string after = wallClock();
    ASSERT_EQ(GameParams::SaveInfos_.size(), 2u);
    const std::string label = GameParams::SaveInfos_[0]->Time_;
    EXPECT_TRUE(label == before || label == after) << label << " is not " << before;

    GameParams::Clear();
    GameParams::Init();
    ASSERT_EQ(GameParams::SaveInfos_.size(), 2u);
    EXPECT_EQ(GameParams::SaveInfos_[1]->Time_, "2024-03-05 09 46 28");
}

TEST_F(GameParamsTest, UnreadableStoredDataIsKeptInAFileAndNeverOverwrittenUnseen) {
    struct Case {
        std::string_view key;
        std::string text;
    };
    // Text cut short, one good face beside a stray string, an array in place of an object, and
    // numbers too large. 1e30 and 1e20 exceed an int and 1e39 exceeds the largest float, about
    // 3.4e38; in C++ such a conversion is undefined, so the range has to be checked before it.
    const Case cases[] = {
        {GameParams::SaveInfosKey, "{\"target\":[{\"_Info\":"},
        {GameParams::SaveInfosKey, R"({"target":[{"_Info":[],"_Sex":1},"junk"]})"},
        {GameParams::UnlocksKey, "[1,2,3]"},
        // Numbers beyond the range of their members: no conversion may be attempted.
        {GameParams::SaveInfosKey, R"({"target":[{"_Info":[],"_Sex":1e30}]})"},
        {GameParams::SaveInfosKey, R"({"target":[{"_Info":[{"_Names":"Eye_2","_X":1e39}],"_Sex":1}]})"},
        {GameParams::UnlocksKey, R"({"keys":["Eye_5","Eye_6"],"values":[1e20,1]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Removes what the previous case kept, so that the count of one below belongs to this
        // case.
        for (const fs::path& f : DataFiles("unreadable"))
            fs::remove(f);
        GameParams::Clear();
        engine.Store().SetString(c.key, c.text);
        GameParams::Init();
        // The file name contains the key, which tells the two stored values apart in the data
        // folder.
        const auto kept = DataFiles(std::string(c.key) + ".unreadable");
        ASSERT_EQ(kept.size(), 1u);
        std::ifstream in(kept[0]);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), c.text);
        // Without this the next case, which may use the other key, would meet the bad value again
        // and keep a second file.
        engine.Store().DeleteKey(c.key);
    }
    // The readable face of the second case was kept.
    GameParams::Clear();
    engine.Store().SetString(GameParams::SaveInfosKey, cases[1].text);
    GameParams::Init();
    EXPECT_EQ(GameParams::SaveInfos_.size(), 1u);
}

TEST_F(GameParamsTest, ANumberWhereTextBelongsIsKeptAsideAndEachUnreadableValueOnlyOnce) {
    // A number under a key that should hold text is kept as its decimal digits, "7". In the
    // unlocks only the second key is bad, so "Eye_5" still counts.
    engine.Store().SetInt(GameParams::SaveInfosKey, 7);
    engine.Store().SetString(GameParams::UnlocksKey, R"({"keys":["Eye_5",3],"values":[1,1]})");
    // Every start meets the same values again until a save replaces them.
    for (int start = 0; start < 3; ++start) {
        GameParams::Clear();
        GameParams::Init();
    }
    const auto faces = DataFiles(std::string(GameParams::SaveInfosKey) + ".unreadable");
    ASSERT_EQ(faces.size(), 1u);
    std::ifstream in(faces[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "7");
    EXPECT_EQ(DataFiles(std::string(GameParams::UnlocksKey) + ".unreadable").size(), 1u);
    EXPECT_TRUE(GameParams::IsUnlocked("Eye_5"));

    // Another unreadable value is kept beside the first.
    engine.Store().SetInt(GameParams::SaveInfosKey, 8);
    GameParams::Init();
    EXPECT_EQ(DataFiles(std::string(GameParams::SaveInfosKey) + ".unreadable").size(), 2u);
}

// A run killed mid-save leaves a thumbnail that no saved face names and temporary files; the
// next start removes them, and only them, and only when every stored face could be read.
TEST_F(GameParamsTest, StartingRemovesWhatAKilledSaveLeftAndNothingElse) {
    const fs::path data = engine.Dir().Data();
    // The stream is a temporary, so the file is closed and complete on disk when the statement
    // ends.
    const auto write = [&data](const std::string& name) { std::ofstream(data / name) << "x"; };
    engine.Store().SetString(GameParams::SaveInfosKey,
                             R"({"target":[{"_Info":[],"_OrderNumber":1700000000,"_Sex":1}]})");
    // One picture belongs to the stored face, one names no face and one is half written. The
    // others must survive although some end in .png: their names are not whole numbers, "12.5"
    // included.
    for (const char* name : {"1700000000.png", "1700000001.png", "1700000002.png.part", "share.png",
                             "12.5.png", "notes.png", "mivo.log"})
        write(name);
    GameParams::Init();
    for (const char* name : {"1700000000.png", "share.png", "12.5.png", "notes.png", "mivo.log"})
        EXPECT_TRUE(fs::exists(data / name)) << name;
    EXPECT_FALSE(fs::exists(data / "1700000001.png"));
    EXPECT_FALSE(fs::exists(data / "1700000002.png.part"));

    // A face that cannot be read may own any thumbnail: none is taken then.
    engine.Store().SetString(GameParams::SaveInfosKey,
                             R"({"target":[{"_Info":[],"_OrderNumber":1700000000,"_Sex":1},{"_Sex":1e30}]})");
    write("1700000003.png");
    GameParams::Clear();
    GameParams::Init();
    EXPECT_TRUE(fs::exists(data / "1700000003.png"));
}

// A save that cannot be written, whatever fails, leaves every face as it was: in memory, in the
// store and on disk. Nothing looks saved that is not.
TEST_F(GameParamsTest, ASaveThatCannotBeWrittenLeavesEveryFaceAsItWas) {
    const eng::Texture shot = Solid(40, 40, {1, 2, 3, 255});
    enum class Failure { StoreWrite, StoreInMemory, Thumbnail };
    // StoreWrite fills the disk under an open store, StoreInMemory opens the store on a full disk
    // so that it holds values in memory only, and Thumbnail lets the store work but blocks the
    // picture's final name.
    for (const Failure failure : {Failure::StoreWrite, Failure::StoreInMemory, Failure::Thumbnail}) {
        SCOPED_TRACE(static_cast<int>(failure));
        GameParams::Clear();
        engine.Store().DeleteAll();
        GameParams::Sex_ = 1;
        GameParams::SetCurSaveInfo(-1);
        ASSERT_TRUE(GameParams::SaveCurInfo({SubInfo("Face_1", 0, 0, 1)}, &shot));
        const std::shared_ptr<SaveInfo> kept = GameParams::CurSaveInfo_;
        // A copy of the value, because the pointer leads to the live face that the failing save
        // below works on.
        const SaveInfo keptBefore = *kept;
        const std::string stored = Stored(GameParams::SaveInfosKey);

        GameParams::SetCurSaveInfo(-1);
        const std::shared_ptr<SaveInfo> fresh = GameParams::CurSaveInfo_;
        // Ten seconds apart from the kept face, so the two thumbnails have different names and
        // this one is known before the save.
        fresh->OrderNumber_ = kept->OrderNumber_ + 10;
        const fs::path freshThumbnail = GameParams::ThumbnailPath(*fresh).value();
        if (failure == Failure::StoreWrite)
            disk.Set(test::DiskFault::Full);
        if (failure == Failure::StoreInMemory) {
            disk.Set(test::DiskFault::Full);
            engine.ReopenStore();
            ASSERT_TRUE(engine.Store().InMemoryOnly());
        }
        if (failure == Failure::Thumbnail) {
            // Neither thumbnail can be renamed into place: folders hold their names.
            fs::create_directory(freshThumbnail);
            // The real picture has to go first, since a folder cannot be created under a name that
            // a file holds.
            fs::remove(GameParams::ThumbnailPath(*kept).value());
            fs::create_directory(GameParams::ThumbnailPath(*kept).value());
        }

        EXPECT_FALSE(GameParams::SaveCurInfo({SubInfo("Face_3", 0, 0, 1)}, &shot)) << "a new face";
        EXPECT_EQ(GameParams::SaveInfos_, std::vector<std::shared_ptr<SaveInfo>>{kept});
        // Asks for a regular file, not for existence: in the Thumbnail round a folder has this
        // name on purpose.
        EXPECT_FALSE(fs::is_regular_file(freshThumbnail));
        GameParams::SetCurSaveInfo(0);
        EXPECT_FALSE(GameParams::SaveCurInfo({SubInfo("Face_5", 0, 0, 1)}, &shot)) << "a saved face";
        EXPECT_EQ(kept->Info_, keptBefore.Info_);
        EXPECT_EQ(kept->Time_, keptBefore.Time_);
        // The disk is given room before the store is opened again. The reopened store then shows
        // what really reached the disk, not what the failed one still held in memory.
        disk.Set(test::DiskFault::None);
        engine.ReopenStore();
        EXPECT_EQ(Stored(GameParams::SaveInfosKey), stored);
        // Clears files and blocking folders alike, so the next round finds both names free.
        fs::remove(freshThumbnail);
        fs::remove(GameParams::ThumbnailPath(*kept).value());
    }
}

TEST_F(GameParamsTest, ScaleTextureSamplesTheSourceAtEachTargetPixelsCorner) {
    eng::Texture source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetPixel(x, y,
                            {static_cast<std::uint8_t>(x * 80), static_cast<std::uint8_t>(y * 80), 0, 255});
    source.Apply();
    // Pixel 1 of 2 starts at 0.5, which is 2.0 on four texels and 1.5 measured from texel centres:
    // halfway between 80 and 160, so 120. Pixel 0 falls before the first centre and gives 0, so
    // the edge is clamped; wrapping round would mix in the 240 of the last column.
    const eng::Texture half = GameParams::ScaleTexture(source, 2, 2);
    ASSERT_EQ(half.Width(), 2);
    // Target pixel (1, 1) samples the source at (0.5, 0.5): between texels 1 and 2.
    EXPECT_EQ(half.GetPixel(1, 1).r, 120);
    EXPECT_EQ(half.GetPixel(0, 0), (eng::Color32{0, 0, 0, 255}));
    // A square capture stays undistorted: a centred square mark stays centred and square.
    eng::Texture mark = Solid(860, 860, {255, 255, 255, 255});
    for (int y = 330; y < 530; ++y)
        for (int x = 330; x < 530; ++x)
            mark.SetPixel(x, y, {0, 0, 0, 255});
    // With 860 / 200 = 4.3 source pixels per target pixel, the mark from 330 to 529 lands on
    // columns 77 to 123. Their middle is 100, within 1 of the centre at 99.5.
    const eng::Texture thumb = GameParams::ScaleTexture(mark, 200, 200);
    int minX = 200, maxX = -1, minY = 200, maxY = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (thumb.GetPixel(x, y).r < 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_EQ(maxX - minX, maxY - minY);
    EXPECT_NEAR((minX + maxX) / 2.0, 99.5, 1.0);
}

TEST_F(GameParamsTest, AnUnknownSavedPositionStartsANewFace) {
    GameParams::Sex_ = 1;
    // The list is empty, so position 4 lies outside it. The editor still needs a face to work on
    // and gets a new one of the current sex, as it would for -1.
    GameParams::SetCurSaveInfo(4);
    ASSERT_TRUE(GameParams::CurSaveInfo_);
    EXPECT_EQ(GameParams::CurSaveInfo_->Sex_, 1);
    EXPECT_EQ(GameParams::CurSaveInfo_->Info_.size(), 11u);
}

} // namespace
} // namespace mivo
