/*
 * Stands in for the desktop's URL and clipboard handlers while the object lives; both lead to
 * Record, which logs, prints and keeps the effect.
 */
#include "app/RecordedDesktop.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/DesktopUtils.h"

namespace mivo {

RecordedDesktop::RecordedDesktop(std::ostream& out) : out_(out) {
    eng::Application::SetUrlOpener([this](std::string_view url) {
        Record("open " + std::string(url));
        return true;
    });
    DesktopUtils::SetClipboardWriter([this](std::string_view text) {
        Record("clipboard " + std::string(text));
        return true;
    });
}

void RecordedDesktop::Record(std::string effect) {
    eng::Log("headless run, not done: " + effect);
    out_ << effect << "\n";
    // Moved last, as the log and the stream above still read it.
    effects_.push_back(std::move(effect));
}

RecordedDesktop::~RecordedDesktop() {
    // Both handlers hold `this`, so they must not outlive the object.
    DesktopUtils::SetClipboardWriter({});
    eng::Application::SetUrlOpener({});
}

} // namespace mivo
