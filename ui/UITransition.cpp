/*
 * Picks an opening animation at random and remembers its slot in RandomNum_, which Close later
 * uses to find the matching exit. The callback is handed to the animation when one is started;
 * otherwise it runs before the call returns, so a caller waiting on it is not left hanging.
 */
#include "ui/UITransition.h"

#include "engine/Random.h"
#include "toolkit/Transition.h"

#include <vector>

namespace mivo {

void UITransition::Show(std::function<void()> cb) {
    // Drawing from the filled slots alone avoids landing on an empty one: with only slot 1 filled,
    // present is {1} and RandomNum_ becomes 1.
    std::vector<int> present;
    for (int slot = 0; slot < static_cast<int>(OpenTrans_.size()); ++slot)
        if (OpenTrans_[slot] != nullptr)
            present.push_back(slot);
    if (present.empty()) {
        if (cb)
            cb();
        return;
    }
    RandomNum_ = present[eng::Random::Range(0, static_cast<int>(present.size()))];
    tk::Transition* chosen = OpenTrans_[RandomNum_];
    if (chosen->IsPlaying()) {
        if (cb)
            cb();
        return;
    }
    chosen->Play(std::move(cb));
}

void UITransition::Close(std::function<void()> cb) {
    tk::Transition* chosen = RandomNum_ >= 0 && RandomNum_ < static_cast<int>(CloseTrans_.size())
                                 ? CloseTrans_[RandomNum_]
                                 : nullptr;
    if (chosen == nullptr) {
        if (cb)
            cb();
        return;
    }
    chosen->Play(std::move(cb));
}

bool UITransition::IsClosing() const {
    for (const tk::Transition* t : CloseTrans_)
        if (t != nullptr && t->IsPlaying())
            return true;
    return false;
}

void UITransition::StopClosing() {
    for (tk::Transition* t : CloseTrans_)
        if (t != nullptr && t->IsPlaying())
            t->Stop(tk::TransitionStop::Freeze);
}

} // namespace mivo
