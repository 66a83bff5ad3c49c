#include "app/AppRuntime.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "data/MutilLge.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "platform/AnalyseUtils.h"
#include "platform/DownloadJson.h"
#include "platform/LogCollect.h"
#include "platform/SDKUtils.h"
#include "sdk/AdOverlayStage.h"
#include "sdk/AdServices.h"
#include "sdk/DemoAdNetwork.h"
#include "sdk/GameServices.h"
#include "sdk/UsageAnalytics.h"
#include "start/MainScript.h"
#include "start/StartupHooks.h"
#include "toolkit/Component.h"
#include "toolkit/Packages.h"
#include "toolkit/PictureCache.h"
#include "ui/AutoBrightness.h"
#include "ui/IUI.h"
#include "ui/UIRoot.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mivo {

namespace {

// Everything a previous run in this process left in the app's static state goes, so that a
// second run (tests run scripts one after another) starts as a fresh process would.
void ForgetPreviousRun() {
    PlayerPrefsMgr::ResetCache();
    LgeMgr::Reset();
    MutilLge::Reset();
    AppParam::Clear();
    eng::Display::Reset();
    sdk::DemoAdNetworkCore::ResetMode();
    sdk::AdServices::Uninstall();
    sdk::UsageAnalytics::Install(nullptr);
    sdk::GameServices::Install(nullptr);
    StartupHooks::Clear();
}

// Rasters are large and come and go with every screen. With glibc's adaptive threshold, a freed
// raster raises the size from which memory is mapped on its own, so the next ones come from the
// heap and leave holes there that keep the resident size up; a fixed threshold hands every
// large block back to the system when it is freed.
void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    constexpr int LargeBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
#endif
}

// What the renderer may keep of rasters: about four screens' worth, enough for the screen in
// front and the one it was opened from, whatever the screen's size.
std::size_t RasterBudget(int width, int height) {
    constexpr std::size_t Screens = 4;
    constexpr std::size_t Least = 24u << 20, Most = 96u << 20;
    const std::size_t screen = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return std::clamp(Screens * screen, Least, Most);
}

} // namespace

AppRuntime::AppRuntime(AppConfig config, std::unique_ptr<eng::Clock> clock) : config_(std::move(config)) {
    ForgetPreviousRun();
    ReturnLargeBlocksWhenFreed();

    eng::Settings::Clear();
    eng::Settings::LoadDefault();
    if (!config_.settingsFile.empty())
        eng::Settings::Load(config_.settingsFile);

    eng::Application::SetDataPath(config_.dataDir.empty() ? eng::Application::DefaultDataPath()
                                                          : config_.dataDir);
    eng::Application::SetAlbumPath(config_.albumDir.empty() ? eng::Application::DefaultAlbumPath()
                                                            : config_.albumDir);
    eng::LogStream::SetFile(eng::Application::DataPath() / "mivo.log");
    eng::Log(fmt::format("{} {}: data folder {}, album {}, assets {}", eng::Application::ProductName(),
                         eng::Application::Version(), eng::Application::DataPath().string(),
                         eng::Application::AlbumPath().string(), eng::Resources::Root().string()));

    store_ = std::make_unique<eng::KeyValueStore>(eng::Application::DataPath() / "prefs.sqlite3");
    eng::KeyValueStore::SetCurrent(store_.get());

    eng::Application::SetSystemLanguage(config_.language);

    eng::Audio::Open(config_.audio);
    if (config_.audio == eng::AudioOutput::Silent)
        eng::Log("Audio: headless run; sounds are recorded, not heard");

    if (!config_.ads.empty() && !sdk::DemoAdNetwork::SetMode(config_.ads))
        eng::LogError(
            fmt::format("unknown ad network behaviour \"{}\" (demo, instant or none)", config_.ads));
    // The demo network's ads are drawn above every window of this stage.
    sdk::DemoAdNetwork::SetOverlayFactory([] { return std::make_unique<sdk::AdOverlayStage>(); });

    stage_ = std::make_unique<tk::Stage>();
    cameras_ = std::make_unique<tk::UICameras>();
    SetScreenSize(config_.width, config_.height);
    renderer_ = std::make_unique<tk::StageRenderer>(*stage_);

    if (auto* manual = dynamic_cast<eng::ManualClock*>(clock.get()))
        manualClock_ = manual;
    player_ = std::make_unique<eng::Player>(std::move(clock));
    stage_->Attach(*player_);
    renderStep_ = eng::Camera::InstallRenderStep(*player_);
    keyStep_ = player_->AddStep(eng::FramePhase::Input, [this] {
        if (std::exchange(backKeyPending_, false))
            player_->GetScene().SendCall("main", "BackKey");
        if (std::exchange(helpKeyPending_, false))
            Msg::Send(MsgID::OpenHelpWnd);
        for (const KeyChord& chord : std::exchange(keysPending_, {}))
            player_->GetScene().SendCall("main", "KeyDown", chord.ToString());
    });
    faceFileStep_ = player_->AddStep(eng::FramePhase::Input, [this] { SendFaceFiles(); });
    if (!config_.faceFile.empty())
        OpenFaceFile(config_.faceFile);

    InstallHooks();
    InstallTextLocaliser();
}

AppRuntime::~AppRuntime() {
    // The scene goes first: its components flush the store and dispose their windows while
    // the store and the stage still exist.
    player_.reset();
    PlayerPrefsMgr::ResetCache();
    StartupHooks::Clear();
    sdk::AdServices::Uninstall();
    sdk::UsageAnalytics::Install(nullptr);
    sdk::GameServices::Install(nullptr);
    renderer_.reset();
    cameras_.reset();
    stage_.reset();
    if (eng::KeyValueStore::Current() == store_.get())
        eng::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
    eng::Audio::Close();
    eng::LogStream::SetFile({});
}

