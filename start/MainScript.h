#pragma once

#include "engine/Scene.h"

#include <memory>
#include <string_view>
#include <vector>

namespace mivo {

class MainRoot;

/// The start-up component on the scene object "main". When it is added it prepares input, the
/// screen and the UI (through StartupHooks), attaches the idle dimmer and brings the managers
/// up; the device then delivers the screen size once as the named call "GameMain".
class MainScript final : public eng::Component {
public:
    MainScript();
    ~MainScript() override;

    /// The start-up component of the running app.
    inline static MainScript* iinst = nullptr;

    void Awake() override;
    void OnDestroy() override;
    /// Answers "GameMain" with an array of ints; "BackKey", the back key, which the top window
    /// answers (UIRoot::BackKey); and "KeyDown" with a key as KeyChord writes it ("ctrl+z"),
    /// which goes to the top window too.
    bool OnCall(std::string_view name, const eng::CallArg& arg) override;

    /// Screen width, screen height and fit height in pixels. The fit height is ignored (the app
    /// lays out as if there were no notch); the values are stored and the splash is asked for.
    void GameMain(std::vector<int> value);

    std::unique_ptr<MainRoot> Root_;
};

} // namespace mivo
