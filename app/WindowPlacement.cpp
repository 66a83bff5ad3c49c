/*
 * Keeps the window's rectangle in a key-value store between runs and fits a remembered one to the
 * displays at hand. Fitting picks a display by overlap area, falls back to the first one, and
 * passes both cases through the same clamping.
 */
#include "app/WindowPlacement.h"

#include "engine/KeyValueStore.h"

#include <algorithm>
#include <string>
#include <utility>

namespace mivo {

namespace {

constexpr const char* XKey = "WindowX";
constexpr const char* YKey = "WindowY";
constexpr const char* WidthKey = "WindowWidth";
constexpr const char* HeightKey = "WindowHeight";

// The sides turn negative when the rectangles lie apart. Both are checked because two negative
// sides would multiply to a positive area.
long long OverlapArea(const WindowRect& a, const WindowRect& b) {
    const long long w = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The window at its size, clamped to the display, moved so that no edge is off it.
WindowRect PlaceOn(WindowRect place, const WindowRect& display) {
    // The size is clamped before the position, so the upper limit for x and y does not fall below
    // the display's edge. On a display 1920 wide at x 0, a window 400 wide at x 1800 moves to
    // 1520.
    place.width = std::clamp(place.width, 1, std::max(1, display.width));
    place.height = std::clamp(place.height, 1, std::max(1, display.height));
    place.x = std::clamp(place.x, display.x, display.x + display.width - place.width);
    place.y = std::clamp(place.y, display.y, display.y + display.height - place.height);
    return place;
}

} // namespace

std::optional<WindowRect> LoadWindowPlace(const eng::KeyValueStore& store) {
    const auto x = store.GetInt(XKey);
    const auto y = store.GetInt(YKey);
    const auto width = store.GetInt(WidthKey);
    const auto height = store.GetInt(HeightKey);
    // One missing value discards the whole place; negative positions are accepted.
    if (!x || !y || !width || !height || *width < 1 || *height < 1)
        return std::nullopt;
    return WindowRect{*x, *y, *width, *height};
}

void SaveWindowPlace(eng::KeyValueStore& store, const WindowRect& place) {
    store.SetMany({{XKey, place.x}, {YKey, place.y}, {WidthKey, place.width}, {HeightKey, place.height}});
}

WindowRect FitWindowPlace(const WindowRect& place, const std::vector<WindowRect>& displays) {
    if (displays.empty())
        return place;
    // On equal overlap the earlier display wins.
    const auto best = std::max_element(displays.begin(), displays.end(), [&](const auto& a, const auto& b) {
        return OverlapArea(place, a) < OverlapArea(place, b);
    });
    if (OverlapArea(place, *best) > 0)
        return PlaceOn(place, *best);
    const WindowRect& first = displays.front();
    WindowRect centred = place;
    // A window larger than the display gets an offset before its edge, (1000 - 1400) / 2 = -200,
    // which PlaceOn then pulls back.
    centred.x = first.x + (first.width - place.width) / 2;
    centred.y = first.y + (first.height - place.height) / 2;
    return PlaceOn(centred, first);
}

} // namespace mivo
