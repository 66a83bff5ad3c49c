#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mivo {

/// The base of a game module: its status follows start, pause, play and close messages.
/// Pause and Play are bound to the virtual operations, so a subclass's overrides answer; a
/// subclass that overrides InitMgr calls this one first.
class GameCoreBase : public MessagerBase, public IGameCore {
public:
    enum class GameCoreStatus : std::uint8_t { NONE = 0, PLAYER = 1, STOP = 2, OVER = 3 };

    /// Running, paused or over.
    GameCoreStatus Status_ = GameCoreStatus::NONE;

    /// Status PLAYER and the start sound; returns null.
    IMsgRst* Start(IMsg* msg) override;
    bool OnUpdate(int tick) override;
    /// Status OVER; returns null.
    IMsgRst* Over(IMsg* msg) override;
    /// While running: status STOP and the pause window is asked for with the module's tag.
    /// Returns an integer 1 in every case.
    IMsgRst* Pause(IMsg* msg) override;
    /// While paused: status PLAYER. Returns an integer 1.
    IMsgRst* Play(IMsg* msg) override;
    /// Counts a played game for the tasks and logs the module's start; returns null.
    IMsgRst* Restart(IMsg* msg) override;
    /// Status OVER; returns null.
    IMsgRst* Close(IMsg* msg) override;
    /// Binds Pause and Play.
    void InitMgr() override;
    /// Drops every binding.
    void ResetMgr() override;

    /// The module's leaderboard, if it has one.
    virtual std::optional<std::string> PhbID_() const { return std::nullopt; }
    /// A small number naming the module.
    virtual int Tag_() const { return 0; }

    /// Status STOP without asking for the pause window.
    void Pause();
};

} // namespace mivo
