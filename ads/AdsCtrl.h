#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// The manager through which every other part asks for advertising.
class AdsCtrl final : public MessagerBase, public IMgr, public ITime {
public:
    AdsCtrl();
    ~AdsCtrl() override;

    void InitMgr() override;
    void ResetMgr() override {}
    bool OnUpdate(int tick) override;
};

} // namespace mivo
