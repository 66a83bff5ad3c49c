#pragma once

#include "platform/NullUtils.h"
#include "platform/SDKUtils.h"
#include "tests/support/ScopedOverride.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "ui/UIBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace mivo::test {

/// A device bridge that remembers the mails and store visits it was asked for.
class RecordingDevice : public NullUtils {
public:
    struct Mail {
        std::string email, title, content, error;
    };
    void SendEmail(const std::string& email, const std::string& title, const std::string& content,
                   const std::string& error) override {
        mails.push_back({email, title, content, error});
    }
    void JumpAppStore() override { ++storeVisits; }

    std::vector<Mail> mails;
    int storeVisits = 0;
};

/// Windows built from the shipped packages and locale files, with the window framework of
/// WindowTest and a recording device bridge.
class ShippedWindowTest : public WindowTest {
protected:
    ShippedWindowTest() {
        tk::Packages::Clear();
        device = &engine.GetScene().CreateObject("main").AddComponent<RecordingDevice>();
        SDKUtils::inst = device;
    }

    /// A descendant of the window's component by path, or null.
    static tk::Element* At(const UIBase& wnd, std::string_view path) {
        return wnd.Wnd_() != nullptr ? wnd.Wnd_()->GetChildByPath(path) : nullptr;
    }
    /// The text a descendant shows ("<missing>" when there is none).
    static std::string TextAt(const UIBase& wnd, std::string_view path) {
        const tk::Element* element = At(wnd, path);
        return element != nullptr ? element->ShownText() : "<missing " + std::string(path) + ">";
    }
    /// Taps a descendant of the window and runs `frames` more frames.
    void TapAt(const UIBase& wnd, std::string_view path, int frames = 2) {
        const tk::Element* element = At(wnd, path);
        ASSERT_NE(element, nullptr) << path;
        touch.Tap(*element);
        Frames(frames);
    }
    /// Opens through the window's message and waits for the open animation.
    void Opened(const UIBase* wnd) {
        Frames(30);
        ASSERT_NE(wnd, nullptr);
        ASSERT_TRUE(wnd->IsShow_());
    }

    ResourceRoot shipped{MIVO_TEST_ASSETS};
    RecordingDevice* device = nullptr;
    const ScopedOverride<ISDKUtils*> sdkUtils{SDKUtils::inst};
};

} // namespace mivo::test
