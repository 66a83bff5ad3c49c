#include "app/DesktopShell.h"

#include "app/HeadlessRunner.h"
#include "app/WindowIcon.h"
#include "app/WindowPlacement.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderTarget.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <vector>

namespace mivo {

namespace {

// The window fits on the screen with some room for the desktop's panels and title bar.
std::pair<int, int> FitOnScreen(int width, int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return {width, height};
    const double room = 0.92;
    const double fit = std::min({1.0, usable.w * room / width, usable.h * room / height});
    return {std::max(1, static_cast<int>(width * fit)), std::max(1, static_cast<int>(height * fit))};
}

std::vector<WindowRect> UsableDisplayAreas() {
    std::vector<WindowRect> areas;
    for (int i = 0, count = SDL_GetNumVideoDisplays(); i < count; ++i) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && usable.w > 0 && usable.h > 0)
            areas.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    return areas;
}

} // namespace

int DesktopShell::Run(const CommandLine& options, std::ostream& out, std::ostream& err) {
    // The console is for what needs attention; everything else is in mivo.log.
    eng::LogStream::SetConsole(eng::ConsoleLog::WarningsAndErrors);
    std::optional<ParsedScript> script;
    if (!options.script.empty()) {
        script = LoadScriptFile(options.script, err);
        if (!script)
            return ExitUsage;
    }
    DesktopShell shell;
    if (!shell.Open(options, err))
        return ExitFailed;
    if (!script)
        return shell.RunInteractive();

    eng::Random::InitState(1);
    ScriptRunOptions runOptions;
    runOptions.scriptName = options.script.filename().string();
    runOptions.shotsDir = options.shotsDir;
    ScriptRunner runner(shell, runOptions, out, err);
    const int status = runner.Run(script->commands);
    if (status == ScriptPassed)
        out << fmt::format("{}: passed ({} ms of app time)\n", runOptions.scriptName, runner.ElapsedMs());
    return status;
}

DesktopShell::~DesktopShell() {
    if (runtime_ && place_)
        SaveWindowPlace(runtime_->Store(), *place_);
    // The app goes first: its components still reach the stage and the store on their way out.
    runtime_.reset();
    input_.reset();
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: quitting it unloads the helper
    // libraries it loaded, and what they keep would then count as leaked in sanitized builds.
}

bool DesktopShell::Open(const CommandLine& options, std::ostream& err) {
    // Mouse and touch stay apart: the mouse is one finger, a touch screen's fingers are fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Mivo");
    // Docks match the window to its launcher entry by the window's class (X11) or app id
    // (Wayland), so both carry the entry's id; a value the user set stays.
    ::setenv("SDL_VIDEO_X11_WMCLASS", MIVO_APP_ID, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", MIVO_APP_ID, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        err << fmt::format("mivo: cannot open a window: {}\n"
                           "Without a display, play a script instead: mivo --headless --script FILE\n",
                           SDL_GetError());
        return false;
    }

    auto [width, height] = options.size.value_or(std::pair{DefaultWindowWidth, DefaultWindowHeight});
    if (!options.size)
        std::tie(width, height) = FitOnScreen(width, height);
    // Hidden until it stands where the last run left it.
    window_ = SDL_CreateWindow("Mivo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) {
        err << fmt::format("mivo: cannot open a window: {}\n", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        err << fmt::format("mivo: cannot draw into the window: {}\n", SDL_GetError());
        return false;
    }

    int pixelWidth = width, pixelHeight = height;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);

    AppConfig config;
    config.width = pixelWidth;
    config.height = pixelHeight;
    config.dataDir = options.dataDir;
    config.albumDir = options.albumDir;
    config.settingsFile = options.settingsFile;
    config.ads = options.ads;
    config.component = options.component;
    config.faceFile = options.faceFile;
    config.audio = eng::AudioOutput::Automatic;
    std::unique_ptr<eng::Clock> clock;
    if (!options.script.empty())
        clock = std::make_unique<eng::ManualClock>();
    else
        clock = std::make_unique<eng::SteadyClock>();
    runtime_ = std::make_unique<AppRuntime>(std::move(config), std::move(clock));

    input_ = std::make_unique<WindowInput>(runtime_->Stage());
    input_->onKey = [this](const KeyChord& chord) { runtime_->Key(chord); };
    runtime_->onMultiTouch = [this](bool enabled) { input_->SetMultiTouch(enabled); };
    runtime_->onNeverSleep = [] { SDL_DisableScreenSaver(); };
    SetAppIcon(window_);
    RestorePlace(options);
    SDL_ShowWindow(window_);
    FollowDrawableSize();
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    eng::Log(fmt::format("window {}x{}, drawn at {}x{} pixels ({})", width, height, pixelWidth, pixelHeight,
                         SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?"));
    return true;
}

void DesktopShell::RestorePlace(const CommandLine& options) {
    std::optional<WindowRect> saved = LoadWindowPlace(runtime_->Store());
    if (saved) {
        // A size asked for on the command line beats the remembered one.
        if (options.size)
            std::tie(saved->width, saved->height) = *options.size;
        const WindowRect place = FitWindowPlace(*saved, UsableDisplayAreas());
        SDL_SetWindowSize(window_, place.width, place.height);
        SDL_SetWindowPosition(window_, place.x, place.y);
    }
    NotePlace();
}

void DesktopShell::NotePlace() {
    // A maximised, minimised or full-screen window says nothing about where it should reopen.
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN))
        return;
    WindowRect place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    if (place.width < 1 || place.height < 1)
        return;
    place_ = place;
}

