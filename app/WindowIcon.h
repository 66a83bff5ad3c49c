#pragma once

#include <SDL.h>
#include <memory>

namespace mivo {

/// Frees an SDL surface.
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

/// The app's icon (assets "icons/mivo.svg", the picture the launcher shows too) as a size x size
/// surface with straight alpha; null (logged) when the picture cannot be drawn.
SdlSurfacePtr MakeAppIcon(int size);

/// Gives the window the app's icon, for its title bar and the task bar.
void SetAppIcon(SDL_Window* window);

} // namespace mivo
