#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace mivo {

class TimeEvent;
class TimeMgr;

/// Creates every manager in two fixed groups and ticks those with a per-tick update.
///
/// The first group exists from construction: MessageCenter (the bus), LoadTableMgr, UIRoot,
/// SplashLogic, AnalyseMgr, UserSDKMgr, PhbMrg. The controller then registers itself on the bus
/// and answers InitMgrCtrl by creating the second group: LogMgr, UIPkgMgr, AdsCtrl, PauseMgr,
/// ShaderUtils, ShopMgr, SoundMgr, VibratorMgr, SettingMgr, GoodMgr, ShareMgr, ChengjiuMgr,
/// MainLogic, BeizerMgr, AutoMgr, StopMgr, EvenListent. Each group is initialised in creation
/// order after it is complete. Every tick reaches the per-tick managers in creation order, the
/// bus first, so the results of the previous tick are recycled before anything else runs.
class MgrCtrl final : public MessagerBase {
public:
    /// Builds the first group and registers the tick with the running timer (TimeMgr must
    /// exist already; without it the controller only ticks when OnUpdate is called).
    MgrCtrl();
    ~MgrCtrl() override;

    /// The bus does not exist yet when the controller is constructed; InitFrist registers it.
    void InitBind() override {}
    /// Creates and initialises the first group, then registers the controller on the bus and
    /// binds InitMgrCtrl.
    void InitFrist();
    /// The InitMgrCtrl handler: creates and initialises the second group; answers an integer 1.
    /// A repeated request builds nothing more.
    IMsgRst* Init(IMsg* msg);
    /// The timer callback: `i` is the elapsed time in milliseconds, a multiple of 16.
    void OnUpdate(int i, float tick);
    /// Resets every manager, the first group first.
    void ResetMgr();

    /// True once the second group exists.
    bool SecondGroupCreated() const { return !Data_.empty(); }
    /// The managers of both groups, in creation order.
    std::vector<IMgr*> Managers() const;
    /// The per-tick managers, in tick order.
    const std::vector<ITime*>& Tickers() const { return tickers_; }
    /// The manager of type T, or null.
    template <class T> T* Find() const {
        for (IMgr* m : Managers())
            if (auto* typed = dynamic_cast<T*>(m))
                return typed;
        return nullptr;
    }

private:
    void Adopt(std::vector<std::unique_ptr<IMgr>>& group, std::unique_ptr<IMgr> manager);

    std::vector<std::unique_ptr<IMgr>> FirstData_;
    std::vector<std::unique_ptr<IMgr>> Data_;
    std::vector<ITime*> tickers_;
    TimeMgr* timer_ = nullptr;
    TimeEvent* tickEvent_ = nullptr;
};

} // namespace mivo
