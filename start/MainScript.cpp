/*
 * Runs start-up in two steps: Awake loads the settings, calls the hooks that are set and builds
 * the root; the later GameMain call stores the screen size and sends OpenSplash. Awake has to come
 * first, since the root's Init creates the managers and the message bus.
 */
#include "start/MainScript.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "engine/Log.h"
#include "start/MainRoot.h"
#include "start/MgrCtrl.h"
#include "start/StartupHooks.h"

namespace mivo {

MainScript::MainScript() = default;

MainScript::~MainScript() {
    // The comparison keeps an older instance from clearing the pointer once a newer one has taken
    // it over.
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
    Root_->Init(Owner());
}

void MainScript::OnDestroy() {
    Root_.reset();
    if (iinst == this)
        iinst = nullptr;
}

bool MainScript::OnCall(std::string_view name, const eng::CallArg& arg) {
    if (name != "GameMain")
        return false;
    if (const auto* values = std::get_if<std::vector<int>>(&arg))
        GameMain(*values);
    else
        eng::LogError("GameMain: expected the screen width, height and fit height");
    return true;
}

void MainScript::GameMain(std::vector<int> value) {
    // Returns before the indexing below could run past the end of a short array.
    if (value.size() < 3) {
        eng::LogError("GameMain: expected the screen width, height and fit height");
        return;
    }
    // An input of 1080, 2340, 90 is therefore stored as 1080, 2340, 0.
    value[2] = 0;
    AppParam::SetScreen(value[0], value[1], value[2]);
    Msg::Send(MsgID::OpenSplash);
}

} // namespace mivo
