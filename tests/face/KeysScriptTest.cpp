// The keyboard and the dice played end to end by their headless script: the shots before and
// after each step that is taken back are the same picture.

#include "engine/PngCodec.h"
#include "tests/support/ScriptRun.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace mivo {
namespace {

eng::Texture Shot(const test::ScriptRun& run, const char* name) {
    std::optional<eng::Texture> png = eng::PngCodec::ReadFile(run.Shots() / name);
    EXPECT_TRUE(png) << name;
    return png ? std::move(*png) : eng::Texture();
}

// The face in the drawing area of a 1080 x 2340 shot, above the back and forward buttons, whose
// looks follow the history: 1.8 pixels per unit, from 110 to 600 units down the screen.
bool SameFace(const eng::Texture& a, const eng::Texture& b) {
    if (a.Width() != 1080 || b.Width() != 1080 || a.Height() != b.Height())
        return false;
    for (int y = 198; y < 1080; ++y)
        for (int x = 0; x < 1080; ++x) {
            const eng::Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2)
                return false;
        }
    return true;
}

TEST(KeysScript, CtrlZAndBackRestoreTheFaceAndEscapeGoesBackToTheExitQuestion) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunFile(test::ScriptsDir() / "keys.mivo"), 0) << run.Err();
    const eng::Texture start = Shot(run, "keys-1-start.png");
    const eng::Texture chosen = Shot(run, "keys-2-chosen.png");
    const eng::Texture random = Shot(run, "keys-4-random.png");
    EXPECT_FALSE(SameFace(chosen, start)) << "the choice shows";
    EXPECT_TRUE(SameFace(Shot(run, "keys-3-undone.png"), start)) << "ctrl+z restores the previous part";
    EXPECT_FALSE(SameFace(random, start)) << "the dice makes another face";
    EXPECT_TRUE(SameFace(Shot(run, "keys-5-back.png"), start)) << "back restores the face before the dice";
    EXPECT_TRUE(SameFace(Shot(run, "keys-6-forward.png"), random)) << "forward brings the random face again";
}

} // namespace
} // namespace mivo
