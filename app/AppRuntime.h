#pragma once

#include "engine/Audio.h"
#include "engine/Connection.h"
#include "engine/KeyValueStore.h"
#include "engine/Player.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "ui/KeyChord.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// What the app runs with, as the command line or a script chose it.
struct AppConfig {
    /// Screen size in pixels (the window's drawable size, or the headless screen).
    int width = 1080;
    int height = 2340;
    /// The data folder; empty for the default one ($XDG_DATA_HOME/mivo).
    std::filesystem::path dataDir;
    /// The album folder; empty for the default one (Mivo/ in the Pictures folder).
    std::filesystem::path albumDir;
    /// A settings file laid over assets/settings.json; empty for none.
    std::filesystem::path settingsFile;
    /// Ad network behaviour: "demo", "instant" or "none"; empty leaves it to the settings.
    std::string ads;
    /// The system language key; empty for the system's own.
    std::string language;
    /// Where sounds go: the sound device, or recorded silently (headless runs).
    eng::AudioOutput audio = eng::AudioOutput::Automatic;
    /// "Package/Component": show that one component instead of starting the app.
    std::string component;
    /// A face file to open in the editor once the app has started; empty for none.
    std::filesystem::path faceFile;
};

/// The app wired together: the frame loop, the UI stage with its two cameras and renderer, the
/// persistent store, the log file, settings, sound, ads and the device bridge, and the scene
/// object "main" with the start-up component. The window shell and the headless runner each
/// own one and drive its frames.
class AppRuntime {
public:
    /// Sets up everything but the scene; `clock` is the frame clock (a real one for the window,
    /// a ManualClock for scripts and tests).
    AppRuntime(AppConfig config, std::unique_ptr<eng::Clock> clock);
    ~AppRuntime();
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    /// Changes the screen size in pixels: the stage's content scale, the cameras' targets and
    /// the display the device bridge reports. Sizes below 1 are ignored.
    void SetScreenSize(int width, int height);
    /// Creates the scene object "main" with the start-up component and the device bridge (or
    /// the one component of AppConfig::component). False (logged) when that component does not
    /// exist. Later calls do nothing.
    bool Start();
    bool Started() const { return started_; }

    /// Runs one frame at the clock's time.
    void RunFrame();
    /// With a ManualClock: moves it on by `step` and runs one frame.
    void Step(std::chrono::nanoseconds step);
    /// True once the app asked to quit.
    bool QuitRequested() const;

    /// The back key (Escape on the desktop): delivered in the next frame's input phase as the
    /// named call "BackKey" to the components of "main".
    void BackKey();
    /// Opens a face file in the editor (a file given on the command line or dropped on the
    /// window): in the next frame's input phase once the start flow has shown the main window,
    /// so that the editor opens over it and not under the splash.
    void OpenFaceFile(std::filesystem::path file);
    /// The help key (F1 on the desktop): asks for the help window in the next frame's input
    /// phase (OpenHelpWnd).
    void HelpKey();
    /// A key with its modifiers: the back key and the help key as above; any other is delivered
    /// in the next frame's input phase as the named call "KeyDown" with the chord's text
    /// ("ctrl+z") to the components of "main".
    void Key(const KeyChord& chord);

    /// The component of the window drawn on top, or null when none is shown. With a single
    /// component shown (AppConfig::component) that component.
    tk::Component* TopWindow() const;
    /// The component of the shown window whose component is called `name` (the top one first),
    /// or null.
    tk::Component* FindWindow(std::string_view name) const;

    eng::Player& Player() { return *player_; }
    tk::Stage& Stage() { return *stage_; }
    tk::UICameras& Cameras() { return *cameras_; }
    tk::StageRenderer& Renderer() { return *renderer_; }
    eng::KeyValueStore& Store() { return *store_; }
    /// The ManualClock the runtime was made with, or null for another clock.
    eng::ManualClock* SteppedClock() const { return manualClock_; }
    const AppConfig& Config() const { return config_; }

    /// Called when the start-up component switches multi-touch on or off.
    std::function<void(bool enabled)> onMultiTouch;
    /// Called when the start-up component asks the screen never to dim.
    std::function<void()> onNeverSleep;

private:
    void InstallHooks();
    void SendFaceFiles();
    bool ShowComponent();

    AppConfig config_;
    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<tk::Stage> stage_;
    std::unique_ptr<tk::UICameras> cameras_;
    std::unique_ptr<tk::StageRenderer> renderer_;
    eng::ManualClock* manualClock_ = nullptr;
    // Destroyed first: the scene's components reach the stage and the store on their way out.
    std::unique_ptr<eng::Player> player_;
    // The player's own steps: the cameras' rendering, the keys, and the face files to open.
    eng::Connection renderStep_;
    eng::Connection keyStep_;
    eng::Connection faceFileStep_;
    bool started_ = false;
    bool backKeyPending_ = false;
    std::vector<std::filesystem::path> faceFiles_;
    bool mainWindowShown_ = false;
    bool helpKeyPending_ = false;
    std::vector<KeyChord> keysPending_;
    tk::Ref<tk::Component> shown_;
};

} // namespace mivo
