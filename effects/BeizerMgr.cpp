/*
 * Turns two messages into coin flights and runs them to their end. Each handler takes coins from
 * the pool, gives every coin its own delay and bend, and appends it to Data_. OnUpdate then
 * advances the list once per frame, and a coin that has landed leaves the list, returns to the
 * pool and sounds. Data_ therefore holds exactly the coins this object still has to give back.
 */
#include "effects/BeizerMgr.h"

#include "core/Msg.h"
#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "core/PoolsMgr.h"
#include "effects/Beizer.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "toolkit/Image.h"
#include "ui/UIBase.h"

namespace mivo {

BeizerMgr::BeizerMgr() {
    // Room for three bursts of 21 coins (63) before the list has to grow.
    Data_.reserve(64);
}

BeizerMgr::~BeizerMgr() {
    // Coins still in flight go back to the pool, which hands them out again.
    for (Beizer* flyer : Data_)
        PoolsMgr::Reset(flyer);
}

void BeizerMgr::InitMgr() {
    Bind(MsgID::PlayBeizer, [this](IMsg* m) { return OnPlay(m); });
    Bind(MsgID::PlayLoopBeizer, [this](IMsg* m) { return OnLoopPlay(m); });
}

IMsgRst* BeizerMgr::OnLoopPlay(IMsg* msg) {
    // The cast also yields null for a null message, so both cases are answered without launching
    // anything.
    const auto* m = dynamic_cast<const MsgCbVec2Img*>(msg);
    if (m == nullptr)
        return MsgRstInt::One();
    MaxNum_ = m->MaxNum_;
    // The bound is inclusive: a MaxNum_ of 4 launches five coins, with waits of 0, 100, 200, 300
    // and 400 ms. A negative value launches none, and the callback is then dropped.
    for (int i = 0; i <= MaxNum_; ++i) {
        Beizer* flyer = PoolsMgr::Get<Beizer>();
        flyer->SetValue(m->Vec2Start_, m->Vec2End_, i == MaxNum_ ? m->Cb_ : CallBack{}, i * RowSpacing,
                        RowBend, m->Img_, m->Scale_, m->URL_);
        Data_.push_back(flyer);
    }
    return MsgRstInt::One();
}

IMsgRst* BeizerMgr::OnPlay(IMsg* msg) {
    const auto* m = dynamic_cast<const MsgCbVec2Img*>(msg);
    if (m == nullptr)
        return MsgRstInt::One();
    MaxNum_ = BurstMax;
    for (int i = 0; i <= MaxNum_; ++i) {
        Beizer* flyer = PoolsMgr::Get<Beizer>();
        const int wait = eng::Random::Range(0, 500);
        const float bend = static_cast<float>(eng::Random::Range(-200, 200));
        // The callback travels with the coin of index 20, the last one launched; the others get an
        // empty one, so it is handed over once per burst.
        flyer->SetValue(m->Vec2Start_, m->Vec2End_, i == MaxNum_ ? m->Cb_ : CallBack{}, wait, bend, m->Img_,
                        1, m->URL_);
        Data_.push_back(flyer);
    }
    return MsgRstInt::One();
}

bool BeizerMgr::OnUpdate(int /*tick*/) {
    // Seconds become whole milliseconds with the fraction cut off: 0.0167 s gives 16.
    const int tick = static_cast<int>(eng::Time::deltaTime() * 1000.0f);
    // From the last to the first, so a coin that lands can leave the list at once; a callback
    // may launch a new row, which is appended and moves from the next frame on.
    for (std::size_t i = Data_.size(); i-- > 0;) {
        // A callback run by an earlier coin may have shortened the list below this index.
        if (i >= Data_.size())
            continue;
        Beizer* flyer = Data_[i];
        if (!flyer->OnUpdate(tick))
            continue;
        Landed(*flyer);
        // The slot is compared again because callbacks may have changed the list. Erasing here
        // shifts only higher indexes, which this loop has already passed or which are new.
        if (i < Data_.size() && Data_[i] == flyer)
            Data_.erase(Data_.begin() + static_cast<std::ptrdiff_t>(i));
        PoolsMgr::Reset(flyer);
        Msg::PlaySound(CoinSound);
    }
    return true;
}

void BeizerMgr::Landed(Beizer& flyer) {
    // Without an icon only the pulse and its vibration are dropped; OnUpdate still plays the sound
    // and returns the coin.
    tk::Image* icon = flyer.Img_.Get();
    if (icon == nullptr)
        return;
    UIBase::PulseIcon(*icon, [] { Msg::Send(MsgID::SetVibrator, VibrateMilliseconds, VibrateAmplitude); });
}

} // namespace mivo
