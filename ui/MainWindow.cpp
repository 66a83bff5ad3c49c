/*
 * Runs the main window: a looping picture carousel with its dots, and buttons that only send
 * messages. OnOpen finds the parts and resets the carousel's state, OnShow treats the first
 * showing apart by a flag in the store, and OnUpdate turns the carousel by time. The marked dot is
 * worked out from the positions of the cells and not from index, so it is checked again on each
 * tick.
 */
#include "ui/MainWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/List.h"
#include "toolkit/Loader.h"
#include "toolkit/Packages.h"
#include "toolkit/Shape.h"
#include "toolkit/Transition.h"

#include <cmath>

namespace mivo {

namespace {

constexpr tk::Color DotMarked{1.0f, 0.435f, 0.569f, 1};  // #FF6F91
constexpr tk::Color DotPlain{0.851f, 0.812f, 0.949f, 1}; // #D9CFF2

} // namespace

// Picture names count from 1 while list items count from 0, so i = 0 gives "轮播图_1" and i = 9 gives
// "轮播图_10".
std::string MainWindow::CarouselUrl(int i) {
    return tk::Packages::Url("Game", "轮播图_" + std::to_string(i + 1));
}

bool MainWindow::OnOpen() {
    MaleBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_MaleBtn"));
    FemaleBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_FemaleBtn"));
    HistoryBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_HistoryBtn"));
    DescLab_ = tk::Ref<tk::Element>(Child("_DescLab"));
    List_ = tk::Ref<tk::List>(Child<tk::List>("_List"));
    Dots_ = tk::Ref<tk::Component>(Child<tk::Component>("_Dots"));
    // Forgets the dot marked on an earlier component, so that MarkDot below paints the new dots as
    // soon as a centred picture is found.
    markedDot_ = -1;
    if (tk::Button* male = MaleBtn_.Get())
        Listen(male->onClick, [this](tk::EventContext&) { OnMale(); });
    if (tk::Button* female = FemaleBtn_.Get())
        Listen(female->onClick, [this](tk::EventContext&) { OnFemail(); });
    if (tk::Button* history = HistoryBtn_.Get()) {
        Listen(history->onClick, [this](tk::EventContext&) { OnHistory(); });
        history->SetVisible(true);
    }
    if (tk::Button* setting = Child<tk::Button>("_SettingBtn"))
        Listen(setting->onClick, [](tk::EventContext&) { Msg::Send(MsgID::OpenSettingWnd); });
    if (tk::List* list = List_.Get()) {
        list->SetVirtual(true);
        list->SetLooping(true);
        list->itemRenderer = [](int i, tk::Component& cell) {
            const std::string url = CarouselUrl(i);
            if (auto* button = dynamic_cast<tk::Button*>(&cell))
                button->SetIcon(url);
            else if (auto* icon = cell.GetChild<tk::Loader>("icon"))
                icon->SetUrl(url);
        };
        list->SetNumItems(CarouselCount);
        // The first picture sits in the middle with its neighbours peeking in at the sides.
        const float cell = list->CellSize().x;
        // With a list 600 wide and a cell 400 wide the position becomes -100, which leaves 100 on
        // each side for the neighbours. A cell as wide as the list needs no shift.
        if (cell > 0 && cell < list->Width())
            list->SetScrollPosition(-(list->Width() - cell) / 2);
    }
    index = 0;
    SumTime_ = 0;
    MarkDot();
    return UIBase::OnOpen();
}

void MainWindow::ChangeLge() {
    MText_(MaleBtn_.Get(), "男生");
    MText_(FemaleBtn_.Get(), "女生");
    MText_(HistoryBtn_.Get(), "历史");
    MText_(DescLab_.Get(), "选择你的性别开始");
}

bool MainWindow::OnShow() {
    // An earlier first showing may have hidden the button on this same component, so it is made
    // visible before the flag is looked at.
    if (tk::Button* history = HistoryBtn_.Get())
        history->SetVisible(true);
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    // A missing store or a missing key reads as 0 and counts as the first showing.
    const int shown = store != nullptr ? store->GetInt(MainWindowKey).value_or(0) : 0;
    tk::Transition* showDesc = Wnd_() != nullptr ? Wnd_()->GetTransition("ShowDesc") : nullptr;
    if (shown != 0) {
        if (showDesc != nullptr)
            showDesc->Stop(tk::TransitionStop::Complete);
        if (tk::Element* desc = DescLab_.Get())
            desc->SetVisible(false);
    } else {
        if (showDesc != nullptr)
            showDesc->Play();
        // The flag is saved as soon as the first showing begins. If that fails, the error is
        // logged and the window still opens, but the next showing may count as the first again.
        if (store == nullptr || !store->SetInt(MainWindowKey, 1))
            eng::LogError("无法保存主界面的首次显示：" + std::string(MainWindowKey));
        if (tk::Button* history = HistoryBtn_.Get())
            history->SetVisible(false);
    }
    return UIBase::OnShow();
}

bool MainWindow::OnUpdate(int tick) {
    SumTime_ += tick;
    // The comparison is strict and the excess is dropped: with ticks of 16 ms the sum reaches 3008
    // before the step comes, and counting starts again from 0.
    if (SumTime_ > StepTime) {
        index = (index + 1) % CarouselCount;
        SumTime_ = 0;
        if (tk::List* list = List_.Get())
            list->ScrollBySteps(1, tk::ScrollAnimation::Animated);
    }
    // Runs on each tick, not just after a step, so that the mark also follows a drag and the
    // animated scroll.
    MarkDot();
    return false;
}

int MainWindow::CentredPicture() const {
    const tk::List* list = List_.Get();
    if (list == nullptr)
        return -1;
    // The user may drag the carousel too, so the marked picture follows what is shown rather
    // than the count of automatic steps.
    const float middle = list->Width() / 2;
    int best = -1;
    float bestDistance = 0;
    // Compares the middle of each cell with the middle of the list. In a list 600 wide, a cell at
    // 100 with width 400 has distance 0 and wins over one at -300, whose distance is 400. On a tie
    // the earlier cell stays.
    for (const tk::Component* cell : list->Cells()) {
        const float distance = std::abs(cell->X() + cell->Width() / 2 - middle);
        if (best < 0 || distance < bestDistance) {
            best = list->ItemIndexOf(cell);
            bestDistance = distance;
        }
    }
    return best;
}

void MainWindow::MarkDot() {
    tk::Component* dots = Dots_.Get();
    const int centred = CentredPicture();
    // The dots are repainted only when the centred picture has changed, which keeps the call on
    // each tick cheap.
    if (dots == nullptr || centred == markedDot_)
        return;
    markedDot_ = centred;
    for (int i = 0; i < dots->NumChildren(); ++i) {
        auto* dot = dynamic_cast<tk::Shape*>(dots->ChildAt(i));
        if (dot == nullptr)
            continue;
        // When no picture is centred, -1 matches no dot and the shapes all turn plain.
        const bool marked = i == centred;
        dot->SetFillColor(marked ? DotMarked : DotPlain);
        dot->SetScale(marked ? tk::Vec2{1.35f, 1.35f} : tk::Vec2{1, 1});
    }
}

void MainWindow::OnMale() {
    // The first argument carries the choice: 1 for the boy here, 0 for the girl in OnFemail.
    Msg::Send(MsgID::StartPinlo, 1, -1);
}

void MainWindow::OnFemail() {
    Msg::Send(MsgID::StartPinlo, 0, -1);
}

void MainWindow::OnHistory() {
    Msg::Send(MsgID::OpenHistory);
}

} // namespace mivo
