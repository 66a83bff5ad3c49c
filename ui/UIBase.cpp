/*
 * Carries a window through its life: built from its package, shown, closed, and built anew at the
 * next opening. Open creates a component only when no live one exists; otherwise it reuses the
 * present one and calls off a close in progress. Close blocks input and starts the closing
 * transition, whose end runs OnClose and removes the component. The closing_ flag links these
 * paths. Derived windows hook in through OnOpen, OnShow, OnClose and ChangeLge.
 */
#include "ui/UIBase.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/Log.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Loader.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/Transition.h"
#include "ui/UIRoot.h"
#include "ui/UITransition.h"
#include "ui/WindowLayout.h"

#include <string>
#include <vector>

namespace mivo {

namespace {

// Seconds between a click on the close button and the call of Close.
constexpr float CloseDelay = 0.2f;
// Edge length of the square input blocker, in the window's units.
constexpr float OccludeSize = 10000;
constexpr float PulseScale = 1.8f;
constexpr float PulseSeconds = 0.1f;

} // namespace

UIBase::UIBase() = default;

// Ends lifetime_ before the component goes. Without a root to remove the child, the window
// disposes of the component itself.
UIBase::~UIBase() {
    lifetime_.End();
    if (UIRoot::inst != nullptr)
        UIRoot::inst->RemoveChild(this);
    else if (tk::Component* wnd = wnd_.Get())
        wnd->Dispose();
}

// A reference that is set is not enough, since the component behind it may already be disposed.
bool UIBase::Exist_() const {
    const tk::Component* wnd = wnd_.Get();
    return wnd != nullptr && !wnd->IsDisposed();
}

bool UIBase::IsShow_() const {
    return Exist_() && wnd_->Visible();
}

tk::Component* UIBase::Wnd_() const {
    return wnd_.Get();
}

void UIBase::SetWnd_(tk::Component* wnd) {
    wnd_ = tk::Ref<tk::Component>(wnd);
}

tk::Stage* UIBase::GetStage() const {
    if (tk::Component* wnd = wnd_.Get())
        if (tk::Stage* stage = wnd->GetStage())
            return stage;
    return tk::Stage::Current();
}

tk::Element* UIBase::Child(std::string_view path) const {
    tk::Component* wnd = wnd_.Get();
    return wnd != nullptr ? wnd->GetChildByPath(path) : nullptr;
}

// The window's own children win: a path found both there and in the bottom panel gives the
// window's child.
tk::Element* UIBase::Find(std::string_view path) const {
    if (tk::Element* direct = Child(path))
        return direct;
    tk::Component* panel = BtmPanel_.Get();
    return panel != nullptr ? panel->GetChildByPath(path) : nullptr;
}

void UIBase::WireSwitch(tk::Button* button, MsgID status, MsgID set) {
    if (button == nullptr)
        return;
    button->SetMode(tk::ButtonMode::Check);
    // The current state is asked for while wiring; a null answer shows the switch as off.
    IMsgRst* answer = Msg::Send(status);
    button->SetSelected(answer != nullptr && answer->B_());
    // The button has taken its new state by the time its click listeners run.
    tk::Ref<tk::Button> ref(button);
    // The listener keeps a reference instead of the bare pointer and sends nothing once the button
    // is gone.
    Listen(button->onClick, [ref, set](tk::EventContext&) {
        if (const tk::Button* b = ref.Get())
            Msg::Send(set, b->Selected() ? 1 : 0);
    });
}

void UIBase::Hide() {
    if (!Exist_())
        return;
    wnd_->SetVisible(false);
    OnHide();
}

// On a window that is already open this replays the opening transition, brings it to the front and
// runs OnShow again, but not OnOpen, which belongs to Build.
void UIBase::Open() {
    if (!Exist_()) {
        // OnOpen may already have closed the fresh component.
        if (!Build() || !Exist_())
            return;
    } else if (closing_) {
        StopClosing();
    }
    Transition_->Show(Guard([this] { OnOpened(); }));
    Show();
}

// Both failure exits come before the first member is changed, so a failed build leaves the
// window's state as it was.
bool UIBase::Build() {
    UIRoot* root = UIRoot::inst;
    tk::Component* container = root != nullptr ? root->Container() : nullptr;
    tk::Stage* stage = container != nullptr ? container->GetStage() : nullptr;
    if (stage == nullptr) {
        eng::LogWarning("窗口无法打开，界面根不在舞台上：" + PkgName_() + "/" + WndName_());
        return false;
    }
    auto transition = std::make_unique<UITransition>();
    tk::Packages::Add("UI/" + PkgName_());
    std::unique_ptr<tk::Component> created = tk::Packages::Create(PkgName_(), WndName_());
    if (created == nullptr)
        return false; // the toolkit has logged what is missing
    Transition_ = std::move(transition);
    closing_ = false;
    CloseTwen_ = {};
    // References into the previous component are dropped because the Init steps assign only what
    // they find. Without this, a missing "_CoinBtn" would leave CoinBtn_ pointing at the old
    // button.
    Occlude_.Reset();
    CoinBtn_.Reset();
    CoinIcon_.Reset();
    CloseBtn_.Reset();
    BtmPanel_.Reset();
    TitleLab_.Reset();
    BgIcon_.Reset();

    tk::Component& wnd = *created;
    // The reference is taken before the unique_ptr moves into the root; the component itself stays
    // at the same address, so `wnd` remains usable below.
    wnd_ = tk::Ref<tk::Component>(&wnd);
    root->AddChild(this, std::move(created));

    // The window fills the screen with its centre on the screen's centre point; a design of
    // another aspect ratio is centred in it.
    wnd.SetBatching(UIBatching_());
    wnd.SetPivot({0.5f, 0.5f}, tk::PivotMode::Anchor);
    InitLayout(wnd);
    FitWindow(wnd, *stage);

    InitCoinBtn();
    InitBtmPanel();
    InitOpenTrans();
    InitCloseTrans();
    InitBgIcon();
    // Runs after the Init steps, since ChangeLge may write to the title and close button they
    // found. Its result is not used: Build returns true even if OnOpen closed the window.
    OnOpen();
    return true;
}

void UIBase::FitWindow(tk::Component& wnd, const tk::Stage& stage) {
    const tk::Vec2 size = stage.Size();
    // The screen's centre point is the one start-up delivered, unless the screen has been
    // resized since (a desktop window), when it is the middle of the new screen.
    const tk::Vec2 screen = stage.ScreenSize();
    const bool startScreen = AppParam::ScreenWidth_ == static_cast<int>(screen.x) &&
                             AppParam::ScreenHeight_ == static_cast<int>(screen.y);
    // Needs the design size, so it must run before SetSize overwrites it.
    FitToScreen(wnd, wnd.Size(), size);
    wnd.SetSize(size);
    // The pivot is the window's middle and serves as its anchor, so this position is that of the
    // centre: on a resized 1080 x 1920 stage it is (540, 960).
    wnd.SetPosition(startScreen ? AppParam::offxy : size * 0.5f);
}

void UIBase::Show() {
    tk::Component* wnd = wnd_.Get();
    if (!Exist_())
        return;
    wnd->SetVisible(true);
    if (tk::Component* parent = wnd->Parent())
        parent->BringToFront(wnd);
    OnShow();
}

void UIBase::OnlyShow() {
    if (Exist_())
        wnd_->SetVisible(true);
}

// A second call during the closing transition does nothing, so OnClose runs once per close.
void UIBase::Close() {
    if (!Exist_() || closing_)
        return;
    closing_ = true;
    DisTouch();
    Transition_->Close(Guard([this] {
        // Cleared before OnClose, which an override may extend, so the flag no longer reports a
        // close in progress there.
        closing_ = false;
        OnClose();
    }));
}

void UIBase::StopClosing() {
    if (Transition_)
        Transition_->StopClosing();
    // A delayed close from the button may still be waiting; left alive, it would close the window
    // just reopened.
    CloseTwen_.Kill();
    closing_ = false;
    CanTouch();
}

// After this Exist_ is false, so the next Open builds a new component.
bool UIBase::OnClose() {
    if (Exist_()) {
        if (UIRoot::inst != nullptr)
            UIRoot::inst->RemoveChild(this);
        else
            wnd_->Dispose();
    }
    wnd_.Reset();
    return true;
}

bool UIBase::OnUpdate(int /*tick*/) {
    return false;
}

// Creates the blocker at most once per component; whether it takes touches is left to DisTouch and
// CanTouch.
void UIBase::InitOcclude() {
    tk::Component* wnd = wnd_.Get();
    if (!Exist_() || (Occlude_ && !Occlude_->IsDisposed()))
        return;
    std::unique_ptr<tk::Component> occlude = tk::Packages::Create("UtilsPkg", "_Occlude");
    if (occlude == nullptr)
        return;
    occlude->SetName("_Occlude");
    occlude->SetSize({OccludeSize, OccludeSize});
    // Centres the square on the window: for a size of 1080 x 1920 its corner lies at (-4460,
    // -4040), reaching 5000 units from the middle each way.
    occlude->SetPosition(wnd->Size() * 0.5f - tk::Vec2{OccludeSize / 2, OccludeSize / 2});
    Occlude_ = tk::Ref<tk::Component>(wnd->AddChild(std::move(occlude)));
}

void UIBase::DisTouch() {
    InitOcclude();
    if (tk::Component* occlude = Occlude_.Get()) {
        occlude->SetTouchable(true);
        // Must lie above its siblings to catch their touches, including children added after it.
        if (tk::Component* wnd = wnd_.Get())
            wnd->BringToFront(occlude);
    }
}

// The blocker stays in the window and merely stops taking touches, ready for the next DisTouch.
void UIBase::CanTouch() {
    InitOcclude();
    if (tk::Component* occlude = Occlude_.Get())
        occlude->SetTouchable(false);
}

void UIBase::InitBtmPanel() {
    // Set first, because the title and the close button are looked up inside the panel.
    if (tk::Component* wnd = wnd_.Get())
        BtmPanel_ = tk::Ref<tk::Component>(wnd->GetChild<tk::Component>("_BtmPanel"));
    InitTitle();
    InitCloseBtn();
}

void UIBase::InitTitle() {
    if (tk::Component* panel = BtmPanel_.Get())
        TitleLab_ = tk::Ref<tk::Element>(panel->GetChild("title"));
}

void UIBase::InitCloseBtn() {
    tk::Component* panel = BtmPanel_.Get();
    if (panel == nullptr)
        return;
    if (auto* close = panel->GetChild<tk::Button>("_CloseBtn")) {
        CloseBtn_ = tk::Ref<tk::Button>(close);
        Listen(close->onClick, [this](tk::EventContext& context) { OnCloseBtn(&context); });
    }
    // The blank area closes the window only where the window allows it, and takes the same delayed
    // path as the button.
    if (CanCloseForBlank_())
        if (tk::Element* blank = panel->GetChild("_Blank"))
            Listen(blank->onClick, [this](tk::EventContext&) { BlankOnClick(); });
}

void UIBase::BlankOnClick() {
    OnCloseBtn(nullptr);
}

void UIBase::OnCloseBtn(tk::EventContext* /*context*/) {
    // Further clicks within the 0.2 s delay are ignored, so they neither restart it nor queue a
    // second close.
    if (CloseTwen_.IsActive())
        return;
    InitOcclude();
    tk::Stage* stage = GetStage();
    if (stage == nullptr)
        return;
    // Close is virtual, so an override such as StopWindow's, which logs first, runs here too.
    CloseTwen_ = stage->Tweens().DelayedCall(CloseDelay, Guard([this] { Close(); }));
    CloseTwen_.SetTarget(wnd_.Get());
}

void UIBase::InitOpenTrans() {
    if (tk::Component* wnd = wnd_.Get())
        Transition_->InitOpenTrans({wnd->GetTransition("up_in"), wnd->GetTransition("left_in")});
}

void UIBase::InitCloseTrans() {
    if (tk::Component* wnd = wnd_.Get())
        Transition_->InitCloseTrans({wnd->GetTransition("down_out"), wnd->GetTransition("right_out")});
}

void UIBase::InitBgIcon() {
    tk::Component* wnd = wnd_.Get();
    if (wnd == nullptr)
        return;
    if (auto* bg = wnd->GetChild<tk::Loader>("_BgIcon")) {
        BgIcon_ = tk::Ref<tk::Loader>(bg);
        SetBgIcon();
    }
}

void UIBase::InitCoinBtn() {
    tk::Component* wnd = wnd_.Get();
    auto* coin = wnd != nullptr ? wnd->GetChild<tk::Button>("_CoinBtn") : nullptr;
    if (coin == nullptr)
        return;
    CoinBtn_ = tk::Ref<tk::Button>(coin);
    Listen(coin->onClick, [this](tk::EventContext&) { OpenShop(); });
    // Kept as the amount RefashCoin compares the next value with.
    CoinNum_ = Msg::GetCoins();
    coin->SetTitle(std::to_string(CoinNum_));
    if (auto* icon = coin->GetChild<tk::Image>("icon")) {
        CoinIcon_ = tk::Ref<tk::Image>(icon);
        // The icon's centre in global coordinates. It depends on the window's size and position,
        // so FitWindow has to run before this.
        CoinBtnPos_ = icon->LocalToGlobal(icon->Size() * 0.5f);
    }
}

void UIBase::RefashCoin(int value) {
    tk::Button* coin = CoinBtn_.Get();
    if (coin == nullptr)
        return;
    coin->SetTitle(std::to_string(value));
    // Any loss pulses, a gain only up to 9: from 100, the values 95 and 109 pulse, while 100 and
    // 110 just change the number.
    const bool pulse = value < CoinNum_ || (value > CoinNum_ && value - CoinNum_ <= 9);
    tk::Image* icon = CoinIcon_.Get();
    if (pulse && icon != nullptr) {
        // Stops a pulse still running, so that two tweens do not drive the icon's scale at once.
        if (tk::Stage* stage = icon->GetStage())
            stage->Tweens().Kill(icon);
        PulseIcon(*icon);
    }
    CoinNum_ = value;
}

// Grows the icon to 1.8 times its size in 0.1 s and shrinks it back in another 0.1 s. `done` runs
// after the shrinking, and not at all when the icon has no stage or disappears in between.
void UIBase::PulseIcon(tk::Image& icon, std::function<void()> done) {
    tk::Stage* stage = icon.GetStage();
    if (stage == nullptr)
        return;
    tk::Tweener& tweens = stage->Tweens();
    tk::Ref<tk::Image> ref(&icon);
    tweens.ScaleTo(icon, {PulseScale, PulseScale}, PulseSeconds)
        .SetEase(tk::Ease::Linear)
        .OnComplete([ref, &tweens, done = std::move(done)] {
            tk::Image* target = ref.Get();
            if (target == nullptr)
                return;
            auto back = tweens.ScaleTo(*target, {1, 1}, PulseSeconds).SetEase(tk::Ease::Linear);
            if (done)
                back.OnComplete(done);
        });
}

// Calls the derived window's ChangeLge, so overrides fill their references before calling this.
bool UIBase::OnOpen() {
    ChangeLge();
    return true;
}

void UIBase::SetTitle(std::string_view text) {
    MText_(TitleLab_.Get(), text);
}

void UIBase::SetTitleFormat(std::string_view pattern, std::initializer_list<std::string> strings) {
    if (tk::Element* title = TitleLab_.Get()) {
        const std::vector<std::string> args(strings);
        MTextFormatArgs(*title, pattern, args);
    }
}

void UIBase::OpenShop() {
    Msg::Send(MsgID::OpenShop);
}

} // namespace mivo
