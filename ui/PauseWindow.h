#pragma once

#include "toolkit/Button.h"
#include "ui/UIBase.h"

#include <cstdint>
#include <string>

namespace mivo {

/// What the pause window does when it has closed.
enum class PauseStatus : std::uint8_t { None = 0, Restart = 1, Home = 2 };

/// The pause window of a game module: sound and vibration switches, the leaderboard, and
/// continue, restart and home. Continue (or any other way of closing) resumes the module at
/// once (Play); restart and home first show an interstitial and act when it is over, whether
/// or not an ad could be shown.
class PauseWindow : public UIBase {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "PauseWnd"; }
    std::uint8_t CanShowAdsBanner_() const override { return 6; }

    void ChangeLge() override;

    /// What the window does once it has closed.
    PauseStatus PauseStatus_() const { return status_; }

    tk::Ref<tk::Button> SoundBtn_;
    tk::Ref<tk::Button> VibBtn_;
    tk::Ref<tk::Button> PhbBtn_;

protected:
    bool OnOpen() override;
    bool OnShow() override;
    bool OnClose() override;

    /// Asks for the module's rank and clears the leaderboard button's texts.
    virtual void SetRank();
    /// Wires the leaderboard button.
    virtual void InitPhb();
    /// Wires the vibration switch.
    virtual void InitVib();
    /// Restarts the module (after the interstitial).
    virtual void OnRestart();
    /// Leaves the module (after the interstitial).
    virtual void OnHome();

    /// Clears the leaderboard button's title and its second line "title2".
    void ClearPhbTexts();

private:
    void InitSound();
    void InitChoice(const char* name, PauseStatus status);
    void AfterInterstitial(PauseStatus status);

    PauseStatus status_ = PauseStatus::None;
};

} // namespace mivo
