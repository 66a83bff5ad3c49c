#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mivo {

/// What a headless run has instead of a desktop: the addresses the app would open (a shared
/// picture's folder, a mail, the store page) and the texts it would put on the clipboard are
/// recorded, logged and written to `out` ("open URL", "clipboard TEXT"), never acted on, so
/// that a script or a test starts no program, opens no window and leaves the user's clipboard
/// alone. Installed for its lifetime; the desktop's own handlers are back afterwards.
class RecordedDesktop {
public:
    explicit RecordedDesktop(std::ostream& out);
    ~RecordedDesktop();
    RecordedDesktop(const RecordedDesktop&) = delete;
    RecordedDesktop& operator=(const RecordedDesktop&) = delete;

    /// Every side effect in order: "open URL" or "clipboard TEXT".
    const std::vector<std::string>& Effects() const { return effects_; }

private:
    void Record(std::string effect);

    std::ostream& out_;
    std::vector<std::string> effects_;
};

} // namespace mivo
