/*
 * Checks which creation times give a save a thumbnail file, by comparing the name SaveInfo derives
 * with the paths GameParams and HistoryWnd build from it. All three must agree, including on
 * having no file at all, or a saved picture could not be found again from the history.
 */
#include "face/SaveInfo.h"

#include "engine/Application.h"
#include "face/GameParams.h"
#include "face/HistoryWnd.h"
#include "tests/support/SteppedEngine.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace mivo {
namespace {

TEST(SaveInfo, OnlyAWholeNonNegativeCreationTimeNamesAThumbnail) {
    test::SteppedEngine engine;
    struct Case {
        double order;
        std::optional<std::string> name;
    };
    // Negative zero compares equal to zero, so it counts as non-negative and must not print a
    // sign. The highest accepted value is 2 to the power of 53; beyond it doubles no longer hold
    // every whole number, and the next one up, ending in 994, is refused.
    const Case cases[] = {
        {1714557600, "1714557600.png"},
        {0, "0.png"},
        {-0.0, "0.png"},
        {9007199254740992.0, "9007199254740992.png"},
        {-5, std::nullopt},
        {-1e-9, std::nullopt},
        {1.5, std::nullopt},
        {1714557600.25, std::nullopt},
        {9007199254740994.0, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        SaveInfo info;
        info.OrderNumber_ = c.order;
        EXPECT_EQ(info.ThumbnailName(), c.name);
        // The save and the history name the same file, or none.
        const auto path = GameParams::ThumbnailPath(info);
        EXPECT_EQ(HistoryWnd::ThumbnailFile(info), path);
        EXPECT_EQ(path.has_value(), c.name.has_value());
        if (path && c.name) {
            EXPECT_EQ(*path, eng::Application::DataPath() / *c.name);
        }
    }
}

} // namespace
} // namespace mivo
