/*
 * Runs the AndroidUtils component against RecordingNative, which takes the place of the Java side:
 * it notes the calls, gives prepared answers and holds permissions and UI thread tasks until a
 * test acts on them. The fixture puts the component in a stepped engine, points its album at the
 * engine's own folder and clears the calls made by Init. Tests then judge the component by the
 * recorded calls, the files in the album and the errors logged. Saving depends on order: without
 * storage permission a save just asks for it, and the caller has to save again once it is granted.
 */
#include "platform/AndroidUtils.h"

#include "core/IMsg.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Connection.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "tests/support/RecordingNative.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/SteppedEngine.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;

// "yyyy-MM-dd HH mm ss.png": the local-time name of an album picture.
bool IsTimeName(const std::string& name) {
    // A d stands for one digit and every other character must match itself. The length is compared
    // first, which keeps the index in range and rejects names with anything added.
    const std::string shape = "dddd-dd-dd dd dd dd.png";
    if (name.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i])
            return false;
    return true;
}
using sdk::NativeRef;
using sdk::NativeValue;
using test::NativeCall;
using test::RecordingNative;

// The handle that commands with a context pass as first argument. GetAndroidVersion goes without
// it.
const NativeValue Activity = NativeRef{std::string(RecordingNative::ActivityHandle)};

// Collects the logged errors besides the native calls, because a failure on the native side shows
// as a log entry and not as an exception.
class AndroidUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogStream::SetQuiet(true);
        errorsListener_ = eng::LogStream::AddListener(
            [this](std::string_view message, std::string_view, eng::LogKind kind) {
                if (kind == eng::LogKind::Error)
                    errors_.emplace_back(message);
            });
        auto& main = engine_.GetScene().CreateObject("main");
        utils_ = &main.AddComponent<AndroidUtils>();
        // Set before any save, so pictures land in the test's own folder.
        utils_->SetAlbumFolder(engine_.Dir().Root() / "DCIM" / "Camera");
        utils_->Init();
        // Init makes native calls of its own. Clearing them lets the tests count from zero.
        native_.ClearCalls();
    }
    // The listener captures this and appends to errors_, so it is cut off before the fixture's
    // members go.
    void TearDown() override { errorsListener_.Disconnect(); }

    // No filter by extension: any file left behind by a refused or failed save counts. A folder
    // that was never created gives an empty list.
    std::vector<fs::path> AlbumFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(utils_->AlbumFolder(), ec))
            files.push_back(entry.path());
        return files;
    }

    test::SteppedEngine engine_;
    RecordingNative native_;
    // Owned by the scene object, not by the fixture. It dangles once a test destroys the
    // component.
    AndroidUtils* utils_ = nullptr;
    std::vector<std::string> errors_;
    eng::Connection errorsListener_;
};

TEST_F(AndroidUtilsTest, ForwardsEachCommandToItsNativeMethod) {
    struct Case {
        const char* name;
        std::function<void(AndroidUtils&)> call;
        std::string_view target;
        const char* method;
        // Types count as well as values: the vibrate case expects a 64-bit 15 followed by a 32-bit
        // 170, and an argument of another width would not compare equal.
        std::vector<NativeValue> args;
    };
    const auto ads = AndroidUtils::AdsUtilsClass;
    const auto common = AndroidUtils::CommonUtilsClass;
    const Case cases[] = {
        {"clipboard",
         [](AndroidUtils& u) { u.Clipboard("title", "text"); },
         ads,
         "copyTextToClipboard",
         {Activity, std::string("title"), std::string("text")}},
        {"share", [](AndroidUtils& u) { u.SharePhoto(""); }, ads, "SharePhoto", {Activity, std::string()}},
        {"store", [](AndroidUtils& u) { u.JumpAppStore(); }, ads, "JumpAppStore", {Activity}},
        {"store url",
         [](AndroidUtils& u) { u.JumpAppStoreUrl("https://store/x"); },
         ads,
         "JumpAppStoreURL",
         {Activity, std::string("https://store/x")}},
        {"mail",
         [](AndroidUtils& u) { u.SendEmail("a@b.c", "subject", "body", "no mail app"); },
         ads,
         "SendEmail",
         {Activity, std::string("a@b.c"), std::string("subject"), std::string("body"),
          std::string("no mail app")}},
        {"vibrate",
         [](AndroidUtils& u) { u.SetVibrator(15, 170); },
         common,
         "SetVibrator",
         {Activity, std::int64_t{15}, std::int32_t{170}}},
        {"version", [](AndroidUtils& u) { u.GetOSVersion(); }, common, "GetAndroidVersion", {}},
        {"status bar", [](AndroidUtils& u) { u.ShowStatusBar(); }, ads, "ShowStatusBar", {Activity}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        native_.ClearCalls();
        c.call(*utils_);
        // Exactly one call for one command, so a stray extra call fails as well as a missing one.
        ASSERT_EQ(native_.Calls().size(), 1u);
        const NativeCall& call = native_.Calls()[0];
        EXPECT_EQ(call.target, c.target);
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.args, c.args);
    }
}

