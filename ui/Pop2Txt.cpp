/*
 * Shows a pooled text label and lets three tweens and a delayed call carry it through its life.
 * Get takes a notice from the pool, and Init attaches the label and starts the tweens. The end of
 * the fade runs `cb`, which waits and then hands the notice back through PoolsMgr::Reset.
 */
#include "ui/Pop2Txt.h"

#include "core/PoolsMgr.h"
#include "engine/Log.h"
#include "toolkit/Component.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/TextField.h"
#include "ui/PopLabel.h"

namespace mivo {

Pop2Txt::Pop2Txt() {
    cb = [this] {
        tk::Stage* stage = tk::Stage::Current();
        if (stage == nullptr)
            return;
        // This call has no target element, so it still fires when the label was destroyed during
        // the wait; hence the test of `label`.
        stage->Tweens().DelayedCall(Time_, [this] {
            if (label)
                PoolsMgr::Reset(this);
        });
    };
}

// Defined here because the header only declares tk::Component, and deleting `idle_` needs the
// complete type.
Pop2Txt::~Pop2Txt() = default;

float Pop2Txt::RiseDistance(int height) {
    switch (height) {
    case 0:
        return 60;
    case 1:
        return 70;
    case 2:
        return 80;
    case 3:
        return 70;
    case 4:
        return 60;
    default:
        return 0;
    }
}

Pop2Txt* Pop2Txt::Get(tk::Vec2 pos, std::string_view txt, float time, tk::Component* com, int height) {
    Pop2Txt* pop = PoolsMgr::Get<Pop2Txt>();
    if (!pop->Init(pos, time, com, height)) {
        PoolsMgr::Reset(pop);
        return nullptr;
    }
    if (tk::TextField* text = pop->title1.Get())
        text->SetText(std::string(txt));
    return pop;
}

bool Pop2Txt::Init(tk::Vec2 pos, float time, tk::Component* com, int height) {
    tk::Stage* stage = tk::Stage::Current();
    if (com == nullptr && stage != nullptr)
        com = &stage->Root();
    if (com == nullptr || stage == nullptr) {
        eng::LogWarning("浮动文字没有舞台可显示");
        return false;
    }
    if (!pop_label::Attach(label, title1, idle_, "HitTxt2", *com))
        return false;
    tk::Component& l = *label;
    l.SetPosition(pos);
    l.SetAlpha(1);
    Time_ = time;

    tk::Tweener& tweens = stage->Tweens();
    tweens.ScaleTo(l, {1, 1}, 0.22f).SetDelay(0.1f).SetEase(tk::Ease::CircOut);
    tweens.MoveY(l, pos.y - RiseDistance(height), 0.95f);
    // The fade ends last, at 0.4 + 2 = 2.4 s, after the scale (0.32 s) and the move (0.95 s), so
    // it carries `cb`. With a `time` of 0.5 the notice goes back after about 2.9 s.
    tweens.Fade(l, 0, 2).SetDelay(0.4f).OnComplete(cb);
    return true;
}

void Pop2Txt::SetColor(tk::Color c) {
    if (tk::TextField* text = title1.Get())
        text->SetColor(c);
}

void Pop2Txt::Reset() {
    pop_label::Detach(label, title1, idle_);
}

} // namespace mivo
