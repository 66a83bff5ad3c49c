/*
 * Drives the guiding hand through chains of tweens and animations, all on static state, so there
 * is one guide at a time. OnTouch moves the hand, plays a tap and passes to Tapped, which runs the
 * callback and calls OnTouch again with one tap less. OnTouchMove builds a drag on top of this by
 * using the callback to start the slide. Stop breaks a chain by raising GuideIndex_, which the
 * pending steps compare with the value they captured.
 */
#include "effects/Finger.h"

#include "toolkit/Component.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/Transition.h"
#include "ui/UIRoot.h"

#include <memory>
#include <string>
#include <utility>

namespace mivo {

namespace {

// The negative x matters: OnTouch recognises a parked hand by it.
constexpr tk::Vec2 Parked{-5000, -5000};
constexpr tk::Vec2 RingStart{-1000, -1000};

tk::Stage* CurrentStage() {
    return tk::Stage::Current();
}

// A component of the guide's package on the stage's root, out of the way of fingers.
tk::Component* AddToRoot(std::string_view name, tk::Vec2 at) {
    tk::Stage* stage = CurrentStage();
    if (stage == nullptr)
        return nullptr;
    std::unique_ptr<tk::Component> created = tk::Packages::Create(Finger::PkgName_, name);
    if (created == nullptr)
        return nullptr;
    created->SetTouchable(false);
    created->SetPosition(at);
    return stage->Root().AddChild(std::move(created));
}

} // namespace

bool Finger::EnsureRing() {
    if (Quan_)
        return true;
    tk::Component* ring = AddToRoot("fasan", RingStart);
    if (ring == nullptr)
        return false;
    Quan_ = tk::Ref<tk::Component>(ring);
    // The transition belongs to the ring, so this raw pointer is usable only while Quan_ still
    // refers to it.
    QuanTx_ = ring->GetTransition("show");
    return true;
}

bool Finger::EnsureHand() {
    if (!Yindao_) {
        tk::Component* hand = AddToRoot("Guide", Parked);
        if (hand == nullptr)
            return false;
        Yindao_ = tk::Ref<tk::Component>(hand);
        Dianji1_ = hand->GetTransition("play1");
        Dianji2_ = hand->GetTransition("play2");
        Dianji3_ = hand->GetTransition("play3");
        // From now on there is a guide for the window root to stop when the user comes back.
        UIRoot::StopFinger = &Finger::Stop;
    }
    // The hand alone is not enough: without a ring the guide does not start.
    return EnsureRing();
}

void Finger::OnTouch(tk::Vec2 start, std::function<void()> callback, int PlayCount_, int DianjiType_) {
    // Ends the chain that Tapped continues with one tap less each time.
    if (PlayCount_ <= 0)
        return;
    isStop = false;
    tk::Stage* stage = CurrentStage();
    if (stage == nullptr || !EnsureHand())
        return;
    tk::Component& hand = *Yindao_;
    if (tk::Component* root = hand.Parent()) {
        // The ring is raised first and the hand second, so the hand lies above the ring.
        if (Quan_)
            root->BringToFront(Quan_.Get());
        root->BringToFront(&hand);
    }
    // A hand parked at x = -5000 is put straight on its point instead of sliding in from off
    // screen; the move still runs and leads on to the tap.
    if (hand.X() < 1)
        hand.SetPosition(start);
    // Captured by value, so a Stop during the move makes the numbers differ and the step ends.
    const int run = GuideIndex_;
    stage->Tweens().Move(hand, start, MoveSeconds).OnComplete([=, cb = std::move(callback)] {
        if (run != GuideIndex_ || !Yindao_)
            return;
        tk::Transition* tap = DianjiType_ == 1 ? Dianji1_ : DianjiType_ == 2 ? Dianji2_ : Dianji3_;
        const bool longTap = DianjiType_ != 1 && DianjiType_ != 2;
        auto tapped = [=] {
            // A run that was stopped and followed by a new one ends here, even when its
            // animation was left to finish.
            if (run == GuideIndex_)
                Tapped(start, cb, PlayCount_, longTap);
        };
        if (tap != nullptr)
            tap->Play(tapped);
        else
            tapped();
    });
}

void Finger::Tapped(tk::Vec2 start, const std::function<void()>& callback, int playCount, bool longTap) {
    if (!isStop)
        PlayQuanTx(start);
    // Checks isStop itself because after a long tap it runs LongTapPause later, and a Stop may
    // fall in between.
    auto next = [start, callback, playCount] {
        if (isStop)
            return;
        if (callback)
            callback();
        OnTouch(start, callback, playCount - 1, 1);
    };
    if (!longTap) {
        next();
        return;
    }
    if (tk::Stage* stage = CurrentStage())
        stage->Tweens().DelayedCall(LongTapPause, next);
}

void Finger::OnTouchMove(tk::Vec2 start, tk::Vec2 end, float duration, int count, bool isStart,
                         int dianji_type) {
    // A follow-up pass has isStart false and so ends after a Stop; a fresh request with isStart
    // true goes on, and OnTouch clears the flag.
    if (count <= 0 || (isStop && !isStart))
        return;
    // Asks for a single tap, so the call Tapped makes after the callback has count 0 and returns
    // without disturbing the slide. Repeats come from the end of the slide: a count of 2 gives
    // tap, slide, tap, slide, and then returns at 0.
    OnTouch(
        start,
        [=] {
            tk::Stage* stage = CurrentStage();
            tk::Component* hand = Yindao_.Get();
            if (stage == nullptr || hand == nullptr)
                return;
            stage->Tweens().Move(*hand, end, duration).OnComplete([=] {
                OnTouchMove(start, end, duration, count - 1, false, dianji_type);
            });
        },
        1, dianji_type);
}

void Finger::PlayQuanTx(tk::Vec2 xy) {
    if (!EnsureRing())
        return;
    tk::Component& ring = *Quan_;
    ring.SetPosition(xy);
    // A ring that is still playing has already been moved to the new point but is not restarted.
    if (QuanTx_ != nullptr && QuanTx_->IsPlaying())
        return;
    if (tk::Component* root = ring.Parent())
        root->BringToFront(&ring);
    if (QuanTx_ != nullptr)
        QuanTx_->Play();
}

void Finger::Stop() {
    isStop = true;
    // Steps holding the old number now do nothing, including the end of a "play2" animation, which
    // is not stopped below.
    ++GuideIndex_;
    if (tk::Component* hand = Yindao_.Get()) {
        if (tk::Stage* stage = hand->GetStage())
            stage->Tweens().Kill(hand, tk::TweenKill::Drop);
        hand->SetPosition(Parked);
        if (Dianji1_ != nullptr)
            Dianji1_->Stop();
        if (Dianji3_ != nullptr)
            Dianji3_->Stop();
    }
}

} // namespace mivo
