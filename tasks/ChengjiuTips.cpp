/*
 * Fills and plays the announcement banner. Both kinds of announcement open the window through
 * Present, choose a page of the "Model" controller, write the text and play "show", whose end
 * closes the window. Missing controllers and transitions are skipped. Dic_ keeps SetValue from
 * repeating a name; ShowScore has no such memory.
 */
#include "tasks/ChengjiuTips.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "rank/UserSDKMgr.h"
#include "tasks/TaskData.h"
#include "toolkit/Component.h"
#include "toolkit/Controller.h"
#include "toolkit/Transition.h"

#include <algorithm>

namespace mivo {

namespace {

// Level badges the banner has: 0 to 9; higher levels show the last.
constexpr int TopBadge = 9;

void Select(tk::Controller* controller, int index) {
    if (controller != nullptr)
        controller->SetSelectedIndex(index);
}

} // namespace

bool ChengjiuTips::OnOpen() {
    tips = tk::Ref<tk::Button>(Child<tk::Button>("tips"));
    if (tk::Button* banner = tips.Get())
        LvLab_ = tk::Ref<tk::Element>(banner->GetChild("_LvLab"));
    else
        LvLab_.Reset();
    return UIBase::OnOpen();
}

tk::Transition* ChengjiuTips::Show_() const {
    return Wnd_() != nullptr ? Wnd_()->GetTransition("show") : nullptr;
}

tk::Controller* ChengjiuTips::Model_() const {
    return tips ? tips->GetController("Model") : nullptr;
}

tk::Controller* ChengjiuTips::Lv_() const {
    return tips ? tips->GetController("lv") : nullptr;
}

// Only opens the window and reports whether it now exists; the callers play "show" themselves.
bool ChengjiuTips::Present() {
    Open();
    return Exist_();
}

void ChengjiuTips::SetValue(TaskData& Value_) {
    const std::optional<std::string> name = Value_.ChengjiuName_();
    if (!name || Dic_.contains(*name) || !Present())
        return;
    const int level = Value_.Lv_();
    Select(Model_(), 0);
    // Recorded only after Present succeeded, so an achievement whose banner failed to open can
    // still be announced later.
    Dic_.insert(*name);
    MText_(tips.Get(), *name);
    MTextFormat(LvLab_.Get(), "Lv.{0}", level);
    if (tk::Transition* show = Show_())
        show->Play(Guard([this] { Close(); }));
    ServerChengjiu(*name, level);
    Msg::PlaySound(Sound);
    // The badge is limited but the text is not: level 12 reads "Lv.12" beside badge 9.
    Select(Lv_(), std::clamp(level, 0, TopBadge));
}

void ChengjiuTips::ServerChengjiu(const std::string& name, int level) {
    const auto id = DataSDK_.find(name);
    if (id == DataSDK_.end())
        return;
    // Level 3 is sent as step 3; level 0 goes through SetAchievement with 100 instead.
    if (level != 0)
        UserSDKMgr::SetAchievementStep(id->second, level);
    else
        UserSDKMgr::SetAchievement(id->second, 100);
    Msg::PlaySound(Sound);
}

void ChengjiuTips::ShowScore(int score) {
    if (!Present())
        return;
    Select(Model_(), 1);
    Select(Lv_(), 0);
    MTextFormat(tips.Get(), "超越第{0}名", score);
    if (tk::Transition* show = Show_())
        show->Play(Guard([this] { Close(); }));
}

} // namespace mivo
