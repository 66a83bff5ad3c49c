/*
 * Builds the managers in two groups, owns them and drives their ticks. The constructor creates the
 * first group, beginning with the message bus, and subscribes to the timer; the InitMgrCtrl
 * message creates the second group later. Adopt also notes the managers that implement ITime, so a
 * timer tick reaches those in creation order, while destruction goes through the groups in
 * reverse.
 */
#include "start/MgrCtrl.h"

#include "ads/AdsCtrl.h"
#include "ads/ShopMgr.h"
#include "core/MessageCenter.h"
#include "core/MsgResults.h"
#include "data/LoadTableMgr.h"
#include "data/TimeMgr.h"
#include "effects/BeizerMgr.h"
#include "engine/Log.h"
#include "face/EvenListent.h"
#include "platform/AnalyseMgr.h"
#include "platform/LogMgr.h"
#include "rank/PhbMrg.h"
#include "rank/UserSDKMgr.h"
#include "start/MainLogic.h"
#include "start/SplashLogic.h"
#include "tasks/ChengjiuMgr.h"
#include "ui/AutoMgr.h"
#include "ui/GoodMgr.h"
#include "ui/PauseMgr.h"
#include "ui/SettingMgr.h"
#include "ui/ShaderUtils.h"
#include "ui/ShareMgr.h"
#include "ui/SoundMgr.h"
#include "ui/StopMgr.h"
#include "ui/UIPkgMgr.h"
#include "ui/UIRoot.h"
#include "ui/VibratorMgr.h"

namespace mivo {

// Registration is deferred because the bus does not exist until InitFrist has created
// MessageCenter; InitFrist then binds this object itself.
MgrCtrl::MgrCtrl() : MessagerBase(Registration::Deferred) {
    InitFrist();
    // The timer has to be installed before this object is built. Without it the managers still
    // exist, but no tick event is registered.
    timer_ = TimeMgr::Instance;
    if (timer_ == nullptr) {
        eng::LogError("MgrCtrl: no timer, the managers are not ticked");
        return;
    }
    tickEvent_ = timer_->AddEvent(TimeState::Index, [this](int i, float tick) { OnUpdate(i, tick); });
}

MgrCtrl::~MgrCtrl() {
    // The timer may be gone or replaced by now, so timer_ is compared with the current instance
    // before it is used.
    if (timer_ != nullptr && TimeMgr::Instance == timer_)
        timer_->RemoveEvent(tickEvent_);
    // Later managers may rely on earlier ones while they go, and the bus goes last.
    tickers_.clear();
    // Popping from the back fixes the reverse order, which clear() does not promise.
    while (!Data_.empty())
        Data_.pop_back();
    while (!FirstData_.empty())
        FirstData_.pop_back();
}

// The group owns the manager, while tickers_ holds a plain pointer to the same object and so must
// be emptied before the groups are.
void MgrCtrl::Adopt(std::vector<std::unique_ptr<IMgr>>& group, std::unique_ptr<IMgr> manager) {
    if (auto* ticking = dynamic_cast<ITime*>(manager.get()))
        tickers_.push_back(ticking);
    group.push_back(std::move(manager));
}

void MgrCtrl::InitFrist() {
    Adopt(FirstData_, std::make_unique<MessageCenter>());
    Adopt(FirstData_, std::make_unique<LoadTableMgr>());
    Adopt(FirstData_, std::make_unique<UIRoot>());
    Adopt(FirstData_, std::make_unique<SplashLogic>());
    Adopt(FirstData_, std::make_unique<AnalyseMgr>());
    Adopt(FirstData_, std::make_unique<UserSDKMgr>());
    Adopt(FirstData_, std::make_unique<PhbMrg>());
    // A separate pass, so that the whole group is constructed before the first InitMgr runs.
    for (auto& m : FirstData_)
        m->InitMgr();
    MessageCenter::BindMessger_(this);
    Bind(MsgID::InitMgrCtrl, [this](IMsg* m) { return Init(m); });
}

IMsgRst* MgrCtrl::Init(IMsg* /*msg*/) {
    if (SecondGroupCreated()) {
        // A second set would double every handler of the group on the bus.
        eng::LogWarning("MgrCtrl: InitMgrCtrl repeated, the managers exist already");
        return MsgRstInt::One();
    }
    // Matches the 17 managers adopted below; a different number would cost at most a reallocation,
    // as the managers themselves stay in place.
    Data_.reserve(17);
    Adopt(Data_, std::make_unique<LogMgr>());
    Adopt(Data_, std::make_unique<UIPkgMgr>());
    Adopt(Data_, std::make_unique<AdsCtrl>());
    Adopt(Data_, std::make_unique<PauseMgr>());
    Adopt(Data_, std::make_unique<ShaderUtils>());
    Adopt(Data_, std::make_unique<ShopMgr>());
    Adopt(Data_, std::make_unique<SoundMgr>());
    Adopt(Data_, std::make_unique<VibratorMgr>());
    Adopt(Data_, std::make_unique<SettingMgr>());
    Adopt(Data_, std::make_unique<GoodMgr>());
    Adopt(Data_, std::make_unique<ShareMgr>());
    Adopt(Data_, std::make_unique<ChengjiuMgr>());
    Adopt(Data_, std::make_unique<MainLogic>());
    Adopt(Data_, std::make_unique<BeizerMgr>());
    Adopt(Data_, std::make_unique<AutoMgr>());
    Adopt(Data_, std::make_unique<StopMgr>());
    Adopt(Data_, std::make_unique<EvenListent>());
    for (auto& m : Data_)
        m->InitMgr();
    return MsgRstInt::One();
}

// A range-for would not do for the loop below, because Adopt may reallocate tickers_ during a tick
// and invalidate its iterators.
void MgrCtrl::OnUpdate(int i, float /*tick*/) {
    // By index with the length read each step: a manager's tick may create the second group
    // (the splash window asks for it), and its managers then tick in this same pass.
    for (std::size_t k = 0; k < tickers_.size(); ++k)
        tickers_[k]->OnUpdate(i);
}

// Before InitMgrCtrl has been handled Data_ is empty, so only the first group is reset.
void MgrCtrl::ResetMgr() {
    for (auto& m : FirstData_)
        m->ResetMgr();
    for (auto& m : Data_)
        m->ResetMgr();
}

// The pointers are borrowed and in creation order: 7 before the second group exists, 24
// afterwards.
std::vector<IMgr*> MgrCtrl::Managers() const {
    std::vector<IMgr*> all;
    all.reserve(FirstData_.size() + Data_.size());
    for (const auto& m : FirstData_)
        all.push_back(m.get());
    for (const auto& m : Data_)
        all.push_back(m.get());
    return all;
}

} // namespace mivo
