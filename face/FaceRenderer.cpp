#include "face/FaceRenderer.h"

#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"
#include "engine/ThreadScratch.h"
#include "face/Face.h"
#include "face/FaceColor.h"
#include "face/FaceLayer.h"
#include "face/FaceLayerManager.h"
#include "face/FaceManager.h"
#include "face/FaceStyle.h"
#include "face/SaveInfo.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/Packages.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <mutex>

namespace mivo {

namespace {

constexpr const char* Package = "UI/Game";
constexpr int BackgroundLayer = 0;
// The watermark reaches past the face on every side by as much as it reaches past the face in
// the save window's frame (a 646 square over the 600 face), and the badge sits in the bottom
// right corner.
constexpr tk::Rect WatermarkRect{-23, -23, 646, 646};
constexpr float BadgeMargin = 16;
// Colour style sheets kept at most; faces of arbitrary colours would otherwise grow the memo
// without end.
constexpr std::size_t MaxStyles = 4096;
// The pixels each thread draws its pictures for PNG into.
struct PngCanvas;

std::optional<PartArt> LoadItem(tk::Package* package, std::string_view name) {
    const auto file = package != nullptr ? package->ImageFile(name) : std::nullopt;
    if (!file) {
        eng::LogError("Face art: no picture " + std::string(name));
        return std::nullopt;
    }
    return PartArt::Load(*file);
}

// Where the editor puts a part's picture for a box at (x, y) with the picture scaled by `s`:
// a single picture centred in the box and scaling about its centre, the background stretched
// over the box, a pair's piece with the middle of its right edge at the box's centre moved up
// and left by half the picture, its mirrored copy with the middle of its left edge mirrored
// about the area's centre line, each scaling about that point.
struct PartBoxes {
    tk::Rect first;
    std::optional<tk::Rect> mirrored;
};

PartBoxes PlacePart(tk::Vec2 natural, int layer, bool pair, float x, float y, float s) {
    const float half = FaceRenderer::AreaSide / 2;
    if (layer == BackgroundLayer)
        natural = {FaceRenderer::AreaSide, FaceRenderer::AreaSide};
    const float w = natural.x * s;
    const float h = natural.y * s;
    if (!pair)
        return {{half + x - w / 2, half + y - h / 2, w, h}, std::nullopt};
    const float right = half + x - natural.x / 2;
    const float middle = half + y - natural.y / 2;
    const float left = half - x + natural.x / 2;
    return {{right - w, middle - h / 2, w, h}, tk::Rect{left, middle - h / 2, w, h}};
}

bool Plausible(const SubInfo& sub) {
    constexpr float Limit = 100000;
    return std::isfinite(sub.X_) && std::isfinite(sub.Y_) && std::isfinite(sub.Size_) &&
           std::abs(sub.X_) < Limit && std::abs(sub.Y_) < Limit && sub.Size_ >= 0 &&
           sub.Size_ < Limit / FaceRenderer::AreaSide;
}

void AppendNumber(std::string& out, float value) {
    fmt::format_to(std::back_inserter(out), "{:.6g}", value);
}

} // namespace

FaceRenderer::FaceRenderer() {
    tk::Package* package = tk::Packages::Add(Package);
    for (const Face& row : FaceManager::GetDatas()) {
        if (parts_.contains(row.Name_))
            continue;
        std::optional<PartArt> art = LoadItem(package, row.Name_);
        if (!art)
            continue;
        const FaceLayer* layer = FaceLayerManager::GetSingleDataForLayer(row.FaceLayer_);
        parts_.emplace(row.Name_, Part{row.FaceLayer_, row.Sex_, layer != nullptr && layer->Plural_ == 1,
                                       ColorRoleOfLayer(row.FaceLayer_), std::move(*art)});
    }
    watermark_ = LoadItem(package, "save_watermark");
    badge_ = LoadItem(package, "save_badge");
}

FaceRenderer::~FaceRenderer() = default;

const FaceRenderer& FaceRenderer::Shared() {
    static const FaceRenderer renderer;
    return renderer;
}

bool FaceRenderer::Knows(std::string_view part) const {
    return parts_.contains(std::string(part));
}

std::vector<std::string> FaceRenderer::UnknownParts(const SaveInfo& face) const {
    std::vector<std::string> unknown;
    for (const SubInfo& sub : face.Info_)
        if (!Knows(sub.Names_))
            unknown.push_back(sub.Names_);
    return unknown;
}

std::string FaceRenderer::StyleFor(const Part& part, const SaveInfo& face) const {
    if (part.role == nullptr)
        return {};
    const std::optional<std::string> color = ShownColor(face.Colors_, *part.role);
    if (!color)
        return {};
    const std::string key = part.role->Role_ + "|" + *color;
    {
        const std::shared_lock lock(styleMutex_);
        if (const auto found = styles_.find(key); found != styles_.end())
            return found->second;
    }
    const std::unique_lock lock(styleMutex_);
    if (styles_.size() >= MaxStyles)
        styles_.clear();
    return styles_.try_emplace(key, RoleStyle(*part.role, *color)).first->second;
}

std::vector<FaceRenderer::Placement> FaceRenderer::Place(const SaveInfo& face,
                                                         const FaceRenderOptions& options) const {
    // One part per layer, the last one named, as the editor applies them; drawn by layer.
    std::map<int, std::pair<const Part*, const SubInfo*>> byLayer;
    for (const SubInfo& sub : face.Info_) {
        const auto found = parts_.find(sub.Names_);
        if (found == parts_.end())
            continue;
        const Part& part = found->second;
        // A stored face is outside input: a place or scale no gesture can make is left out.
        if (!Plausible(sub))
            continue;
        // The editor offers a face only the parts of its sex.
        if (part.sex != 2 && part.sex != face.Sex_)
            continue;
        if (part.layer == BackgroundLayer && options.background == FaceBackground::Transparent)
            continue;
        byLayer[part.layer] = {&part, &sub};
    }
    std::vector<Placement> placements;
    placements.reserve(byLayer.size() * 2 + 2);
    for (const auto& [layer, chosen] : byLayer) {
        const auto& [part, sub] = chosen;
        const PartBoxes boxes = PlacePart(part->art.Size(), layer, part->pair, sub->X_, sub->Y_, sub->Size_);
        // The mirrored copy is drawn after the piece, as the editor adds it after.
        std::string style = StyleFor(*part, face);
        placements.push_back({&part->art, boxes.first, false, style});
        if (boxes.mirrored)
            placements.push_back({&part->art, *boxes.mirrored, true, std::move(style)});
    }
    if (options.watermark == FaceWatermark::Shown)
        PlaceWatermark(placements);
    return placements;
}

void FaceRenderer::PlaceWatermark(std::vector<Placement>& placements) const {
    if (watermark_)
        placements.push_back({&*watermark_, WatermarkRect, false, {}});
    if (badge_) {
        const tk::Vec2 size = badge_->Size();
        placements.push_back(
            {&*badge_,
             {AreaSide - BadgeMargin - size.x, AreaSide - BadgeMargin - size.y, size.x, size.y},
             false,
             {}});
    }
}

bool FaceRenderer::Render(const SaveInfo& face, const FaceRenderOptions& options,
                          eng::RenderTarget& target) const {
    if (options.size < 1 || options.size > MaxSize) {
        target.Resize(0, 0);
        return false;
    }
    target.Resize(options.size, options.size);
    target.Clear({0, 0, 0, 0});
    Draw(face, options, target.Data());
    target.MarkChanged();
    return true;
}

void FaceRenderer::Draw(const SaveInfo& face, const FaceRenderOptions& options, std::uint32_t* pixels) const {
    const int size = options.size;
    const tk::SurfacePtr surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, size, size, size * 4));
    const tk::CairoPtr cr(cairo_create(surface.get()));
    const float k = static_cast<float>(size) / AreaSide;
    for (const Placement& placement : Place(face, options)) {
        // Sizes and corners are rounded to whole pixels the way the editor's renderer rounds
        // them, so that both draw the same rasters at the same places.
        const long width = std::lround(placement.rect.width * k);
        const long height = std::lround(placement.rect.height * k);
        const long left = std::lround(placement.rect.x * k);
        const long top = std::lround(placement.rect.y * k);
        // Only the part of the picture inside the square is rasterised.
        const long x0 = std::max(left, 0L), y0 = std::max(top, 0L);
        const long x1 = std::min(left + width, static_cast<long>(size));
        const long y1 = std::min(top + height, static_cast<long>(size));
        if (width <= 0 || height <= 0 || x1 <= x0 || y1 <= y0)
            continue;
        const eng::IntRect window{static_cast<int>(x0 - left), static_cast<int>(y0 - top),
                                  static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        const auto raster = cache_.Get(*placement.art, placement.style, static_cast<int>(width),
                                       static_cast<int>(height), placement.flipX, window);
        if (!raster)
            continue;
        // Each call wraps the shared pixels in a surface of its own: cairo only reads them.
        const tk::SurfacePtr source(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(raster->pixels.data())),
            CAIRO_FORMAT_ARGB32, raster->width, raster->height, raster->width * 4));
        cairo_set_source_surface(cr.get(), source.get(), static_cast<double>(x0 + raster->x),
                                 static_cast<double>(y0 + raster->y));
        cairo_paint(cr.get());
    }
    cairo_surface_flush(surface.get());
}

