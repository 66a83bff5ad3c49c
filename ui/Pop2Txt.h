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

/// The floating notice: a text that appears at a point, rises, fades out and goes back to its
/// pool by itself. The label ("UtilsPkg"/"HitTxt2" with its text "title1") is made once per
/// pooled notice and kept between uses.
///
///   Pop2Txt::Get(AppParam::offxy, LocalisedText("可以用手势调整"), 0.5f, nullptr, 0);
class Pop2Txt : public IPool {
public:
    Pop2Txt();
    ~Pop2Txt() override;

    /// Shows `txt` centred at `pos` inside `com` (the stage's root when null), rising by the
    /// distance of `height` (0 to 4; other values do not rise), and returns the notice; it goes
    /// back to the pool `time` seconds after it has faded. Null when there is no stage or the
    /// label cannot be made.
    static Pop2Txt* Get(tk::Vec2 pos, std::string_view txt, float time, tk::Component* com, int height);
    /// How far a notice rises for a height index, in UI units.
    static float RiseDistance(int height);

    /// The text colour of the shown notice.
    void SetColor(tk::Color c);

    /// Takes the label off the screen and clears it.
    void Reset() override;
    void Dispose() override {}

    /// Runs when the fade ends: waits `Time_` seconds, then returns the notice to its pool.
    std::function<void()> cb;
    /// The notice's label; null before the first use and once destroyed with its parent.
    tk::Ref<tk::Component> label;
    /// Seconds to wait after the fade before going back to the pool.
    float Time_ = 0;
    tk::Ref<tk::TextField> title1;

private:
    bool Init(tk::Vec2 pos, float time, tk::Component* com, int height);

    // The label while it is in no container.
    std::unique_ptr<tk::Component> idle_;
};

} // namespace mivo