TEST_F(AndroidUtilsTest, QueriesReturnWhatTheNativeSideAnswers) {
    native_.Returns(AndroidUtils::CommonUtilsClass, "GetCountryCode", std::string("DE"));
    native_.Returns(AndroidUtils::AdsUtilsClass, "GetTalloInfo", std::string("1|k|c"));
    EXPECT_EQ(utils_->GetCountryCode(), "DE");
    // The answer is passed on whole, with its separators; splitting it is left to the caller.
    EXPECT_EQ(utils_->RequestSign(), "1|k|c");
    EXPECT_EQ(native_.CallsTo("GetCountryCode")[0].args, std::vector<NativeValue>{Activity});
}

TEST_F(AndroidUtilsTest, DeviceIdIsTheFirstNonEmptyField) {
    struct Case {
        const char* answer;
        const char* id;
    };
    // Fields are split at the bar and the first with text wins: "|b|c" skips the empty start and
    // gives "b". Without a bar the whole answer is the id, and with nothing but bars it is empty.
    const Case cases[] = {
        {"", ""},       {"a|b|c", "a"}, {"|b|c", "b"}, {"||c", "c"},
        {"abc", "abc"}, {"|", ""},      {"||", ""},    {"|b", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        native_.Returns(AndroidUtils::AdsUtilsClass, "GetDeviceID", std::string(c.answer));
        EXPECT_EQ(utils_->GetDeviceID(), c.id);
    }
    EXPECT_EQ(native_.CallsTo("GetDeviceID")[0].args, std::vector<NativeValue>{Activity});
}

TEST_F(AndroidUtilsTest, BadgeIsSentOncePerCountAndOnlyOnNewSystems) {
    // Set by hand to a level that supports badges, in place of the answer from the system.
    utils_->VersionNum_ = 30;
    utils_->SetBadger(1);
    // The count is unchanged, so this second call must send nothing.
    utils_->SetBadger(1);
    const auto calls = native_.CallsTo("SetBadger");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, AndroidUtils::CommonUtilsClass);
    ASSERT_EQ(calls[0].args.size(), 4u);
    EXPECT_EQ(calls[0].args[0], Activity);
    EXPECT_EQ(calls[0].args[1], NativeValue(std::int32_t{1}));
    const std::string title = sdk::NativeText(calls[0].args[2]);
    const std::string text = sdk::NativeText(calls[0].args[3]);
    EXPECT_NE(title.find("👉👉"), std::string::npos);
    EXPECT_NE(title.find("💡💡"), std::string::npos);
    EXPECT_NE(text.find("1"), std::string::npos);
    EXPECT_NE(text.find("🎁🎁🎁🎁🎁🎁"), std::string::npos);
    // A brace left in the text would mean that the placeholder for the count was not filled in.
    EXPECT_EQ(text.find("{"), std::string::npos);
}

TEST_F(AndroidUtilsTest, OldOrUnknownSystemsGetNoBadgeButTheCountIsKept) {
    for (const int level : {23, -1}) {
        SCOPED_TRACE(level);
        // Back to zero for the second round; otherwise a count of 1 would already be there and the
        // check below would prove nothing.
        utils_->RedNum_ = 0;
        utils_->VersionNum_ = level;
        utils_->SetBadger(1);
        EXPECT_EQ(native_.CountOf("SetBadger"), 0);
        // The count is remembered even though nothing was sent.
        EXPECT_EQ(utils_->RedNum_, 1);
    }
}

