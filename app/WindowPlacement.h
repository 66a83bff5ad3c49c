#pragma once

#include <optional>
#include <vector>

namespace eng {
class KeyValueStore;
}

namespace mivo {

/// A rectangle on the desktop in window coordinates: a window's place, or a display's usable area.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

/// The window's place as the last run left it, from the store; nullopt when none was kept or
/// what was kept is no window (a side below 1).
std::optional<WindowRect> LoadWindowPlace(const eng::KeyValueStore& store);
/// Keeps the window's place in the store for the next run, in one write.
void SaveWindowPlace(eng::KeyValueStore& store, const WindowRect& place);

/// Where a remembered place goes on today's displays: on the display it overlaps most, made
/// no larger than that display and moved wholly onto it; centred on the first display when it
/// overlaps none (a display that is gone). Unchanged when no display is known.
WindowRect FitWindowPlace(const WindowRect& place, const std::vector<WindowRect>& displays);

} // namespace mivo
