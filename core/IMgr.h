#pragma once

namespace mivo {

struct IMsg;
struct IMsgRst;

/// A manager created once by the manager controller.
class IMgr {
public:
    virtual ~IMgr() = default;
    /// Binds handlers and creates state; called once, right after construction.
    virtual void InitMgr() = 0;
    virtual void ResetMgr() = 0;
};

/// A manager with a per-tick update.
class ITime {
public:
    virtual ~ITime() = default;
    /// `tick` is the elapsed time in milliseconds, a multiple of 16 (it can be 0). The return
    /// value is ignored by every caller.
    virtual bool OnUpdate(int tick) = 0;
};

/// Marks a manager that owns windows.
class ILogic : public virtual IMgr {};

/// A game module: started, paused, resumed and closed through messages. The operations that
/// take a message have the shape of a bus handler.
class IGameCore : public virtual IMgr {
public:
    virtual IMsgRst* Start(IMsg* msg) = 0;
    virtual bool OnUpdate(int tick) = 0;
    virtual IMsgRst* Over(IMsg* msg) = 0;
    virtual IMsgRst* Pause(IMsg* msg) = 0;
    virtual IMsgRst* Play(IMsg* msg) = 0;
    virtual IMsgRst* Restart(IMsg* msg) = 0;
    virtual IMsgRst* Close(IMsg* msg) = 0;
};

} // namespace mivo
