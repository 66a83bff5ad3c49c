#include "ads/IAds.h"

#include "engine/Time.h"

#include <limits>

namespace mivo {

int IAds::Update() {
    int result = -1;
    if (Status_ == ADS_STATUS::SHOW) {
        Status_ = ADS_STATUS::NONE;
        result = 1;
    } else if (Status_ == ADS_STATUS::CLOSE) {
        Status_ = ADS_STATUS::NONE;
        result = 0;
    }
    if (LastTime_ < 0 && Status_ == ADS_STATUS::NONE) {
        LastTime_ = RefashTime_();
        BeginLoad(true);
        // The step owns the state here: whatever BeginLoad left, a load is now in flight (a
        // banner without ids thus stays in LOAD for good and never asks again).
        Status_ = ADS_STATUS::LOAD;
    }
    LastTime_ -= eng::Time::deltaTime();
    return result;
}

const std::string& IAds::CurrentId() const {
    static const std::string none;
    if (IdIndex_ < 0 || IdIndex_ >= static_cast<int>(IDs_.size()))
        return none;
    return IDs_[static_cast<std::size_t>(IdIndex_)];
}

bool IAds::NextId() {
    ++IdIndex_;
    return IdIndex_ < static_cast<int>(IDs_.size());
}

int IAds::WatchdogStep(int result, int& openTouchTime) {
    const int remembered = openTouchTime;
    // Saturating, so that a unit left alone for weeks never overflows.
    if (openTouchTime > std::numeric_limits<int>::min() + 16)
        openTouchTime -= 16;
    if (result == -1 && remembered >= 17 && remembered <= 1015) {
        openTouchTime = -1;
        Status_ = ADS_STATUS::NONE;
        return 1;
    }
    return result;
}

} // namespace mivo
