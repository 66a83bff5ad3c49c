/*
 * Checks how a remembered window rectangle is fitted to the displays present, and how it survives
 * a round trip through the preference store. The fitting half runs a table of rectangles against
 * two side-by-side displays; the storing half works on a real store in a temporary directory.
 */
#include "app/WindowPlacement.h"

#include "engine/KeyValueStore.h"
#include "tests/support/TempDataDir.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(WindowPlacement, PutsARememberedPlaceWhollyOnTheDisplayItOverlapsMost) {
    const std::vector<WindowRect> displays = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
    struct Case {
        const char* what;
        WindowRect remembered;
        WindowRect placed;
    };
    // The third case spans x 1800 to 2250, which covers 120 of the first display and 330 of the
    // second, so x becomes 1920. The bottom limit gives y = 1040 - 975 = 65. Centring gives (1920
    // - 450) / 2 = 735 and (1040 - 975) / 2 = 32 with the half dropped.
    const Case cases[] = {
        {"on the first display", {100, 50, 450, 975}, {100, 50, 450, 975}},
        {"on the second display", {2000, 10, 450, 975}, {2000, 10, 450, 975}},
        {"mostly on the second display: moved onto it", {1800, 10, 450, 975}, {1920, 10, 450, 975}},
        {"hanging off the bottom: moved up", {100, 500, 450, 975}, {100, 65, 450, 975}},
        {"taller than its display: made smaller", {2000, 0, 450, 1400}, {2000, 0, 450, 1000}},
        {"on a display that is gone: centred on the first", {5000, 3000, 450, 975}, {735, 32, 450, 975}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitWindowPlace(c.remembered, displays), c.placed);
    }
    EXPECT_EQ(FitWindowPlace({5000, 3000, 450, 975}, {}), (WindowRect{5000, 3000, 450, 975}))
        << "with no display known the place stays as it was";
}

TEST(WindowPlacement, KeepsThePlaceInTheStoreAndIgnoresWhatIsNoWindow) {
    test::TempDataDir dir;
    eng::KeyValueStore store(dir.Data() / "prefs.sqlite3");
    EXPECT_FALSE(LoadWindowPlace(store).has_value());

    // A negative x must come back unchanged; only the size decides here whether a stored place
    // counts.
    SaveWindowPlace(store, {-40, 25, 450, 975});
    EXPECT_EQ(LoadWindowPlace(store), (WindowRect{-40, 25, 450, 975}));

    // A zero width and a missing width each void the whole place, although the other values are
    // still stored.
    store.SetInt("WindowWidth", 0);
    EXPECT_FALSE(LoadWindowPlace(store).has_value());
    store.DeleteKey("WindowWidth");
    EXPECT_FALSE(LoadWindowPlace(store).has_value());
}

} // namespace
} // namespace mivo
