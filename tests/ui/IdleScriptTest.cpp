// The idle dimmer as the user meets it, played through the mivo binary.

#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "tests/support/ScriptRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace mivo {
namespace {

// The mean brightness (0..255) of the top band of a shot: the logo and the background, which
// no window covers and nothing animates.
double TopBandBrightness(const std::filesystem::path& shot) {
    const auto picture = eng::PngCodec::ReadFile(shot);
    EXPECT_TRUE(picture.has_value()) << shot;
    if (!picture)
        return 0;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < picture->Height() / 10; ++y)
        for (int x = 0; x < picture->Width(); ++x) {
            const eng::Color32 c = picture->GetPixel(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
            ++count;
        }
    return count > 0 ? sum / count : 0;
}

TEST(IdleScript, FourMinutesUntouchedDimTheScreenUntilTheNextTap) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "idle-dim.mivo"), 0) << run.Out() << run.Err();
    const double awake = TopBandBrightness(run.Shots() / "idle-awake.png");
    const double dimmed = TopBandBrightness(run.Shots() / "idle-dimmed.png");
    const double tapped = TopBandBrightness(run.Shots() / "idle-tapped.png");
    EXPECT_GT(awake, 150);
    EXPECT_LT(dimmed, awake * 0.5);
    EXPECT_NEAR(tapped, awake, awake * 0.05);

    // The analytics heard of the dimming and of how long the stop window was open.
    std::ifstream analytics(run.Data() / "analytics.jsonl");
    std::vector<std::pair<std::string, std::string>> events;
    for (std::string line; std::getline(analytics, line);) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("kind", "") == "event")
            events.emplace_back(json.value("event", ""), json.value("label", ""));
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (std::pair<std::string, std::string>{"Brightness", "触发降低屏幕亮度"}));
    // The screen dimmed 240 s after the start; the tap at 241 s closed the stop window 0.2 s later.
    EXPECT_EQ(events[1], (std::pair<std::string, std::string>{"OpenStopTime", "离线时间:1"}));
}

} // namespace
} // namespace mivo