TEST_F(AndroidUtilsTest, AppOpenAdsAreAllowedDuringTheSplashFromTheFourthLaunch) {
    std::vector<bool> whileShowing, afterAnimation;
    for (int launch = 1; launch <= 5; ++launch) {
        native_.ClearCalls();
        // One launch is the pair of calls: true when the splash appears, false when its animation
        // is over.
        utils_->SetAbOpen(true);
        utils_->SetAbOpen(false);
        const auto calls = native_.CallsTo("SetAdOpen");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].target, AndroidUtils::AdsUtilsClass);
        whileShowing.push_back(std::get<bool>(calls[0].args.at(0)));
        afterAnimation.push_back(std::get<bool>(calls[1].args.at(0)));
    }
    // Launches 1 to 3 get false, 4 and 5 get true. The call after the animation sends false at
    // every launch.
    EXPECT_EQ(whileShowing, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_EQ(afterAnimation, (std::vector<bool>(5, false)));
    // Ten calls were made but five launches counted, so the false call does not add to the stored
    // number.
    EXPECT_EQ(PlayerPrefsMgr::GetInt("OpenScreenNum"), 5);
}

TEST_F(AndroidUtilsTest, BrightnessChangesTheWindowOnTheUiThread) {
    utils_->SetApplicationBrightnessTo(0.01f);
    // The call just posts a task; the window keeps its brightness until the UI thread runs.
    EXPECT_EQ(native_.PendingUiTasks(), 1u);
    EXPECT_FALSE(native_.WindowBrightness());

    // The posted work does not depend on the component still being there.
    engine_.GetScene().Find("main")->DestroyComponent(*utils_);
    // A frame lets the removal go through before the task runs. A task that reached back into the
    // component would then touch a destroyed object, and utils_ must not be used from here on.
    engine_.StepFrames(std::chrono::milliseconds(16));
    EXPECT_EQ(native_.RunUiThread(), 1);
    ASSERT_TRUE(native_.WindowBrightness());
    EXPECT_FLOAT_EQ(*native_.WindowBrightness(), 0.01f);
}

TEST_F(AndroidUtilsTest, SavingAsksForStoragePermissionFirstAndWritesNothing) {
    eng::Texture face(4, 4);
    face.Fill({200, 100, 50, 255});
    // The first try returns false at once and leaves a permission request. It is not resumed when
    // permission comes, so the picture has to be saved again.
    EXPECT_FALSE(utils_->SaveImagesToPhoto(face));
    EXPECT_EQ(native_.PermissionRequests(),
              std::vector<std::string>{std::string(AndroidUtils::StoragePermission)});
    EXPECT_TRUE(AlbumFiles().empty());
    // The media scanner is told about files that exist, so a refused save must not call it.
    EXPECT_EQ(native_.CountOf("scanFile"), 0);

    native_.SetPermission(AndroidUtils::StoragePermission, true);
    EXPECT_TRUE(utils_->SaveImagesToPhoto(face));
    const auto files = AlbumFiles();
    ASSERT_EQ(files.size(), 1u);
    // Named by the local time: "yyyy-MM-dd HH mm ss.png".
    EXPECT_TRUE(IsTimeName(files[0].filename().string())) << files[0];
    const auto saved = eng::PngCodec::ReadFile(files[0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetPixel(3, 3), (eng::Color32{200, 100, 50, 255}));

    const auto scans = native_.CallsTo("scanFile");
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].target, AndroidUtils::MediaScannerClass);
    // The scanner gets the path of the new file in a list. The two empty values fill the remaining
    // arguments, MIME types and callback.
    EXPECT_EQ(scans[0].args, (std::vector<NativeValue>{Activity, std::vector<std::string>{files[0].string()},
                                                       std::monostate{}, std::monostate{}}));
}

TEST_F(AndroidUtilsTest, PngBytesAreSavedAsGivenOnceStorageIsAllowed) {
    eng::Texture face(2, 2);
    face.Fill({10, 20, 30, 255});
    const std::vector<std::uint8_t> png = eng::PngCodec::Encode(face);
    EXPECT_FALSE(utils_->SaveImagesToPhoto(std::span<const std::uint8_t>(png), AlbumFormat::Png));
    EXPECT_EQ(native_.PermissionRequests().size(), 1u);
    EXPECT_TRUE(AlbumFiles().empty());

    native_.SetPermission(AndroidUtils::StoragePermission, true);
    EXPECT_TRUE(utils_->SaveImagesToPhoto(std::span<const std::uint8_t>(png), AlbumFormat::Png));
    const auto files = AlbumFiles();
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    // Compared byte for byte: the given PNG is stored without being decoded and encoded again.
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              png);
    EXPECT_EQ(native_.CountOf("scanFile"), 1);
}

