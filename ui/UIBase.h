#pragma once

#include "core/IMgr.h"
#include "core/MsgID.h"
#include "engine/Lifetime.h"
#include "toolkit/Button.h"
#include "toolkit/Element.h"
#include "toolkit/Events.h"
#include "toolkit/Geometry.h"
#include "toolkit/Image.h"
#include "toolkit/Loader.h"
#include "toolkit/Tween.h"
#include "ui/IUI.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tk {
class Component;
class EventContext;
class Stage;
} // namespace tk

namespace mivo {

class UITransition;

/// The base of every window: a full-screen component built from a UI package on its first
/// opening, animated in and out, and destroyed when it closes. The window object itself lives
/// on in the manager that owns it; the next Open builds a fresh component.
///
/// A window names its package and component and looks its children up in OnOpen:
///
///   class HistoryWnd : public UIBase {
///   public:
///       std::string PkgName_() const override { return "Game"; }
///       std::string WndName_() const override { return "HistoryWnd"; }
///   protected:
///       bool OnOpen() override {
///           List_ = Child<tk::List>("_List");
///           ...
///           return UIBase::OnOpen(); // applies the texts through ChangeLge
///       }
///       void ChangeLge() override { SetTitle("历史[大]"); }
///   };
///
/// Shared children are wired by the base when they exist: "_CoinBtn" (coin count, opens the
/// shop), "_BtmPanel" with "title", "_CloseBtn" and "_Blank", and the background loader
/// "_BgIcon". The open animation is "up_in" or "left_in", the close one "down_out" or
/// "right_out" to match. Callbacks a window hands to tweens or other managers should go
/// through Guard, and listeners on its elements through Listen, so that they do nothing once
/// the window object is gone.
class UIBase : public IUI, public IAdsStatus, public ITime {
public:
    /// The size windows are designed at, in UI units.
    static constexpr float DesignWidth = 750;
    static constexpr float DesignHeight = 1624;

    UIBase();
    ~UIBase() override;
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;

    // IUI
    std::string PkgName_() const override = 0;
    std::string WndName_() const override = 0;
    bool Exist_() const final;
    bool IsShow_() const final;
    tk::Component* Wnd_() const final;
    /// Replaces the remembered component (null forgets it).
    void SetWnd_(tk::Component* wnd);
    void Hide() final;
    /// Builds the window when it has no component, plays an open animation and brings it to
    /// the top. On an open window it replays the open animation and brings it to the top; a
    /// window that is closing stops closing and opens again.
    void Open() final;
    /// Blocks input on the window, plays the close animation and then destroys the component
    /// (OnClose). Nothing happens when the window is not open or is closing already.
    void Close() override;
    /// Shows `value` on the coin button; a drop, or a rise of at most 9, pulses the coin icon.
    void RefashCoin(int value) override;
    /// Sets the window's localised texts; subclasses override it (the base does nothing).
    void ChangeLge() override {}

    // IAdsStatus: the bottom banner by default.
    std::uint8_t CanShowAdsBanner_() const override { return 4; }

    // ITime: called by the window root every tick while the window is in its list.
    bool OnUpdate(int tick) override;

    /// Whether the component batches the drawing of its children.
    virtual bool UIBatching_() const { return true; }
    /// Whether a click on the bottom panel's blank area closes the window.
    virtual bool CanCloseForBlank_() const { return true; }

    /// Makes the component visible, moves it above its siblings and calls OnShow.
    void Show();
    /// Makes the component visible, nothing else.
    void OnlyShow();
    /// Creates the full-window input blocker "_Occlude" (from "UtilsPkg") if it is missing.
    void InitOcclude();
    /// Blocks input on the window.
    void DisTouch();
    /// Lets input through to the window again.
    void CanTouch();
    void InitBtmPanel();
    void InitTitle();
    void InitBgIcon();
    /// Sets the title label to the localised `text`; nothing without a title label.
    void SetTitle(std::string_view text);
    /// Sets the title label to the localised `pattern` filled with `strings`.
    void SetTitleFormat(std::string_view pattern, std::initializer_list<std::string> strings);
    /// Asks for the shop.
    void OpenShop();
    /// The coin icon's pulse: scaled to 1.8 over 0.1 s and back to 1 over 0.1 s, both linear;
    /// `done` runs when it is back (not when the icon went first).
    static void PulseIcon(tk::Image& icon, std::function<void()> done = {});

