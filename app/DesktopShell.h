#pragma once

#include "app/AppRuntime.h"
#include "app/CommandLine.h"
#include "app/ScriptRunner.h"
#include "app/WindowInput.h"
#include "app/WindowPlacement.h"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

namespace mivo {

/// The desktop window: a portrait SDL window showing what the UI camera draws, with the mouse
/// and touch screens as fingers, focus and minimising reported to the app, the window dimmed
/// by the brightness the app asks for, and frames paced at the app's target frame rate. It
/// opens where it was when it last closed (kept in the store) and carries the app's icon. With a
/// script it plays the script in the window on a stepped clock instead, as fast as it can.
class DesktopShell final : public ScriptHost {
public:
    /// Opens the window and runs the app (or the script) until it ends; returns the exit status.
    static int Run(const CommandLine& options, std::ostream& out, std::ostream& err);

    ~DesktopShell() override;
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // Script host: frames on the stepped clock, each shown in the window.
    AppRuntime& Runtime() override { return *runtime_; }
    void Frame(std::chrono::milliseconds step) override;
    /// What the window shows now, read back from the renderer.
    eng::Texture Shot() override;
    void SetScreenSize(int width, int height) override;
    bool Closed() const override { return closed_; }

private:
    DesktopShell() = default;
    bool Open(const CommandLine& options, std::ostream& err);
    int RunInteractive();
    int RunScript(const CommandLine& options, std::ostream& out, std::ostream& err);
    /// Puts the window where the last run left it (its size unless the command line gave one).
    void RestorePlace(const CommandLine& options);
    /// Remembers where the window is now, to be kept in the store when it closes.
    void NotePlace();

    /// Handles one window event; input goes to the stage.
    void HandleEvent(const SDL_Event& event);
    void PumpEvents();
    /// Reads the drawable size and passes a change on to the app.
    void FollowDrawableSize();
    /// Uploads the screen when it changed and presents it when anything on the window changed.
    void Present(bool force = false);
    void Draw();
    bool EnsureTexture(int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::uint64_t uploadedRevision_ = 0;
    unsigned dimRevision_ = ~0u;
    bool exposed_ = true;
    bool closed_ = false;
    bool minimised_ = false;
    /// Where the window stands when not maximised, minimised or full screen.
    std::optional<WindowRect> place_;
    std::unique_ptr<AppRuntime> runtime_;
    std::unique_ptr<WindowInput> input_;
};

} // namespace mivo
