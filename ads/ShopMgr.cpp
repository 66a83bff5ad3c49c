#include "ads/ShopMgr.h"

#include "ads/AdsCtrl.h"

namespace mivo {

int ShopMgr::FreeGetCoins() {
    const int videos = AdsCtrl::OnlineShowVideoNum_;
    return videos < 5 ? 100 + 5 * videos : 120;
}

} // namespace mivo
