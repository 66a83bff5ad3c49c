/*
 * Runs one hammer strike as a chain of steps: grow, fly, play "show", return to the pool. Each
 * step starts in the completion handler of the one before, and each way out of the chain returns
 * the object to the pool. The component is built once and reused by later strikes.
 */
#include "effects/Cuizi.h"

#include "core/PoolsMgr.h"
#include "toolkit/Component.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/Transition.h"

namespace mivo {

Cuizi::~Cuizi() {
    // The component is a child of the stage's root, so it would stay there if it were not disposed
    // of with this object.
    if (tk::Component* go = Go_.Get())
        go->Dispose();
}

Cuizi* Cuizi::Get(tk::Vec2 pos, tk::Vec2 startpos) {
    Cuizi* hammer = PoolsMgr::Get<Cuizi>();
    hammer->Strike(pos, startpos);
    return hammer;
}

void Cuizi::Strike(tk::Vec2 pos, tk::Vec2 startpos) {
    tk::Stage* stage = tk::Stage::Current();
    if (stage == nullptr) {
        PoolsMgr::Reset(this);
        return;
    }
    // Also true when an earlier component has gone, in which case a new one is built.
    if (!Go_)
        if (std::unique_ptr<tk::Component> go = tk::Packages::Create("NewNumo", "ChuiZi")) {
            go->SetTouchable(false);
            Go_ = tk::Ref<tk::Component>(stage->Root().AddChild(std::move(go)));
        }
    tk::Component* go = Go_.Get();
    if (go == nullptr) {
        PoolsMgr::Reset(this);
        return;
    }
    stage->Root().BringToFront(go);
    go->SetPosition(startpos);
    go->SetScale({0, 0});
    tk::Tweener& tweens = stage->Tweens();
    // The handlers run later and look the component up through this reference, so one that has
    // gone meanwhile ends the strike.
    tk::Ref<tk::Component> ref = Go_;
    tweens.ScaleTo(*go, {1, 1}, GrowSeconds).OnComplete([this, ref, pos, &tweens] {
        tk::Component* hammer = ref.Get();
        if (hammer == nullptr) {
            PoolsMgr::Reset(this);
            return;
        }
        tweens.Move(*hammer, pos, FlySeconds).OnComplete([this, ref] {
            tk::Component* target = ref.Get();
            tk::Transition* show = target != nullptr ? target->GetTransition("show") : nullptr;
            if (show == nullptr) {
                PoolsMgr::Reset(this);
                return;
            }
            show->Play([this] { PoolsMgr::Reset(this); });
        });
    });
}

void Cuizi::Reset() {
    // The component is parked out of sight rather than removed, which keeps it ready for the next
    // strike.
    if (tk::Component* go = Go_.Get())
        go->SetPosition(Away);
}

} // namespace mivo
