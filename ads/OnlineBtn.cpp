/*
 * Counts a reward timer down on a button and opens the reward window when the ready button is
 * clicked. OnUpdate moves the shared CurTime_, switches the button between counting and claimable,
 * and stores progress in steps. OnClick restarts the count, and Guide points the finger at a ready
 * button once, with the mark kept in the player prefs.
 */
#include "ads/OnlineBtn.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "data/PlayerPrefsMgr.h"
#include "effects/Finger.h"
#include "toolkit/Controller.h"
#include "ui/Pop2Txt.h"

namespace mivo {

namespace {

constexpr std::string_view StatusController = "_ClaimStatus";
constexpr int Counting = 0;
constexpr int Claimable = 1;
constexpr int GuideShown = 2;

} // namespace

OnlineBtn::OnlineBtn(tk::Button* button) : button_(button) {
    // The stored value replaces the shared count, so a new button resumes from the last save.
    CurTime_ = PlayerPrefsMgr::GetInt(TimeKey, MaxTime_);
    SaveTime_ = CurTime_;
    OnlineBtnGuide_ = PlayerPrefsMgr::GetInt(GuideKey, 0) == 1;
    if (button != nullptr)
        click_ = button->onClick.Add([this](tk::EventContext&) { OnClick(); });
}

void OnlineBtn::SetStatus(int status) {
    if (tk::Button* button = button_.Get())
        if (tk::Controller* controller = button->GetController(StatusController))
            controller->SetSelectedIndex(status);
}

void OnlineBtn::Save() {
    PlayerPrefsMgr::SetInt(TimeKey, CurTime_);
    SaveTime_ = CurTime_;
}

bool OnlineBtn::OnUpdate(int tick) {
    // The count is shared: when another button claimed the reward, CurTime_ is above 0 again and
    // this one must return to counting.
    if (CanClaim_ && CurTime_ > 0) {
        CanClaim_ = false;
        SetStatus(Counting);
    }
    if (!CanClaim_) {
        CurTime_ = timeUI_.OnUpdate(button_.Get(), CurTime_, tick);
        if (CurTime_ <= 0) {
            CurTime_ = 0;
            CanClaim_ = true;
            SetStatus(Claimable);
            MText_(button_.Get(), "领取");
        }
    }
    // With 600000 stored last, 590000 is not saved yet, as the difference is 10000; 589999 is.
    if (SaveTime_ - CurTime_ >= SaveStep)
        Save();
    return true;
}

void OnlineBtn::OnClick() {
    if (!CanClaim_) {
        Pop2Txt::Get(AppParam::offxy, LocalisedText("奖励还未准备好!"), 0.5f, nullptr, 0);
        return;
    }
    SetStatus(Counting);
    Msg::Send(MsgID::OpenOnlineRewardWnd);
    CurTime_ = MaxTime_;
    // Stored at once: a restart right after the claim must not find the reward ready again.
    Save();
    CanClaim_ = false;
    timeUI_ = TimeUI{};
    Finger::Stop();
}

bool OnlineBtn::Guide() {
    if (CanClaim_ == false || OnlineBtnGuide_)
        return false;
    tk::Button* button = button_.Get();
    if (button == nullptr)
        return false;
    OnlineBtnGuide_ = true;
    PlayerPrefsMgr::SetInt(GuideKey, 1);
    SetStatus(GuideShown);
    Finger::OnTouch(button->LocalToGlobal(button->Size() * 0.5f), nullptr, GuideTaps, 1);
    return true;
}

} // namespace mivo
