/*
 * Answers three messages around one cached switch: one forwards a vibration request, one changes
 * the switch and one reports it as 1 or 0. InitMgr loads the stored value before binding them.
 */
#include "ui/VibratorMgr.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "platform/SDKUtils.h"

namespace mivo {

void VibratorMgr::InitMgr() {
    OpenVibrator_ = PlayerPrefsMgr::GetInt(Key_, 1) == 1;
    Bind(MsgID::SetVibrator, [this](IMsg* m) { return OnVibrator(m); });
    Bind(MsgID::OpenVibrator, [this](IMsg* m) { return OpenVibrator(m); });
    Bind(MsgID::VibratorStatus, [this](IMsg* m) { return GetVibStatus(m); });
}

IMsgRst* VibratorMgr::OnVibrator(IMsg* msg) {
    const auto* m = dynamic_cast<const MsgInt2*>(msg);
    if (OpenVibrator_ && m != nullptr && SDKUtils::inst != nullptr)
        SDKUtils::inst->SetVibrator(m->Value1_, m->Value2_);
    return MsgRstInt::One();
}

IMsgRst* VibratorMgr::OpenVibrator(IMsg* msg) {
    if (const auto* m = dynamic_cast<const MsgInt*>(msg)) {
        // Only 1 means on. A 2 is stored as it is, yet reads as off both now and at the next
        // InitMgr.
        OpenVibrator_ = m->Value_ == 1;
        PlayerPrefsMgr::SetInt(Key_, m->Value_);
    }
    return MsgRstInt::One();
}

IMsgRst* VibratorMgr::GetVibStatus(IMsg* /*msg*/) {
    return MsgRstInt::Get(OpenVibrator_ ? 1 : 0);
}

} // namespace mivo
