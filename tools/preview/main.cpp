// mivo-preview PKG COMPONENT OUT.png [--size WxH]: renders one component of a UI package on a
// neutral background through the same stage, cameras and renderer as the app, and writes
// what the UI camera drew as PNG.

#include "engine/Camera.h"
#include "engine/Connection.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "engine/Resources.h"
#include "toolkit/Component.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Size {
    int width = 1080;
    int height = 2340;
};

// Accepts exactly two whole numbers around the first 'x' and writes to `size` only on success.
// "1080x2340" splits at index 4: characters 0 to 3 give 1080 and characters 5 to 8 give 2340.
bool ParseSize(const std::string& text, Size& size) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    Size parsed;
    const char* end = text.data() + text.size();
    auto w = std::from_chars(text.data(), text.data() + x, parsed.width);
    auto h = std::from_chars(text.data() + x + 1, end, parsed.height);
    // from_chars stops at the first character it cannot use, so each pointer must also reach the
    // end of its part; this rejects "1080 x2340" and "100x200x3". An empty part or a number too
    // large for int sets ec.
    if (w.ec != std::errc() || w.ptr != text.data() + x || h.ec != std::errc() || h.ptr != end)
        return false;
    if (parsed.width <= 0 || parsed.height <= 0 || parsed.width > 8192 || parsed.height > 8192)
        return false;
    size = parsed;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders one component of a UI package to a PNG file"};
    std::string package, component, out, sizeText = "1080x2340", assets;
    app.add_option("package", package, "package name, as in assets/UI/<package>")->required();
    app.add_option("component", component, "component name")->required();
    app.add_option("out", out, "PNG file to write")->required();
    app.add_option("--size", sizeText, "screen size in pixels, WxH (default 1080x2340)");
    app.add_option(
        "--assets", assets,
        "assets folder (default: share/mivo beside the program, MIVO_ASSETS, or the source tree's)");
    CLI11_PARSE(app, argc, argv);

    Size size;
    if (!ParseSize(sizeText, size)) {
        std::fprintf(stderr, "mivo-preview: --size must be WxH in pixels, each 1 to 8192 (got \"%s\")\n",
                     sizeText.c_str());
        return 2;
    }
    if (!assets.empty())
        eng::Resources::SetRoot(assets);

    eng::Player player(std::make_unique<eng::ManualClock>());
    tk::Stage stage;
    stage.SetScreenSize(size.width, size.height);
    stage.Attach(player);
    tk::UICameras cameras;
    cameras.SetScreenSize(size.width, size.height);
    cameras.ui.SetBackgroundColor({0.82f, 0.82f, 0.82f, 1});
    // Only the screen is written; the capture camera would draw for nothing.
    cameras.capture.SetEnabled(false);
    tk::StageRenderer renderer(stage);
    const eng::Connection renderStep = eng::Camera::InstallRenderStep(player);

    std::unique_ptr<tk::Component> created = tk::Packages::Create(package, component);
    if (!created) {
        std::fprintf(stderr, "mivo-preview: no component \"%s\" in package \"%s\" under %s\n",
                     component.c_str(), package.c_str(), eng::Resources::Root().c_str());
        return 1;
    }
    // Centred, so that small components (a list cell, a dialog) sit in the middle of the screen.
    const tk::Vec2 free = stage.Size() - created->Size();
    created->SetPosition({std::max(free.x, 0.0f) / 2, std::max(free.y, 0.0f) / 2});
    stage.Root().AddChild(std::move(created));

    player.StepFrames(std::chrono::milliseconds(16), 1);

    const eng::Texture shot = eng::RenderTarget::Screen().ToTexture();
    if (!eng::PngCodec::WriteFile(out, shot, eng::PngOptions::Small())) {
        std::fprintf(stderr, "mivo-preview: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %s/%s at %dx%d\n", out.c_str(), package.c_str(), component.c_str(), size.width,
                size.height);
    return 0;
}
