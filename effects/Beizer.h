#pragma once

#include "core/IPool.h"
#include "core/MsgRecords.h"
#include "engine/Vec3.h"
#include "toolkit/Element.h"
#include "toolkit/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace tk {
class Component;
class Image;
} // namespace tk

namespace mivo {

/// One coin of a coin flight: a small picture that waits, appears a tenth of the way along a
/// quadratic curve and moves along ten samples of it at a fixed speed, one sample reached per
/// frame at most, shrinking towards the end. Pooled; its picture ("UtilsPkg"/"iconfly_Nolight",
/// added to the stage's root) is made on first use and kept, off screen, while pooled.
class Beizer : public IPool {
public:
    Beizer();
    ~Beizer() override;

    /// Sample points along the curve.
    static constexpr int SegmentNum = 10;
    /// The coin picture shown when no picture address is given.
    static constexpr std::string_view CoinUrl = "ui://NewNumo/js_jinb";
    /// Speed in UI units per millisecond.
    inline static float Sp_ = 0.9f;

    /// Sets up a flight from `start` to `end` (UI root coordinates): `act` is called once on
    /// arrival, `time` milliseconds pass before it appears, `randomDir` bends the curve
    /// sideways, `img` is the icon that pulses on arrival (may be null), `scale` the picture's
    /// scale in flight and `url` a picture address (empty: the coin).
    void SetValue(tk::Vec2 start, tk::Vec2 end, CallBack act, int time, float randomDir, tk::Image* img,
                  float scale, std::string_view url);
    /// One frame of `tick` milliseconds; true once the flight is over (the callback has run).
    bool OnUpdate(int tick);
    /// Back to the pool: scale 1, the curve forgotten, the picture moved off screen.
    void Reset() override;

    /// Where the picture is now, in UI root coordinates.
    eng::Vec3 Position() const { return position_; }

    std::vector<eng::Vec3> Points_;
    tk::Ref<tk::Component> Go_;
    CallBack Cb_;
    int index = 0;
    int WaitTime_ = 0;
    tk::Ref<tk::Image> Img_;
    float Scale_ = 1;
    std::string URL_;

protected:
    /// Units per millisecond.
    virtual float Speed() const { return Sp_; }
    /// Shows the flight's picture on the flyer's icon; `created` is true on first use.
    virtual void ShowPicture(tk::Component& go, bool created);
    /// Ends the flight: forgets the curve and the callback, then calls the callback.
    virtual void Arrive();

private:
    void Appear();
    void Step(int tick);
    void Place();

    eng::Vec3 position_;
};

/// The variant flyer: faster (1 unit per millisecond), keeps its asset's icon, and calls back
/// before it forgets its curve.
class RotateBeizer : public Beizer {
public:
    /// Speed in UI units per millisecond.
    inline static float Sp_ = 1.0f;

protected:
    float Speed() const override { return Sp_; }
    void ShowPicture(tk::Component& /*go*/, bool /*created*/) override {}
    void Arrive() override;
};

} // namespace mivo
