// The UI package loader: the input is a whole package folder in one text. What comes first is
// its package.json; a line "=== PATH" starts the next file, PATH relative to the folder
// ("=== components/Cell.json", "=== bg.svg"). The package is added as the app adds one (every
// component is built once to check it), then each component is created and drawn on a small
// screen, and each image item is loaded and drawn.

#include "engine/RenderTarget.h"
#include "engine/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "toolkit/CairoPainter.h"
#include "toolkit/Component.h"
#include "toolkit/Fonts.h"
#include "toolkit/Packages.h"
#include "toolkit/PictureCache.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view FileMark = "\n=== ";
// More files or deeper folders than a package needs only slow the fuzzer down.
constexpr std::size_t MaxFiles = 64;
constexpr int MaxFolderDepth = 4;
// Pictures are drawn small: the cost of large rasters is bounded by the renderer, not here.
constexpr float MaxDrawSide = 256;
// A phone screen at a tenth of its pixels: everything is drawn, at little cost.
constexpr int ScreenWidth = 108;
constexpr int ScreenHeight = 234;

// A path inside the package folder, or nothing: relative, no "..", plain characters only.
std::optional<fs::path> SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.size() > 200)
        return std::nullopt;
    const bool plain = std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.' || c == '/' || static_cast<unsigned char>(c) >= 0x80;
    });
    if (!plain || path.find("..") != std::string_view::npos ||
        std::count(path.begin(), path.end(), '/') > MaxFolderDepth)
        return std::nullopt;
    return fs::path(std::string(path));
}

void WriteFile(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Writes the package's files; the text before the first mark is package.json.
void WritePackage(const fs::path& folder, std::string_view text) {
    std::size_t mark = text.find(FileMark);
    WriteFile(folder / "package.json", text.substr(0, mark));
    for (std::size_t files = 0; mark != std::string_view::npos && files < MaxFiles; ++files) {
        const std::size_t nameStart = mark + FileMark.size();
        const std::size_t nameEnd = std::min(text.find('\n', nameStart), text.size());
        const std::size_t next = text.find(FileMark, nameEnd);
        const std::size_t bodyStart = std::min(nameEnd + 1, text.size());
        const std::size_t bodyEnd = next == std::string_view::npos ? text.size() : next;
        if (auto path = SafePath(text.substr(nameStart, nameEnd - nameStart)))
            WriteFile(folder / *path, text.substr(bodyStart, std::max(bodyEnd, bodyStart) - bodyStart));
        mark = next;
    }
}

void DrawPicture(tk::Package& package, const std::string& name) {
    const auto picture = package.ImagePicture(name);
    const auto* raster = dynamic_cast<const tk::RasterPicture*>(picture.get());
    if (raster == nullptr)
        return;
    const tk::Vec2 size = raster->Size();
    const auto side = [](float natural) {
        return static_cast<int>(std::clamp(std::isfinite(natural) ? natural : 1.0f, 1.0f, MaxDrawSide));
    };
    (void)tk::PictureCache::Shared().Raster(*raster, side(size.x), side(size.y), false, false);
}

// Draws a component on a stage of its own, as the app's renderer draws a window.
void DrawComponent(std::unique_ptr<tk::Component> component) {
    static tk::Stage stage;
    static eng::RenderTarget target(ScreenWidth, ScreenHeight);
    stage.SetScreenSize(ScreenWidth, ScreenHeight);
    tk::Element* shown = stage.Root().AddChild(std::move(component));
    tk::CairoPainter painter(target, stage.ContentScale());
    stage.Paint(painter, ~std::uint32_t{0});
    shown->Dispose();
}

} // namespace

// The font machinery reads the system's font configuration once, which can take longer than
// an input may on a busy machine: it is done before the first input, not charged to it.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    (void)tk::Fonts::Shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    static const fs::path assets = mivo::fuzz::Scratch() / "assets";
    // Packages the input refers to by name are looked for beside it, where there are none.
    eng::Resources::SetRoot(assets);
    const fs::path folder = assets / "UI" / "Fuzz";
    mivo::fuzz::EmptyFolder(folder);
    WritePackage(folder, mivo::fuzz::Text(data, size));

    tk::Packages::Clear();
    if (tk::Package* package = tk::Packages::Add("UI/Fuzz")) {
        for (const std::string& name : package->ComponentNames())
            if (auto component = tk::Packages::Create("Fuzz", name))
                DrawComponent(std::move(component));
        for (const std::string& image : package->ImageNames())
            DrawPicture(*package, image);
    }
    tk::Packages::Clear();
    tk::PictureCache::Shared().Clear();
    return 0;
}
