#pragma once

#include "ui/PauseWindow.h"

#include <string>

namespace mivo {

/// The pause window of the falling-block module: it refreshes that module's leaderboard when
/// it opens, its leaderboard button opens the module's own board, it has no vibration switch
/// and no rank, and restart and home go to that module.
class KuboPauseWindow : public PauseWindow {
public:
    std::string WndName_() const override { return "KuboPauseWnd"; }

protected:
    bool OnOpen() override;
    void SetRank() override {}
    void InitPhb() override;
    void InitVib() override {}
    void OnRestart() override;
    void OnHome() override;
};

} // namespace mivo
