#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>
#include <string_view>

namespace mivo {

class FreeCoinsWindow;
class FreeGiftWindow;
class OnlineRewardWindow;
class ShopWindow;

/// Keeps the coin balance ("QelCoin", 100 on a new install) and owns the coin windows: the
/// shop, free coins, the free gift and the online reward. Everything else earns and spends
/// coins through its messages; every change is stored, announced with RefashCoin and counted
/// for the tasks.
class ShopMgr : public MessagerBase, public IMgr {
public:
    static constexpr std::string_view Key_ = "QelCoin";
    static constexpr int StartCoins = 100;

    ShopMgr();
    ~ShopMgr() override;

    /// Loads the balance and binds the coin messages.
    void InitMgr() override;
    void ResetMgr() override;

    /// The coins a free-coin video pays now: 100 + 5 for every rewarded video watched in this
    /// run, 120 from the fifth on.
    static int FreeGetCoins();

    int Coins_ = StartCoins;
    std::unique_ptr<ShopWindow> ShopWnd_;
    std::unique_ptr<FreeCoinsWindow> FreeCoinsWnd_;
    std::unique_ptr<FreeGiftWindow> FreeGiftWnd_;
    std::unique_ptr<OnlineRewardWindow> OnlineRewardWnd_;

private:
    IMsgRst* GetCoin(IMsg* msg);
    IMsgRst* OnUseCoin(IMsg* msg);
    IMsgRst* OnInCome(IMsg* msg);
    IMsgRst* OnOpenShop(IMsg* msg);
    IMsgRst* OpendShop(IMsg* msg);
    IMsgRst* OpenFreeCoins(IMsg* msg);
    IMsgRst* OpenFreeGift(IMsg* msg);
    IMsgRst* OpenOnlineRewardWnd(IMsg* msg);
    void SetCoins(int coins);
};

} // namespace mivo
