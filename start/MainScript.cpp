/*
 * Brings the app up in two stages. Awake runs the installed hooks and builds the managers through
 * MainRoot; a later GameMain call stores the screen size and sends OpenSplash, which a manager
 * built in Awake answers. OnCall also routes key calls to UIRoot.
 */
#include "start/MainScript.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "engine/Log.h"
#include "start/MainRoot.h"
#include "start/MgrCtrl.h"
#include "start/StartupHooks.h"
#include "ui/KeyChord.h"
#include "ui/UIRoot.h"

namespace mivo {

MainScript::MainScript() = default;

MainScript::~MainScript() {
    // A newer instance may have taken over the pointer, so it is cleared only while it still names
    // this one.
    if (iinst == this)
        iinst = nullptr;
}

void MainScript::Awake() {
    iinst = this;
    AppParam::LoadSettings();
    if (StartupHooks::MultiTouch)
        StartupHooks::MultiTouch(true);
    if (StartupHooks::NeverSleep)
        StartupHooks::NeverSleep();
    if (StartupHooks::ContentScale)
        StartupHooks::ContentScale(AppParam::DesignWidth, AppParam::DesignHeight);
    if (StartupHooks::AddAutoBrightness)
        StartupHooks::AddAutoBrightness(Owner());
    Root_ = std::make_unique<MainRoot>();
    if (StartupHooks::DefaultFont)
        StartupHooks::DefaultFont("DOSIS-SEMIBOLD");
    // Builds the managers, so the settings and the hooks above, default font included, are already
    // in place for them.
    Root_->Init(Owner());
}

void MainScript::OnDestroy() {
    // The managers go first, while iinst still points here.
    Root_.reset();
    if (iinst == this)
        iinst = nullptr;
}

bool MainScript::OnCall(std::string_view name, const eng::CallArg& arg) {
    if (name == "BackKey") {
        if (UIRoot::inst != nullptr)
            UIRoot::inst->BackKey();
        // Counts as answered even when no UIRoot exists.
        return true;
    }
    if (name == "KeyDown") {
        const auto* text = std::get_if<std::string>(&arg);
        const std::optional<KeyChord> chord = text != nullptr ? KeyChord::Parse(*text) : std::nullopt;
        if (!chord)
            eng::LogWarning("KeyDown: not a key: " + (text != nullptr ? *text : std::string()));
        else if (chord->IsBack())
            return OnCall("BackKey", {});
        else if (UIRoot::inst != nullptr)
            UIRoot::inst->KeyDown(*chord);
        return true;
    }
    if (name != "GameMain")
        return false;
    if (const auto* values = std::get_if<std::vector<int>>(&arg))
        GameMain(*values);
    else
        eng::LogError("GameMain: expected the screen width, height and fit height");
    return true;
}

void MainScript::GameMain(std::vector<int> value) {
    if (value.size() < 3) {
        eng::LogError("GameMain: expected the screen width, height and fit height");
        return;
    }
    // For example, {1080, 2340, 90} is stored as 1080, 2340 and 0.
    value[2] = 0;
    AppParam::SetScreen(value[0], value[1], value[2]);
    Msg::Send(MsgID::OpenSplash);
}

} // namespace mivo
