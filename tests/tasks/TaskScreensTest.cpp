// What the task window, the tip banner and the achievement grid show, drawn by the app's
// renderer from the app's own table and packages: reference pictures in English and Chinese,
// drawn at 1080 x 2340 and compared at a third of that size. With MIVO_TASK_SHOTS set to a
// folder, every window is also drawn there at 750 x 1624, 1080 x 2340 and 720 x 1280 in
// English, Chinese and Arabic.

#include "core/Msg.h"
#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "tasks/ChengjiuMgr.h"
#include "tasks/ChengjiuTips.h"
#include "tasks/ChengjiuWindow.h"
#include "tasks/TaskData.h"
#include "tests/support/ImageCompare.h"
#include "tests/tasks/TaskWorld.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace mivo {
namespace {

using test::AchievementRoutes;
using test::TaskWorld;

// A player some days into the app: a few tasks done, some claimed.
void Play(TaskWorld& world) {
    world.Start();
    Msg::Send(MsgID::CompleteTask, TaskType::Daily_Ads, 3, true);
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 7, true);
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_Time, 42, true);
    Msg::Send(MsgID::CompleteTask, TaskType::Daily_GetCoin, 120, true);
    Msg::Send(MsgID::CompleteTask, TaskType::Daily_Share, 1, true);
    for (const int claimed : {1, 3, 71, 61})
        world.Keeper().Claim(world.Record(claimed));
    // The achievements these reached have been announced and their banner has gone.
    world.RunFor(3000);
}

struct Screen {
    const char* name;
    std::function<void(TaskWorld&, ChengjiuMgr&)> show;
};

const std::vector<Screen> Screens{
    {"TaskWnd",
     [](TaskWorld& world, ChengjiuMgr&) {
         Msg::Send(MsgID::OpenTaskWnd);
         world.Frames(40);
     }},
    {"TipWnd",
     [](TaskWorld& world, ChengjiuMgr&) {
         // A banner over the task window, for an achievement not announced yet.
         Msg::Send(MsgID::OpenTaskWnd);
         world.Frames(40);
         Msg::Send(MsgID::ChengjiuTip, &world.Record(84));
         world.Frames(50);
     }},
    {"ChengjiuWnd",
     [](TaskWorld& world, ChengjiuMgr&) {
         Msg::Send(MsgID::OpenChengjiu);
         world.Frames(40);
     }},
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

eng::Texture Draw(const Screen& screen, int width, int height, const std::string& language) {
    TaskWorld world(width, height, language);
    world.recorder->Answer(MsgID::GetCoin, [] { return MsgRstInt::Get(1280); });
    ChengjiuMgr achievements;
    achievements.InitMgr();
    AchievementRoutes routes(achievements);
    Play(world);
    screen.show(world, achievements);
    return eng::RenderTarget::Screen().ToTexture();
}

class TaskScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(TaskScreens, LookAsTheirReferencesInEnglishAndChinese) {
    const Screen& screen = GetParam();
    for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh"}}) {
        SCOPED_TRACE(language);
        const eng::Texture shot = Draw(screen, 1080, 2340, language);
        ASSERT_EQ(shot.Width(), 1080);
        // A third of the size keeps the references small and still shows every text, picture
        // and place.
        EXPECT_TRUE(test::MatchesReference(shot.Scaled(360, 780),
                                           std::string("render/tasks/") + screen.name + "-" + code + ".png",
                                           48, 1.0));
    }
}

TEST_P(TaskScreens, AreKeptAtEverySizeAndInThreeLanguagesWhenAsked) {
    const char* folder = std::getenv("MIVO_TASK_SHOTS");
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "MIVO_TASK_SHOTS is not set";
    const Screen& screen = GetParam();
    for (const auto& [width, height] : {std::pair{750, 1624}, std::pair{1080, 2340}, std::pair{720, 1280}})
        for (const auto& [language, code] :
             {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh"}, std::pair{"Arabic", "ar"}}) {
            const eng::Texture shot = Draw(screen, width, height, language);
            const std::string name = std::string(screen.name) + "-" + code + "-" + std::to_string(width) +
                                     "x" + std::to_string(height) + ".png";
            EXPECT_TRUE(eng::PngCodec::WriteFile(std::filesystem::path(folder) / name, shot)) << name;
        }
}

INSTANTIATE_TEST_SUITE_P(Windows, TaskScreens, ::testing::ValuesIn(Screens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mivo
