// The parsers of the native side's answers: the input's first line names the answer, the rest
// is its text, delivered as the native side delivers it (a named call on the scene object
// "main", where the device bridge and the ads adapter listen). The device id answer, which
// comes back as a call's result instead, is read from the same text.

#include "ads/QelUtilsAds.h"
#include "engine/Scene.h"
#include "fuzz/FuzzSupport.h"
#include "platform/AndroidUtils.h"
#include "sdk/NativeBridge.h"

namespace {

struct Bridge {
    Bridge() : main(scene.CreateObject("main")), utils(main.AddComponent<mivo::AndroidUtils>()) {
        main.AddComponent<mivo::QelUtilsAds>();
    }
    eng::Scene scene;
    eng::GameObject& main;
    mivo::AndroidUtils& utils;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    static Bridge bridge;
    const std::string_view text = mivo::fuzz::Text(data, size);
    const std::size_t newline = text.find('\n');
    const std::string_view method = text.substr(0, newline);
    const std::string_view argument = newline == std::string_view::npos ? "" : text.substr(newline + 1);
    // The screen starts once per run; every input may start it again.
    bridge.utils.isInitScreen = false;
    sdk::NativeBridge::Answer(method, argument);
    (void)mivo::ISDKUtils::PickDeviceId(argument);
    return 0;
}