eng::Texture FaceRenderer::RenderTexture(const SaveInfo& face, const FaceRenderOptions& options) const {
    eng::RenderTarget target;
    if (!Render(face, options, target))
        return {};
    return target.ToTexture();
}

std::vector<std::uint8_t> FaceRenderer::RenderPng(const SaveInfo& face, const FaceRenderOptions& options,
                                                  eng::PngOptions png) const {
    if (options.size < 1 || options.size > MaxSize)
        return {};
    // The canvas and the encoder's buffers are this thread's from one picture to the next: fresh
    // ones would be page faults and zeroing for every face.
    const auto side = static_cast<std::size_t>(options.size);
    const eng::ThreadScratch<PngCanvas, std::uint32_t>::Use canvas(side * side);
    std::fill(canvas->begin(), canvas->end(), 0u);
    Draw(face, options, canvas->data());
    png.buffers = eng::ScratchUse::Kept;
    return eng::PngCodec::EncodePremultiplied(*canvas, options.size, options.size, png);
}

std::string FaceRenderer::RenderSvg(const SaveInfo& face, const FaceRenderOptions& options) const {
    if (options.size < 1 || options.size > MaxSize)
        return {};
    const std::vector<Placement> placements = Place(face, options);
    std::string svg;
    svg.reserve(4096 * (placements.size() + 1));
    fmt::format_to(std::back_inserter(svg),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "width=\"{0}\" height=\"{0}\" viewBox=\"0 0 {1} {1}\">\n<style>",
                   options.size, AreaSide);
    std::string prefix;
    const auto prefixOf = [&prefix](std::size_t i) -> const std::string& {
        prefix = fmt::format("p{}-", i);
        return prefix;
    };
    for (std::size_t i = 0; i < placements.size(); ++i) {
        placements[i].art->AppendStyle(svg, prefixOf(i));
        AppendScopedCss(svg, placements[i].style, prefix);
    }
    svg += "</style>\n";
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        if (p.flipX) {
            svg += "<g transform=\"matrix(-1 0 0 1 ";
            AppendNumber(svg, 2 * p.rect.x + p.rect.width);
            svg += " 0)\">";
        }
        svg += "<svg x=\"";
        AppendNumber(svg, p.rect.x);
        svg += "\" y=\"";
        AppendNumber(svg, p.rect.y);
        svg += "\" width=\"";
        AppendNumber(svg, p.rect.width);
        svg += "\" height=\"";
        AppendNumber(svg, p.rect.height);
        svg += "\" viewBox=\"" + p.art->ViewBox() + "\" preserveAspectRatio=\"none\">";
        p.art->AppendShapes(svg, prefixOf(i));
        svg += "</svg>";
        if (p.flipX)
            svg += "</g>";
        svg += '\n';
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace mivo