TEST_F(AndroidUtilsTest, SavesInTheSameSecondKeepEveryPicture) {
    native_.SetPermission(AndroidUtils::StoragePermission, true);
    eng::Texture face(2, 2);
    EXPECT_TRUE(utils_->SaveImagesToPhoto(face));
    EXPECT_TRUE(utils_->SaveImagesToPhoto(face));
    EXPECT_TRUE(utils_->SaveImagesToPhoto(face));
    // File names are exact to the second, so saves this close together want the same name. Three
    // files prove that a clash leads to another name and not to an overwrite.
    EXPECT_EQ(AlbumFiles().size(), 3u);
}

TEST_F(AndroidUtilsTest, AnAlbumThatCannotBeWrittenReportsFailure) {
    native_.SetPermission(AndroidUtils::StoragePermission, true);
    const auto blocker = engine_.Dir().Root() / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    // A folder below a plain file cannot be created. Permission is granted above, so the failure
    // comes from the path alone.
    utils_->SetAlbumFolder(blocker / "Camera");
    EXPECT_FALSE(utils_->SaveImagesToPhoto(eng::Texture(2, 2)));
    EXPECT_EQ(native_.CountOf("scanFile"), 0);
    EXPECT_FALSE(errors_.empty());
}

TEST_F(AndroidUtilsTest, VersionAndNotchAnswersThatDoNotParseCountAsZero) {
    struct Case {
        const char* answer;
        int value;
    };
    // Blanks around the number and a leading plus are accepted. The whole text has to be an
    // integer, so "29.1" gives 0 and not 29, and 99999999999, too large for an int, gives 0 and
    // does not wrap.
    const Case versions[] = {{"29", 29}, {" 30 ", 30}, {"+31", 31},       {"abc", 0},
                             {"", 0},    {"29.1", 0},  {"99999999999", 0}};
    for (const Case& c : versions) {
        SCOPED_TRACE(c.answer);
        utils_->ResultOsVersion(c.answer);
        EXPECT_EQ(utils_->VersionNum_, c.value);
    }
}

TEST_F(AndroidUtilsTest, NativeRevenueIsReportedInCurrencyUnits) {
    struct Report {
        double amount;
        std::string currency, precision;
    };
    std::vector<Report> reports;
    {
        const test::ScopedOverride report(
            ISDKUtils::AdRevenueReport,
            [&](double amount, const std::string& currency, const std::string& precision) {
                reports.push_back({amount, currency, precision});
            });
        // The first answer is complete; the others have a bad number, a missing field and no text
        // at all.
        for (const char* answer : {"4000|USD|ESTIMATED", "abc|USD|ESTIMATED", "4000|USD", ""})
            utils_->OpenAdsPaid(answer);
    }

    ASSERT_EQ(reports.size(), 1u);
    // The amount arrives in millionths of the currency unit: 4000 / 1000000 = 0.004.
    EXPECT_DOUBLE_EQ(reports[0].amount, 0.004);
    EXPECT_EQ(reports[0].currency, "USD");
    EXPECT_EQ(reports[0].precision, "ESTIMATED");
    // Every malformed answer logs one error and reports no revenue.
    EXPECT_EQ(errors_.size(), 3u);
}

TEST_F(AndroidUtilsTest, AMissingNativeClassIsLoggedAndSkipped) {
    // Takes over from the fixture's native_ as the current native side while it lives.
    RecordingNative bare;
    bare.RemoveClass(AndroidUtils::AdsUtilsClass);
    // Init runs again so that the component works with the new native side. Its calls and errors
    // are cleared next, so they do not enter the counts.
    utils_->Init();
    bare.ClearCalls();
    errors_.clear();
    utils_->JumpAppStore();
    // A query on the absent class falls back to an empty string.
    EXPECT_EQ(utils_->GetDeviceID(), "");
    EXPECT_TRUE(bare.Calls().empty());
    // One error for the command and one for the query.
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(AndroidUtilsTest, ShareOutcomesAreNotSupported) {
    // These two callbacks throw whatever text they get, so a caller has to expect the exception
    // and not a silent return.
    EXPECT_THROW(utils_->ShareCancel("x"), NotImplementedError);
    EXPECT_THROW(utils_->ShareSuccess("x"), NotImplementedError);
}

} // namespace
} // namespace mivo
