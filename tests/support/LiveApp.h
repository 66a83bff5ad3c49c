#pragma once

#include "app/AppRuntime.h"
#include "app/ScriptRunner.h"
#include "tests/support/ScriptRun.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace mivo::test {

/// The app in this process on a stepped clock, in the folders of a ScriptRun, played by parts of
/// a script in turn so that a test can act and look between them (send bus messages, read the
/// store, find what is shown).
///
///   ScriptRun run;
///   LiveApp app(run);
///   ASSERT_EQ(app.Play("ads instant\nwait-window MainWnd 10000\n"), 0) << app.Err();
///   Msg::Send(MsgID::OpenExitWnd);
///   ASSERT_EQ(app.Play("wait-window ExitWnd 2000\n"), 0) << app.Err();
class LiveApp final : public ScriptHost {
public:
    explicit LiveApp(const ScriptRun& folders);
    ~LiveApp() override;

    AppRuntime& Runtime() override { return *runtime_; }
    void Frame(std::chrono::milliseconds step) override { runtime_->Step(step); }
    eng::Texture Shot() override;

    /// Plays a part of a script; its exit status, the reasons on Err().
    int Play(std::string_view text);
    std::string Err() const { return err_.str(); }

    /// The first element shown on the stage, windows and notices alike, whose text is `text`.
    const tk::Element* ShownText(const std::string& text) const;
    /// Runs frames of 16 ms until `done` holds, at most `limit` of them; whether it came to hold.
    bool FramesUntil(const std::function<bool()>& done, int limit);

private:
    std::unique_ptr<AppRuntime> runtime_;
    std::filesystem::path shots_;
    std::ostringstream err_;
    int parts_ = 0;
};

} // namespace mivo::test
