#include "app/RecordedDesktop.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/DesktopUtils.h"

namespace mivo {

RecordedDesktop::RecordedDesktop() {
    eng::Application::SetUrlOpener([this](std::string_view url) {
        effects_.push_back("open " + std::string(url));
        eng::Log("headless run: " + effects_.back() + " (not opened)");
    });
    DesktopUtils::SetClipboardWriter([this](std::string_view text) {
        effects_.push_back("clipboard " + std::string(text));
        eng::Log("headless run: " + effects_.back() + " (not copied)");
        return true;
    });
}

RecordedDesktop::~RecordedDesktop() {
    DesktopUtils::SetClipboardWriter({});
    eng::Application::SetUrlOpener({});
}

} // namespace mivo
