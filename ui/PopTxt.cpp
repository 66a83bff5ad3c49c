/*
 * Shows a pooled label that grows from nothing, then drifts up or down while it fades. Init starts
 * the tweens and gives `cb` to the one that finishes the show. After a further `Time_` seconds
 * `cb` returns the notice to its pool and runs the optional `cb2`.
 */
#include "ui/PopTxt.h"

#include "core/PoolsMgr.h"
#include "engine/Log.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"
#include "toolkit/TextField.h"
#include "ui/PopLabel.h"

namespace mivo {

namespace {
constexpr float Travel = 70;
} // namespace

PopTxt::PopTxt() {
    cb = [this] {
        tk::Stage* stage = tk::Stage::Current();
        if (stage == nullptr)
            return;
        stage->Tweens().DelayedCall(Time_, [this] {
            if (label)
                PoolsMgr::Reset(this);
            if (cb2) {
                // `cb2` is moved out and cleared before the call, so it runs once and may itself
                // set a new `cb2`. It runs even if the label is gone.
                auto once = std::move(cb2);
                cb2 = nullptr;
                once();
            }
        });
    };
}

PopTxt::~PopTxt() = default;

PopTxt* PopTxt::Get(tk::Vec2 pos, std::string_view txt, float time, tk::Component* com, bool MoveUp_,
                    float size) {
    PopTxt* pop = PoolsMgr::Get<PopTxt>();
    if (!pop->Init(pos, time, com, MoveUp_, size)) {
        PoolsMgr::Reset(pop);
        return nullptr;
    }
    if (tk::TextField* text = pop->title1.Get())
        text->SetText(std::string(txt));
    return pop;
}

bool PopTxt::Init(tk::Vec2 pos, float time, tk::Component* com, bool moveUp, float size) {
    tk::Stage* stage = tk::Stage::Current();
    if (com == nullptr && stage != nullptr)
        com = &stage->Root();
    if (com == nullptr || stage == nullptr) {
        eng::LogWarning("浮动文字没有舞台可显示");
        return false;
    }
    if (!pop_label::Attach(label, title1, idle_, "HitTxt", *com))
        return false;
    tk::Component& l = *label;
    l.SetPosition(pos);
    l.SetAlpha(1);
    // ScaleTo starts from the current scale, so a reused label must be set back to 0 to grow
    // again.
    l.SetScale({0, 0});
    Time_ = time;

    tk::Tweener& tweens = stage->Tweens();
    if (moveUp) {
        tweens.ScaleTo(l, {size, size}, 0.22f).SetDelay(0.1f).SetEase(tk::Ease::CircOut);
        // The move ends at 0.75 + 2 = 2.75 s, the fade already at 1.7 s, so the move carries `cb`.
        tweens.MoveY(l, pos.y - Travel, 2).SetDelay(0.75f).OnComplete(cb);
        tweens.Fade(l, 0, 0.95f).SetDelay(0.75f);
    } else {
        tweens.ScaleTo(l, {1, 1}, 0.25f).SetDelay(0.1f).SetEase(tk::Ease::CircOut);
        tweens.MoveY(l, pos.y + Travel, 1.8f);
        // Here the move and the fade both end at 1.8 s. `size` is not used in this direction; the
        // label grows to scale 1.
        tweens.Fade(l, 0, 1).SetDelay(0.8f).OnComplete(cb);
    }
    return true;
}

void PopTxt::SetColor(tk::Color c) {
    if (tk::TextField* text = title1.Get())
        text->SetColor(c);
}

void PopTxt::Reset() {
    pop_label::Detach(label, title1, idle_);
}

} // namespace mivo
