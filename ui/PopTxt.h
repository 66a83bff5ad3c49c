#pragma once

#include "core/IPool.h"
#include "toolkit/Element.h"
#include "toolkit/Geometry.h"

#include <functional>
#include <memory>
#include <string_view>

namespace tk {
class Component;
class TextField;
} // namespace tk

namespace mivo {

/// A floating text with a direction and a size: it grows, moves 70 units up (or down), fades
/// and goes back to its pool, then runs its one-shot callback. The label is
/// "UtilsPkg"/"HitTxt" with the text "title1", made once per pooled text.
class PopTxt : public IPool {
public:
    PopTxt();
    ~PopTxt() override;

    /// Shows `txt` centred at `pos` inside `com` (the stage's root when null); `MoveUp_` makes
    /// it rise and grow to `size`, otherwise it sinks at its natural size. It goes back to the
    /// pool `time` seconds after its animation. Null when there is no stage or no label.
    static PopTxt* Get(tk::Vec2 pos, std::string_view txt, float time, tk::Component* com, bool MoveUp_,
                       float size);

    /// The text colour of the shown text.
    void SetColor(tk::Color c);
    /// Sets the callback run once after the text has gone back to its pool.
    void SetCb(std::function<void()> callback) { cb2 = std::move(callback); }

    void Reset() override;
    void Dispose() override {}

    /// Runs when the animation ends: waits `Time_` seconds, then returns the text to its pool
    /// and runs `cb2`.
    std::function<void()> cb;
    std::function<void()> cb2;
    tk::Ref<tk::Component> label;
    float Time_ = 0;
    tk::Ref<tk::TextField> title1;

private:
    bool Init(tk::Vec2 pos, float time, tk::Component* com, bool moveUp, float size);

    std::unique_ptr<tk::Component> idle_;
};

} // namespace mivo
