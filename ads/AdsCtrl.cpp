#include "ads/AdsCtrl.h"

namespace mivo {

AdsCtrl::AdsCtrl() = default;

AdsCtrl::~AdsCtrl() = default;

void AdsCtrl::InitMgr() {}

bool AdsCtrl::OnUpdate(int) { return true; }

} // namespace mivo