int DesktopShell::RunInteractive() {
    if (!runtime_->Start())
        return ExitFailed;
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (!closed_) {
        PumpEvents();
        if (closed_)
            break;
        runtime_->RunFrame();
        if (runtime_->QuitRequested())
            break;
        if (!minimised_)
            Present();

        // A minimised window has nothing to show, so it idles like the low-power rate.
        auto interval = eng::Player::TargetFrameInterval();
        if (minimised_)
            interval = std::max<std::chrono::nanoseconds>(interval, std::chrono::milliseconds(100));
        next += interval;
        // A frame that ran late moves the schedule instead of making the next ones rush.
        if (next < Clock::now())
            next = Clock::now();
        while (!closed_) {
            const auto now = Clock::now();
            if (now >= next)
                break;
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<long long>(1, wait.count()))) != 0)
                HandleEvent(event);
        }
    }
    return ExitOk;
}

void DesktopShell::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        HandleEvent(event);
}

void DesktopShell::HandleEvent(const SDL_Event& event) {
    eng::Player& player = runtime_->Player();
    switch (event.type) {
    case SDL_DROPFILE: {
        // The file's name is the event's to free; a dropped face file opens in the editor.
        const std::unique_ptr<char, decltype(&SDL_free)> file(event.drop.file, &SDL_free);
        if (file != nullptr)
            runtime_->OpenFaceFile(file.get());
        break;
    }
    case SDL_QUIT:
        closed_ = true;
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The texture's content (or the texture) is gone; upload the screen again.
        if (event.type == SDL_RENDER_DEVICE_RESET && texture_) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
            textureWidth_ = textureHeight_ = 0;
        }
        uploadedRevision_ = 0;
        dimRevision_ = ~0u;
        exposed_ = true;
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            player.SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger held when the focus goes would never be lifted otherwise.
            input_->ReleaseAll();
            player.SetFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            player.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimised_) {
                minimised_ = false;
                player.SetPaused(false);
            }
            exposed_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            FollowDrawableSize();
            NotePlace();
            break;
        case SDL_WINDOWEVENT_MOVED:
            NotePlace();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            exposed_ = true;
            break;
        default:
            break;
        }
        return;
    default:
        break;
    }
    // A script plays alone: the user's fingers would change what it checks.
    if (!runtime_->SteppedClock())
        input_->Handle(event);
}

void DesktopShell::FollowDrawableSize() {
    int pixelWidth = 0, pixelHeight = 0, width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    SDL_GetWindowSize(window_, &width, &height);
    if (pixelWidth <= 0 || pixelHeight <= 0 || width <= 0)
        return;
    input_->SetScale(static_cast<float>(pixelWidth) / static_cast<float>(width), pixelWidth, pixelHeight);
    const AppConfig& config = runtime_->Config();
    if (config.width != pixelWidth || config.height != pixelHeight)
        runtime_->SetScreenSize(pixelWidth, pixelHeight);
    exposed_ = true;
}

bool DesktopShell::EnsureTexture(int width, int height) {
    if (texture_ && textureWidth_ == width && textureHeight_ == height)
        return false;
    if (texture_)
        SDL_DestroyTexture(texture_);
    // The screen's words are premultiplied ARGB in native byte order; the UI camera clears to
    // an opaque colour, so they are straight colours as well.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth_ = texture_ ? width : 0;
    textureHeight_ = texture_ ? height : 0;
    if (!texture_) {
        eng::LogError(
            fmt::format("cannot make a {}x{} texture for the window: {}", width, height, SDL_GetError()));
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    dimRevision_ = ~0u;
    return true;
}

void DesktopShell::Present(bool force) {
    const eng::RenderTarget& screen = eng::RenderTarget::Screen();
    if (screen.Empty())
        return;
    bool changed = force || exposed_;
    if (EnsureTexture(screen.Width(), screen.Height()))
        uploadedRevision_ = 0;
    if (!texture_)
        return;
    if (screen.Revision() != uploadedRevision_) {
        SDL_UpdateTexture(texture_, nullptr, screen.Data(), screen.Stride());
        uploadedRevision_ = screen.Revision();
        changed = true;
    }
    if (eng::Display::Revision() != dimRevision_) {
        dimRevision_ = eng::Display::Revision();
        const auto level =
            static_cast<Uint8>(std::lround(std::clamp(eng::Display::DimFactor(), 0.0f, 1.0f) * 255));
        SDL_SetTextureColorMod(texture_, level, level, level);
        changed = true;
    }
    if (!changed)
        return;
    exposed_ = false;
    Draw();
    SDL_RenderPresent(renderer_);
}

void DesktopShell::Draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_)
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void DesktopShell::Frame(std::chrono::milliseconds step) {
    PumpEvents();
    runtime_->Step(step);
    Present();
}

eng::Texture DesktopShell::Shot() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width <= 0 || height <= 0)
        return {};
    // What a present leaves in the back buffer is undefined, so the picture is drawn again.
    Present();
    Draw();
    eng::Texture shot(width, height);
    std::vector<eng::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
    SDL_RenderPresent(renderer_);
    if (read != 0) {
        eng::LogError(fmt::format("cannot read the window's picture: {}", SDL_GetError()));
        return {};
    }
    for (eng::Color32& pixel : pixels)
        pixel.a = 255;
    shot.SetPixels(pixels);
    return shot;
}

void DesktopShell::SetScreenSize(int width, int height) {
    int pixelWidth = 0, pixelHeight = 0, pointWidth = 0, pointHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    SDL_GetWindowSize(window_, &pointWidth, &pointHeight);
    const double scale = pointWidth > 0 ? static_cast<double>(pixelWidth) / pointWidth : 1.0;
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(width / scale))),
                      std::max(1, static_cast<int>(std::lround(height / scale))));
    FollowDrawableSize();
}

} // namespace mivo