void AppRuntime::InstallHooks() {
    StartupHooks::MultiTouch = [this](bool enabled) {
        if (onMultiTouch)
            onMultiTouch(enabled);
    };
    StartupHooks::NeverSleep = [this] {
        if (onNeverSleep)
            onNeverSleep();
    };
    StartupHooks::ContentScale = [this](int designWidth, int designHeight) {
        // The stage scales its fixed design size to match the width or the height, whichever
        // fits; a start-up asking for another design size would lay out wrongly.
        if (designWidth != static_cast<int>(tk::Stage::DesignWidth) ||
            designHeight != static_cast<int>(tk::Stage::DesignHeight))
            eng::LogWarning(fmt::format("the UI is designed at {}x{}, not {}x{}", tk::Stage::DesignWidth,
                                        tk::Stage::DesignHeight, designWidth, designHeight));
        stage_->SetScreenSize(eng::Display::Width(), eng::Display::Height());
    };
    StartupHooks::AddAutoBrightness = [](eng::GameObject& main) { main.GetAddComponent<AutoBrightness>(); };
    StartupHooks::DefaultFont = [this](std::string_view font) { stage_->SetDefaultFont(std::string(font)); };
}

void AppRuntime::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1)
        return;
    config_.width = width;
    config_.height = height;
    eng::Display::SetSize(width, height);
    stage_->SetScreenSize(width, height);
    cameras_->SetScreenSize(width, height);
    cameras_->ui.Invalidate();
    tk::PictureCache::Shared().SetBudget(RasterBudget(width, height));
}

bool AppRuntime::Start() {
    if (started_)
        return true;
    started_ = true;
    if (!config_.component.empty())
        return ShowComponent();
    eng::GameObject& main = player_->GetScene().CreateObject("main");
    // Error reporting comes first, so that errors of the start-up itself are reported, and
    // with it the component that carries the web requests of the whole run.
    main.GetAddComponent<DownloadJson>();
    main.AddComponent<LogCollect>();
    main.AddComponent<MainScript>();
    SDKUtils::Kind = BridgeKind::Desktop;
    main.AddComponent<SDKUtils>();
    main.AddComponent<AnalyseUtils>();
    return true;
}

bool AppRuntime::ShowComponent() {
    const auto slash = config_.component.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == config_.component.size()) {
        eng::LogError(
            fmt::format("\"{}\" does not name a component as Package/Component", config_.component));
        return false;
    }
    const std::string package = config_.component.substr(0, slash);
    const std::string name = config_.component.substr(slash + 1);
    std::unique_ptr<tk::Component> created = tk::Packages::Create(package, name);
    if (!created) {
        eng::LogError(fmt::format("no component \"{}\" in the UI package \"{}\"", name, package));
        return false;
    }
    // Centred, as a dialog or a list cell would be seen on its own.
    const tk::Vec2 free = stage_->Size() - created->Size();
    created->SetPosition({std::max(free.x, 0.0f) / 2, std::max(free.y, 0.0f) / 2});
    shown_ = tk::Ref<tk::Component>(created.get());
    stage_->Root().AddChild(std::move(created));
    return true;
}

void AppRuntime::RunFrame() {
    player_->RunFrame();
}

void AppRuntime::Step(std::chrono::nanoseconds step) {
    if (manualClock_)
        manualClock_->Advance(step);
    player_->RunFrame();
}

bool AppRuntime::QuitRequested() const {
    return player_->QuitRequested() || eng::Application::IsQuitting();
}

void AppRuntime::BackKey() {
    backKeyPending_ = true;
    // A key is the user at the screen, as a touch is.
    stage_->NoteInput();
}

void AppRuntime::HelpKey() {
    helpKeyPending_ = true;
    stage_->NoteInput();
}

void AppRuntime::Key(const KeyChord& chord) {
    if (chord.IsBack())
        return BackKey();
    if (chord.Is("f1"))
        return HelpKey();
    keysPending_.push_back(chord);
    stage_->NoteInput();
}

void AppRuntime::OpenFaceFile(std::filesystem::path file) {
    faceFiles_.push_back(std::move(file));
}

void AppRuntime::SendFaceFiles() {
    if (faceFiles_.empty())
        return;
    if (!mainWindowShown_) {
        const tk::Component* top = TopWindow();
        mainWindowShown_ = top != nullptr && top->Name() == "MainWnd";
        if (!mainWindowShown_)
            return;
    }
    for (const std::filesystem::path& file : std::exchange(faceFiles_, {}))
        Msg::Send(MsgID::OpenFaceFile, file.string());
}

tk::Component* AppRuntime::TopWindow() const {
    if (!config_.component.empty())
        return shown_.Get();
    if (UIRoot::inst == nullptr)
        return nullptr;
    IUI* top = UIRoot::inst->TopWindow();
    return top != nullptr ? top->Wnd_() : nullptr;
}

tk::Component* AppRuntime::FindWindow(std::string_view name) const {
    if (tk::Component* top = TopWindow(); top != nullptr && top->Name() == name)
        return top;
    if (UIRoot::inst == nullptr || !config_.component.empty())
        return nullptr;
    const auto& open = UIRoot::inst->Data_;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (tk::Component* wnd = (*it)->IsShow_() ? (*it)->Wnd_() : nullptr;
            wnd != nullptr && wnd->Name() == name)
            return wnd;
    return nullptr;
}

} // namespace mivo
