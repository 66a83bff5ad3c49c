/*
 * Windows enter through AddChild, which hands the component to the container and records the
 * window in Data_; RemoveChild undoes both. Data_ keeps build order, whereas the container's child
 * order decides what is drawn on top, so GetLast and TopWindow can name different windows. Each
 * tick first fits the layout to the stage, then updates the timed windows, then runs the banner
 * and inactivity counters. Touches on the container reset the inactivity count, and keys go to the
 * topmost window alone. InitMgr has to run before any of this, since it creates the container.
 */
#include "ui/UIRoot.h"

#include "core/Msg.h"
#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "data/LocalisedText.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"
#include "ui/IUI.h"
#include "ui/Pop2Txt.h"
#include "ui/UIBase.h"

#include <algorithm>
#include <initializer_list>

namespace mivo {

UIRoot::UIRoot() = default;

// Data_ holds plain pointers to windows owned elsewhere, so clearing it destroys none of them. It
// is emptied before the container is disposed, so that code reached by the disposal finds no
// window listed. The instance pointer is cleared only if it still refers to this object.
UIRoot::~UIRoot() {
    if (inst == this)
        inst = nullptr;
    Data_.clear();
    if (tk::Component* container = UIRoot_.Get())
        container->Dispose();
    detached_.reset();
    Msg::PopText = nullptr;
}

void UIRoot::InitMgr() {
    inst = this;
    auto container = std::make_unique<tk::Component>();
    container->SetName("UIRoot");
    // The container is reached only through the windows in it, so touches on bare screen pass
    // through to whatever lies below.
    container->SetOpaque(false);
    for (tk::EventSlot* touch : {&container->onTouchBegin, &container->onTouchMove, &container->onTouchEnd})
        containerListeners_.push_back(touch->Add([this](tk::EventContext&) { OnNoUse(); }));
    containerListeners_.push_back(container->onClick.Add([](tk::EventContext& context) {
        // A chain of one is the container itself: a click beside every window.
        if (context.Chain().size() >= 2)
            Msg::PlaySound(ClickSound);
    }));
    // Taken before the container is moved to the stage or to detached_; afterwards this reference
    // is the way to reach it in both cases.
    UIRoot_ = tk::Ref<tk::Component>(container.get());
    if (tk::Stage* stage = tk::Stage::Current()) {
        container->SetSize(stage->Size());
        stage->Root().AddChild(std::move(container));
    } else {
        detached_ = std::move(container);
    }

    Bind(MsgID::ChangeLge, [this](IMsg* m) { return OnChangeLge(m); });
    Bind(MsgID::RefashCoin, [this](IMsg* m) { return OnRefashCoin(m); });

    InstallTextLocaliser();
    Msg::PopText = [](tk::Vec2 pos, const std::string& text, float time, int height) {
        Pop2Txt::Get(pos, text, time, nullptr, height);
    };
}

// A window already listed keeps its place and is not added twice. The window is listed even when
// there is no component or no container; in the latter case the component is destroyed on return.
void UIRoot::AddChild(IUI* ui, std::unique_ptr<tk::Component> wnd) {
    if (ui == nullptr)
        return;
    if (tk::Component* container = UIRoot_.Get(); container != nullptr && wnd != nullptr)
        container->AddChild(std::move(wnd));
    if (std::find(Data_.begin(), Data_.end(), ui) == Data_.end())
        Data_.push_back(ui);
}

void UIRoot::RemoveChild(IUI* ui) {
    if (ui == nullptr)
        return;
    if (tk::Component* wnd = ui->Wnd_(); wnd != nullptr && !wnd->IsDisposed())
        wnd->Dispose();
    std::erase(Data_, ui);
}

IUI* UIRoot::GetLast() const {
    for (auto it = Data_.rbegin(); it != Data_.rend(); ++it) {
        IUI* ui = *it;
        if (!ui->IsShow_())
            continue;
        const auto* ads = dynamic_cast<const IAdsStatus*>(ui);
        if (ads != nullptr && ads->CanShowAdsBanner_() == 255)
            continue;
        return ui;
    }
    return nullptr;
}

IUI* UIRoot::TopWindow() const {
    tk::Component* container = UIRoot_.Get();
    if (container == nullptr)
        return nullptr;
    // The highest index is drawn last, so the search runs downwards. A visible child that belongs
    // to no listed window is passed over and the search goes on below it.
    for (int i = container->NumChildren() - 1; i >= 0; --i) {
        tk::Element* child = container->ChildAt(i);
        if (child == nullptr || child->IsDisposed() || !child->Visible())
            continue;
        for (IUI* ui : Data_)
            if (ui->Wnd_() == child)
                return ui;
    }
    return nullptr;
}

namespace {

// The top window when it can take a key: open and not on its way out.
UIBase* KeyWindow(IUI* top) {
    // Casting null gives null, so an empty window stack needs no check of its own. While the top
    // window is closing the key is refused, not passed to the window beneath.
    auto* window = dynamic_cast<UIBase*>(top);
    return window != nullptr && !window->IsClosing() ? window : nullptr;
}

} // namespace

bool UIRoot::BackKey() {
    UIBase* window = KeyWindow(TopWindow());
    return window != nullptr && window->OnBackKey();
}

bool UIRoot::KeyDown(const KeyChord& chord) {
    UIBase* window = KeyWindow(TopWindow());
    return window != nullptr && window->OnKey(chord);
}

void UIRoot::FitToStage() {
    tk::Component* container = UIRoot_.Get();
    tk::Stage* stage = container != nullptr ? container->GetStage() : nullptr;
    if (stage == nullptr || container->Size() == stage->Size())
        return;
    // Resizing the container first makes the size comparison above succeed on the next tick, so
    // the windows are laid out once per change.
    container->SetSize(stage->Size());
    for (IUI* ui : Data_)
        if (tk::Component* wnd = ui->Exist_() ? ui->Wnd_() : nullptr)
            UIBase::FitWindow(*wnd, *stage);
}

bool UIRoot::OnUpdate(int tick) {
    FitToStage();
    // A window may close during its update and leave the list; the length is read anew.
    for (std::size_t i = 0; i < Data_.size(); ++i)
        if (auto* timed = dynamic_cast<ITime*>(Data_[i]))
            timed->OnUpdate(tick);

    Time_ += tick;
    // The limit must be exceeded: with ticks of 16 ms the count reaches 96 after six and 112 after
    // seven, so the mask goes out on every seventh tick. The count restarts at 0 even when no
    // window qualifies and nothing is sent.
    if (Time_ > MaxTime_) {
        Time_ = 0;
        if (IUI* last = GetLast()) {
            const auto* ads = dynamic_cast<const IAdsStatus*>(last);
            const int mask = ads != nullptr ? ads->CanShowAdsBanner_() : 0;
            Msg::Send(MsgID::AdsPos, static_cast<std::int32_t>(mask));
        }
    }

    NoUseTouchTime_ += tick;
    if (NoUseTouchTime_ > TouchMaxTime_) {
        // Stepping back instead of clearing makes repeats come sooner than the first report. With
        // 16 ms ticks the first comes at 30016, leaving 27816; 137 ticks later the count is 30008
        // and the next goes out.
        NoUseTouchTime_ -= NoUseRepeat;
        Msg::Send(MsgID::NoClicksForLongTime);
        NoUseEvent_ = true;
    }
    return true;
}

void UIRoot::OnNoUse() {
    NoUseTouchTime_ = 0;
    if (NoUseEvent_) {
        // Cleared before the call, so a touch handled inside StopFinger does not call it again.
        NoUseEvent_ = false;
        if (StopFinger)
            StopFinger();
    }
}

IMsgRst* UIRoot::OnChangeLge(IMsg* /*msg*/) {
    // Texts that come from the packages follow the language by themselves; the windows then
    // set the texts they chose in code.
    if (tk::Component* container = UIRoot_.Get())
        container->Relocalise();
    for (std::size_t i = 0; i < Data_.size(); ++i)
        Data_[i]->ChangeLge();
    return MsgRstInt::One();
}

IMsgRst* UIRoot::OnRefashCoin(IMsg* msg) {
    const auto* m = dynamic_cast<const MsgInt*>(msg);
    if (m == nullptr)
        return MsgRstInt::One();
    // Walked by index because a window's handler may change the list, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < Data_.size(); ++i)
        Data_[i]->RefashCoin(m->Value_);
    return MsgRstInt::One();
}

} // namespace mivo
