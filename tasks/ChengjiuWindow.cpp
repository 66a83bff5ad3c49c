/*
 * Shows the highest claimed level of each achievement. Opening the window wires the exit button,
 * then FillGrid asks Levels for a summary of the task records, which come over the bus, and writes
 * it to the badges by position. A missing panel or badge, or an absent task list, leaves the
 * affected part as it was.
 */
#include "tasks/ChengjiuWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "tasks/TaskData.h"
#include "toolkit/Component.h"
#include "toolkit/Controller.h"

#include <algorithm>

namespace mivo {

bool ChengjiuWindow::OnOpen() {
    ExitBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_ExitBtn"));
    if (tk::Button* exit = ExitBtn_.Get())
        Listen(exit->onClick, [this](tk::EventContext&) { Close(); });
    const bool opened = UIBase::OnOpen();
    FillGrid();
    return opened;
}

void ChengjiuWindow::ChangeLge() {
    MText_(Child("title"), "成就！");
}

// Claimed A records at levels 1 and 2, an unclaimed A at 3 and an unclaimed B give {A, 2}, {B,
// -1}. The vector keeps first-seen order, which decides the badge each achievement gets.
std::vector<std::pair<std::string, int>> ChengjiuWindow::Levels() {
    std::vector<std::pair<std::string, int>> levels;
    auto* result = dynamic_cast<MsgRstListTaskData*>(Msg::Send(MsgID::TaskList));
    if (result == nullptr || result->Result_ == nullptr)
        return levels;
    for (TaskData& record : *result->Result_) {
        if (!record.HaveChengjiu_())
            continue;
        const std::string name = record.ChengjiuName_().value_or("");
        auto entry =
            std::find_if(levels.begin(), levels.end(), [&](const auto& e) { return e.first == name; });
        if (entry == levels.end()) {
            levels.emplace_back(name, -1);
            // emplace_back may reallocate and invalidate iterators, so this one is taken afresh.
            entry = levels.end() - 1;
        }
        if (record.Claimed_ && record.Lv_() > entry->second)
            entry->second = record.Lv_();
    }
    return levels;
}

void ChengjiuWindow::FillGrid() {
    auto* panel = Child<tk::Component>("Panel");
    if (panel == nullptr)
        return;
    const std::vector<std::pair<std::string, int>> levels = Levels();
    const int shown = std::min(Badges, static_cast<int>(levels.size()));
    for (int i = 0; i < shown; ++i) {
        auto* badge = panel->GetChild<tk::Button>(std::to_string(i));
        if (badge == nullptr)
            continue;
        const auto& [name, level] = levels[static_cast<std::size_t>(i)];
        MText_(badge, name);
        badge->SetIcon("ui://" + std::string(BadgePackage) + "/" + name);
        // Level -1 is grey on page 0, level 0 is on page 0 without the grey, and level 2 gets
        // "lv.2" and page 1.
        if (level > 0)
            if (tk::Element* lv = badge->GetChild("_LvLab"))
                lv->SetText("lv." + std::to_string(level));
        if (tk::Controller* model = badge->GetController("Model"))
            model->SetSelectedIndex(level > 0 ? 1 : 0);
        badge->SetGrayed(level == -1);
    }
}

} // namespace mivo
