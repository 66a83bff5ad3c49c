/*
 * Draws the app's icon from its SVG asset through Cairo, copies the drawing into an SDL surface
 * and hands that to a window. The two libraries store translucent colours differently, so each
 * copied row is converted pixel by pixel. A failed drawing or surface is logged and gives null,
 * and the window's icon is then left alone.
 */
#include "app/WindowIcon.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "toolkit/PictureCache.h"

#include <cstdint>
#include <cstring>
#include <fmt/format.h>

namespace mivo {

namespace {

// Large enough for docks on HiDPI screens; window managers scale it down as they need.
constexpr int WindowIconSize = 128;

// Cairo keeps colours premultiplied by alpha; SDL's icons take them straight.
void Unpremultiply(std::uint32_t& pixel) {
    const std::uint32_t alpha = pixel >> 24;
    // Alpha 0 would divide by zero below, and at 255 both forms are equal.
    if (alpha == 0 || alpha == 255)
        return;
    // Adding half of alpha rounds to the nearest value: a channel of 64 at alpha 128 becomes
    // (16320 + 64) / 128 = 128.
    auto channel = [&](int shift) { return ((pixel >> shift & 0xFF) * 255 + alpha / 2) / alpha; };
    pixel = alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

} // namespace

SdlSurfacePtr MakeAppIcon(int size) {
    const auto file = eng::Resources::Resolve("icons/mivo.svg");
    const auto picture = file ? tk::LoadPictureFile(file->string()) : nullptr;
    const auto* raster = dynamic_cast<const tk::RasterPicture*>(picture.get());
    tk::SurfacePtr drawn = raster ? raster->Rasterize(size, size, false, false) : nullptr;
    if (!drawn) {
        eng::LogWarning("the app's icon icons/mivo.svg cannot be drawn; the window goes without it");
        return nullptr;
    }
    // Cairo must finish pending drawing before its pixels are read directly.
    cairo_surface_flush(drawn.get());
    SdlSurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!icon) {
        eng::LogWarning(fmt::format("cannot make the window's icon: {}", SDL_GetError()));
        return nullptr;
    }
    const unsigned char* source = cairo_image_surface_get_data(drawn.get());
    const int sourceStride = cairo_image_surface_get_stride(drawn.get());
    auto* target = static_cast<unsigned char*>(icon->pixels);
    for (int y = 0; y < size; ++y) {
        // Rows go one at a time because the two surfaces may pad them differently.
        auto* row = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * icon->pitch);
        std::memcpy(row, source + static_cast<std::ptrdiff_t>(y) * sourceStride,
                    static_cast<std::size_t>(size) * 4);
        for (int x = 0; x < size; ++x)
            Unpremultiply(row[x]);
    }
    return icon;
}

void SetAppIcon(SDL_Window* window) {
    if (SdlSurfacePtr icon = MakeAppIcon(WindowIconSize))
        SDL_SetWindowIcon(window, icon.get());
}

} // namespace mivo
