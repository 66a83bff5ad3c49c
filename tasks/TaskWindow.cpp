#include "tasks/TaskWindow.h"

#include "ads/ShopMgr.h"
#include "core/AppParam.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "tasks/TaskData.h"
#include "tasks/TaskDataMgr.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Stage.h"
#include "toolkit/Transition.h"

#include <array>
#include <string>
#include <utility>

namespace mivo {

namespace {

// What a row's go-to button does for each kind of task.
enum class GoTo : std::uint8_t { Close, Video, Share, Nothing };

constexpr std::array<std::pair<TaskType, GoTo>, 12> GoToActions{{
    {TaskType::Daily_Login, GoTo::Close},
    {TaskType::Daily_Ads, GoTo::Video},
    {TaskType::Daily_Share, GoTo::Share},
    {TaskType::Daily_PlayGame, GoTo::Close},
    {TaskType::Daily_Tools, GoTo::Close},
    {TaskType::Daily_GetCoin, GoTo::Close},
    {TaskType::LJ_Login, GoTo::Close},
    {TaskType::LJ_Time, GoTo::Close},
    {TaskType::LJ_UseCoin, GoTo::Close},
    {TaskType::LJ_LookAds, GoTo::Video},
    {TaskType::LJ_Continue, GoTo::Close},
    {TaskType::LJ_CompleteDaily, GoTo::Close},
}};

GoTo ActionFor(TaskType type) {
    // The game modules' own task kinds 101 to 107 are done in their game: back to it.
    const int value = static_cast<int>(type);
    if (value >= 101 && value <= 107)
        return GoTo::Close;
    for (const auto& [kind, action] : GoToActions)
        if (kind == type)
            return action;
    return GoTo::Nothing;
}

// Sends a coin flight and runs `landed` when the last coin arrives, or at once when nothing
// flies coins: the coins are then credited without the show rather than never.
void FlyCoins(tk::Vec2 from, tk::Vec2 to, tk::Image* icon, CallBack landed) {
    CallBack shared = landed;
    if (Msg::PlayLoopBeizer(from, to, std::move(landed), icon, TaskWindow::FlightScale, "",
                            TaskWindow::FlightCoins) == nullptr)
        shared();
}

} // namespace

bool TaskWindow::OnOpen() {
    if (auto* list = Child<tk::List>("_List")) {
        List_ = tk::Ref<tk::List>(list);
        list->SetSelectionMode(tk::ListSelection::None);
        list->itemRenderer = Guard([this](int index, tk::Component& row) { RenderRow(index, row); });
    }
    return UIBase::OnOpen();
}

void TaskWindow::ChangeLge() {
    if (TitleLab_)
        SetTitle("任务！");
    if (tk::List* list = List_.Get())
        list->Refresh();
}

bool TaskWindow::OnClose() {
    Msg::Send(MsgID::Play);
    return UIBase::OnClose();
}

void TaskWindow::Init(TaskDataMgr* taskMgr) {
    TaskMgr_ = taskMgr;
    RefashList();
}

void TaskWindow::RefashList() {
    if (TaskData_ != nullptr)
        TaskData_->clear();
    TaskData_ = TaskMgr_ != nullptr ? &TaskMgr_->GetShowData(-1) : nullptr;
    if (tk::List* list = List_.Get())
        list->SetNumItems(TaskData_ != nullptr ? static_cast<int>(TaskData_->size()) : 0);
}

void TaskWindow::RenderRow(int index, tk::Component& row) {
    if (TaskData_ == nullptr || index < 0 || index >= static_cast<int>(TaskData_->size()))
        return;
    TaskData& tmp = *(*TaskData_)[static_cast<std::size_t>(index)];
    const bool claimable = tmp.CanClaim_();
    const int max = tmp.MaxProgress_();

    MTextFormat(row.GetChild("desc"), tmp.Desc_(),
                tmp.IntParams_() != 0 ? std::to_string(tmp.IntParams_()) : tmp.StrValue_());
    if (auto* bar = row.GetChild<tk::ProgressBar>("bar")) {
        const bool full = max == 0 && claimable;
        bar->SetMax(full ? 1 : max);
        bar->SetValue(full ? 1 : tmp.Progress_);
    }
    if (tk::Element* coin = row.GetChild("coinLab"))
        coin->SetText("x" + std::to_string(tmp.Reward_()));
    // A row that an earlier claim faded out is handed on by the list to another task.
    row.SetAlpha(1);

    TaskData* record = &tmp;
    tk::Ref<tk::Component> rowRef(&row);
    if (auto* claim = row.GetChild<tk::Button>("_ClaimBtn")) {
        claim->onClick.Clear();
        Listen(claim->onClick, [this, record, rowRef](tk::EventContext&) {
            if (tk::Component* shown = rowRef.Get())
                OnClaim(*record, *shown);
        });
        claim->SetVisible(claimable);
        if (claimable)
            MText_(claim, "领取");
    }
    if (auto* goTo = row.GetChild<tk::Button>("_GoToBtn")) {
        goTo->SetVisible(!claimable);
        if (!claimable) {
            MText_(goTo, "前往");
            goTo->onClick.Clear();
            Listen(goTo->onClick, [this, record](tk::EventContext&) { OnGoTo(*record); });
        }
    }
}

void TaskWindow::OnClaim(TaskData& tmp, tk::Component& row) {
    if (tmp.Claimed_)
        return;
    if (TaskMgr_ != nullptr)
        TaskMgr_->Claim(tmp);
    else
        tmp.Claimed_ = true;
    tk::Vec2 start = AppParam::offxy;
    if (tk::Element* icon = row.GetChild("icon"))
        start = icon->LocalToGlobal(icon->Size() * 0.5f);
    const int reward = tmp.Reward_();
    // The coins are credited when the row has faded out; the fade's length is taken from the
    // row, but the crediting does not depend on the row, which the list may hand to another
    // task or the window may take down in the meantime.
    CallBack credit = [reward, refresh = Guard([this] { RefashList(); })]() mutable {
        Msg::Send(MsgID::InCome, reward);
        refresh();
    };
    tk::Ref<tk::Component> rowRef(&row);
    FlyCoins(start, CoinBtnPos_, CoinIcon(), [rowRef, credit = std::move(credit)]() mutable {
        tk::Component* shown = rowRef.Get();
        tk::Transition* hidden = shown != nullptr ? shown->GetTransition("Hidden") : nullptr;
        tk::Stage* stage = shown != nullptr ? shown->GetStage() : tk::Stage::Current();
        if (hidden == nullptr || stage == nullptr) {
            credit();
            return;
        }
        hidden->Play();
        stage->Tweens().DelayedCall(hidden->Duration(), std::move(credit));
    });
}

void TaskWindow::OnGoTo(TaskData& tmp) {
    switch (ActionFor(tmp.Type_())) {
    case GoTo::Close:
        Close();
        break;
    case GoTo::Video:
        WatchVideoForCoins();
        break;
    case GoTo::Share:
        Msg::Send(MsgID::OnShare);
        break;
    case GoTo::Nothing:
        break;
    }
}

void TaskWindow::WatchVideoForCoins() {
    // The amount offered is the one shown when the button was pressed, whatever the video
    // changes about it.
    const int amount = ShopMgr::FreeGetCoins();
    Msg::ShowVideo(Guard([this, amount](bool watched) {
        if (!watched)
            return;
        FlyCoins(AppParam::offxy, CoinBtnPos_, CoinIcon(), [amount] { Msg::Send(MsgID::InCome, amount); });
    }));
}

} // namespace mivo
