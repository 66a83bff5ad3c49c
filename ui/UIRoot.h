#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"
#include "engine/Connection.h"
#include "toolkit/Element.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tk {
class Component;
}

namespace mivo {

class IUI;
class UIBase;
struct KeyChord;

/// The root of the window stack: a container on the stage that holds every window's
/// component, the list of open windows in the order their components were built, and the
/// per-tick work around them. Every tick it updates the windows, reports the top window's
/// banner mask (at most every 100 ms) and counts the time since the last touch (after 30 s it
/// says so, and again about every 2.2 s while the user stays idle). Every click inside a window
/// plays the click sound. Language and coin changes reach every open window.
class UIRoot : public MessagerBase, public IMgr, public ITime {
public:
    /// Period of the banner check, in milliseconds.
    static constexpr int MaxTime_ = 100;
    /// Inactivity threshold, in milliseconds.
    static constexpr int TouchMaxTime_ = 30000;
    /// How far the inactivity count steps back after each report, in milliseconds.
    static constexpr int NoUseRepeat = 2200;
    /// The sound every click inside a window plays.
    static constexpr std::string_view ClickSound = "通用点击（界面）";

    UIRoot();
    ~UIRoot() override;

    /// The single instance, set in InitMgr.
    inline static UIRoot* inst = nullptr;
    /// Stops the finger guide; the first touch after an inactivity report calls it. The
    /// finger guide installs itself here.
    inline static std::function<void()> StopFinger;

    /// Creates the container on the current stage, wires its touch and click handlers, binds
    /// ChangeLge and RefashCoin and installs the floating notices and package texts.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}

    /// Adds a window's freshly built component to the container and the window to the list.
    void AddChild(IUI* ui, std::unique_ptr<tk::Component> wnd);
    /// Disposes the window's component and takes the window off the list.
    void RemoveChild(IUI* ui);
    /// The last window of the list that is shown and whose banner mask is not 255, or null.
    IUI* GetLast() const;
    bool OnUpdate(int tick) override;
    /// A touch reached the container: the inactivity count starts again.
    void OnNoUse();
    /// After the screen changed size (a resized desktop window), lays the container and every
    /// open window out again for the new size; nothing when the size is unchanged. Runs at the
    /// start of every tick.
    void FitToStage();

    /// The container every window component lies in; null before InitMgr.
    tk::Component* Container() const { return UIRoot_.Get(); }
    /// The window drawn on top: the open window whose component is the highest visible child
    /// of the container; null when none is shown.
    IUI* TopWindow() const;
    /// The back key: the top window leaves through its own way back (UIBase::OnBackKey). False
    /// when no window took it.
    bool BackKey();
    /// Any other key, for the top window (UIBase::OnKey). False when no window took it.
    bool KeyDown(const KeyChord& chord);

    int NoUseTouchTime_ = 0;
    bool NoUseEvent_ = false;
    int Time_ = 0;
    /// The open windows, in the order their components were built.
    std::vector<IUI*> Data_;
    tk::Ref<tk::Component> UIRoot_;

private:
    IMsgRst* OnChangeLge(IMsg* msg);
    IMsgRst* OnRefashCoin(IMsg* msg);

    // The container while no stage exists to hold it.
    std::unique_ptr<tk::Component> detached_;
    // The container's listeners, which call this object; they end with it.
    std::vector<eng::Connection> containerListeners_;
};

} // namespace mivo