    /// Wraps a callback so that it does nothing once this window object is destroyed.
    template <class F> auto Guard(F fn) const { return lifetime_.Guard(std::move(fn)); }
    /// Adds a guarded listener to an event of one of this window's elements; the listener
    /// stays with the element, which the next opening builds afresh.
    template <class F> void Listen(tk::EventSlot& slot, F fn) { slot.Add(Guard(std::move(fn))).Release(); }

    /// The open and close animations of the current component; null before the first opening.
    UITransition* Transition() const { return Transition_.get(); }
    /// The coin button's icon position in stage coordinates (its centre), where coin flights
    /// land.
    tk::Vec2 CoinBtnPos() const { return CoinBtnPos_; }
    /// The icon of the coin button, if the window has one.
    tk::Image* CoinIcon() const { return CoinIcon_.Get(); }
    /// The coin count shown last.
    int CoinNum() const { return CoinNum_; }
    /// True from Close until the close animation has finished.
    bool IsClosing() const { return closing_; }
    /// The stage the window is shown on (the current stage while it is not built).
    tk::Stage* GetStage() const;
    /// Sizes a window's component to the stage's screen and centres it there, laying its
    /// children out for the new size (see FitToScreen).
    static void FitWindow(tk::Component& wnd, const tk::Stage& stage);

protected:
    /// Runs when the close animation has finished: removes the window from the root and
    /// forgets the component.
    virtual bool OnClose();
    /// Runs after Hide.
    virtual bool OnHide() { return true; }
    /// Runs when the open animation has finished (at once without one).
    virtual void OnOpened() {}
    /// Looks up "up_in" and "left_in" as the open animations.
    virtual void InitOpenTrans();
    /// Looks up "down_out" and "right_out" as the close animations.
    virtual void InitCloseTrans();
    /// Wires the bottom panel's close button and blank area.
    virtual void InitCloseBtn();
    /// A click on the blank area: OnCloseBtn without an event.
    virtual void BlankOnClick();
    /// A click on the close button: blocks input and closes 0.2 s later; further clicks in the
    /// meantime are ignored.
    virtual void OnCloseBtn(tk::EventContext* context);
    /// Wires the coin button.
    virtual void InitCoinBtn();
    /// Runs every time the window is brought up (Show).
    virtual bool OnShow() { return true; }
    /// Runs once per built component, after the shared children are wired: subclasses look up
    /// their children, then call the base, which applies the texts (ChangeLge).
    virtual bool OnOpen();
    /// Says how children follow a screen wider or narrower than the design (tk::WidthFollow);
    /// runs on each new component, before it is first fitted to the stage.
    virtual void InitLayout(tk::Component& /*wnd*/) {}
    /// Sets the background loader's picture; subclasses override it.
    virtual void SetBgIcon() {}

    /// A descendant of the window's component by a path of child names ("_BtmPanel/title"),
    /// or null.
    tk::Element* Child(std::string_view path) const;
    template <class T> T* Child(std::string_view path) const { return dynamic_cast<T*>(Child(path)); }
    /// Makes `button` a switch over a setting: it shows the state the message `status`
    /// answers (on when it reads true), and a click sends `set` with the new state, 1 on or
    /// 0 off. Nothing happens for a null button.
    void WireSwitch(tk::Button* button, MsgID status, MsgID set);
    /// A descendant of the window by path, or else of its bottom panel: dialogs keep their
    /// controls on the panel, which scales in and out as one card.
    tk::Element* Find(std::string_view path) const;
    template <class T> T* Find(std::string_view path) const { return dynamic_cast<T*>(Find(path)); }

    std::unique_ptr<UITransition> Transition_;
    tk::Ref<tk::Button> CoinBtn_;
    tk::Ref<tk::Button> CloseBtn_;
    tk::Ref<tk::Component> BtmPanel_;
    tk::Ref<tk::Element> TitleLab_;
    tk::TweenHandle CloseTwen_;
    tk::Ref<tk::Component> Occlude_;
    tk::Ref<tk::Image> CoinIcon_;
    tk::Vec2 CoinBtnPos_;
    tk::Ref<tk::Loader> BgIcon_;
    int CoinNum_ = 0;

private:
    bool Build();
    void StopClosing();

    tk::Ref<tk::Component> wnd_;
    bool closing_ = false;
    eng::Lifetime lifetime_;
};

/// Opens the window a manager keeps in `wnd`, creating it on the first request; later requests
/// open the same object again. Returns the window.
template <class W> W& OpenOwned(std::unique_ptr<W>& wnd) {
    if (!wnd)
        wnd = std::make_unique<W>();
    wnd->Open();
    return *wnd;
}

} // namespace mivo
