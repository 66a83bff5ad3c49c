/*
 * Turns messages into changes of one coin balance and into openings of the coin windows. InitMgr
 * loads the balance before it binds the handlers, and ResetMgr unbinds them. Spending and earning
 * both end in SetCoins, which keeps memory, the stored value and the announced value in step, and
 * the task progress is sent after that.
 */
#include "ads/ShopMgr.h"

#include "ads/AdsCtrl.h"
#include "ads/FreeCoinsWindow.h"
#include "ads/FreeGiftWindow.h"
#include "ads/OnlineRewardWindow.h"
#include "ads/ShopWindow.h"
#include "core/Msg.h"
#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "ui/UIBase.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace mivo {

namespace {

constexpr int FreeCoinsBase = 100;
constexpr int FreeCoinsStep = 5;
constexpr int FreeCoinsSteps = 5;
constexpr int FreeCoinsTop = 120;

// The balance saturates instead of wrapping round, so a huge amount can never turn it negative.
int AddSaturated(int balance, std::int64_t amount) {
    // The sum is formed in 64 bits, where two int-sized values cannot overflow: 2147483647 plus 1
    // becomes 2147483648 and is then clamped back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Both are defaulted here and not in the header, because the unique_ptr members need the complete
// window types, which the header only forward-declares.
ShopMgr::ShopMgr() = default;
ShopMgr::~ShopMgr() = default;

void ShopMgr::InitMgr() {
    Coins_ = PlayerPrefsMgr::GetInt(Key_, StartCoins);
    Bind(MsgID::GetCoin, [this](IMsg* m) { return GetCoin(m); });
    Bind(MsgID::UseCoin, [this](IMsg* m) { return OnUseCoin(m); });
    Bind(MsgID::InCome, [this](IMsg* m) { return OnInCome(m); });
    Bind(MsgID::OpenShop, [this](IMsg* m) { return OnOpenShop(m); });
    Bind(MsgID::OpendShop, [this](IMsg* m) { return OpendShop(m); });
    Bind(MsgID::OpenFreeCoins, [this](IMsg* m) { return OpenFreeCoins(m); });
    Bind(MsgID::OpenFreeGift, [this](IMsg* m) { return OpenFreeGift(m); });
    Bind(MsgID::OpenOnlineRewardWnd, [this](IMsg* m) { return OpenOnlineRewardWnd(m); });
    Bind(MsgID::OpenShowCoin, [](IMsg*) -> IMsgRst* { return nullptr; });
}

void ShopMgr::ResetMgr() {
    UnbindAll();
}

int ShopMgr::FreeGetCoins() {
    const int watched = AdsCtrl::OnlineShowVideoNum_;
    // With 0 videos watched this gives 100, with 3 it gives 115 and with 4 it gives 120; from 5 on
    // the fixed top applies, so the amount stops growing.
    return watched < FreeCoinsSteps ? FreeCoinsBase + FreeCoinsStep * watched : FreeCoinsTop;
}

void ShopMgr::SetCoins(int coins) {
    Coins_ = coins;
    PlayerPrefsMgr::SetInt(Key_, Coins_);
    // Sent last, so a listener that answers by asking for the balance reads the new one.
    Msg::Send(MsgID::RefashCoin, static_cast<std::int32_t>(Coins_));
}

IMsgRst* ShopMgr::GetCoin(IMsg* /*msg*/) {
    return MsgRstInt::Get(Coins_);
}

IMsgRst* ShopMgr::OnUseCoin(IMsg* msg) {
    const auto* m = dynamic_cast<const MsgInt*>(msg);
    const int amount = m != nullptr ? m->Value_ : 0;
    // A spend above the balance is refused whole: with 100 coins a price of 120 answers zero, with
    // nothing stored or announced, while a price of 100 passes and leaves 0.
    if (Coins_ < amount)
        return MsgRstInt::Zero();
    // The amount is widened before it is negated, since negating the smallest int would overflow.
    SetCoins(AddSaturated(Coins_, -static_cast<std::int64_t>(amount)));
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_UseCoin, amount, true);
    return MsgRstInt::One();
}

IMsgRst* ShopMgr::OnInCome(IMsg* msg) {
    const auto* m = dynamic_cast<const MsgInt*>(msg);
    // A message that is not a MsgInt counts as 0 coins; the balance is still stored and announced.
    const int amount = m != nullptr ? m->Value_ : 0;
    SetCoins(AddSaturated(Coins_, amount));
    Msg::Send(MsgID::CompleteTask, TaskType::Daily_GetCoin, amount, true);
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_UseCoin, amount, true);
    return MsgRstInt::One();
}

IMsgRst* ShopMgr::OnOpenShop(IMsg* /*msg*/) {
    OpenOwned(ShopWnd_);
    return MsgRstInt::One();
}

IMsgRst* ShopMgr::OpendShop(IMsg* /*msg*/) {
    // A window that was not created yet counts as closed. The gift and online reward windows are
    // not asked about.
    const bool open = (ShopWnd_ && ShopWnd_->IsShow_()) || (FreeCoinsWnd_ && FreeCoinsWnd_->IsShow_());
    return MsgRstBool::Get(open);
}

IMsgRst* ShopMgr::OpenFreeCoins(IMsg* /*msg*/) {
    OpenOwned(FreeCoinsWnd_);
    return MsgRstInt::One();
}

IMsgRst* ShopMgr::OpenFreeGift(IMsg* /*msg*/) {
    OpenOwned(FreeGiftWnd_);
    return MsgRstInt::One();
}

IMsgRst* ShopMgr::OpenOnlineRewardWnd(IMsg* /*msg*/) {
    OpenOwned(OnlineRewardWnd_);
    return nullptr;
}

} // namespace mivo
