#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <string_view>

namespace mivo {

/// Runs what the app does by itself once it has started: it counts the starts in the store
/// ("AutoFirst") and, at every start after the first, asks the rating manager whether the user
/// has been to the store already (CanReview; the answer is not used).
class AutoMgr : public MessagerBase, public IMgr {
public:
    /// Store key of the count of starts.
    static constexpr std::string_view Key = "AutoFirst";

    AutoMgr() = default;
    /// Binds AutoOpenWnd.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}

    /// The AutoOpenWnd handler, sent by the splash window once per start.
    IMsgRst* ShowPanel(IMsg* msg);
};

} // namespace mivo
