#pragma once

#include <array>
#include <functional>

namespace tk {
class Transition;
}

namespace mivo {

/// The open and close animations of one window. Each list has two slots; the close animation
/// that plays is the one in the slot of the open animation chosen last, so a window that came
/// in with "up_in" leaves with "down_out" and one that came in with "left_in" with "right_out".
/// The animations belong to the window's component and live as long as it does.
class UITransition {
public:
    /// The open animations; a slot is null when the component has no animation of that name.
    std::array<tk::Transition*, 2> OpenTrans_{};
    /// The close animations, slot by slot.
    std::array<tk::Transition*, 2> CloseTrans_{};
    /// The slot chosen at the last opening.
    int RandomNum_ = 0;

    /// Plays one of the open animations that exist, chosen at random, and calls `cb` when it
    /// ends. `cb` runs at once when there is none, and when the chosen one is already playing
    /// (which it then keeps doing).
    void Show(std::function<void()> cb);
    /// Plays the close animation of the slot chosen at the last opening and calls `cb` when it
    /// ends; at once when that slot is empty.
    void Close(std::function<void()> cb);

    void InitOpenTrans(std::array<tk::Transition*, 2> trans) { OpenTrans_ = trans; }
    void InitCloseTrans(std::array<tk::Transition*, 2> trans) { CloseTrans_ = trans; }

    /// True while one of the close animations plays.
    bool IsClosing() const;
    /// Stops the close animations where they are, without their completion step.
    void StopClosing();
};

} // namespace mivo
