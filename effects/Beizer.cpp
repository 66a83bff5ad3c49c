/*
 * Flies a picture along a sampled curve, then runs a callback. SetValue stores the flight and its
 * samples; OnUpdate spends the wait, shows the picture through Appear, moves it with Step and, in
 * the call after the last sample is reached, ends with Arrive. SetValue leaves index alone, so a
 * used flyer needs Reset first, or the old index would end the new flight at once. Without a stage
 * or picture the flight still runs and calls back.
 */
#include "effects/Beizer.h"

#include "effects/BezierUtils.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Loader.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"

#include <algorithm>

namespace mivo {

namespace {

// The curve bows out from the straight line by its sideways offset, and its middle is pulled
// this far back towards the start.
constexpr float MidPullBack = 10;
// Within this many units of the end per unit of scale the picture shrinks to its landing size.
constexpr float ShrinkDistance = 100;
constexpr tk::Vec2 Parked{-5000, -5000};

// Only a picture that changes is set, so that a coin flying again allocates nothing.
void SetIcon(tk::Component& go, std::string_view url) {
    tk::Element* icon = go.GetChild("icon");
    if (auto* loader = dynamic_cast<tk::Loader*>(icon)) {
        if (loader->Url() != url)
            loader->SetUrl(std::string(url));
    } else if (auto* image = dynamic_cast<tk::Image*>(icon)) {
        if (image->Url() != url)
            image->SetUrl(std::string(url));
    }
}

} // namespace

Beizer::Beizer() {
    Points_.reserve(SegmentNum);
}

Beizer::~Beizer() {
    if (tk::Component* go = Go_.Get())
        go->Dispose();
}

void Beizer::SetValue(tk::Vec2 start, tk::Vec2 end, CallBack act, int time, float randomDir, tk::Image* img,
                      float scale, std::string_view url) {
    URL_.assign(url);
    WaitTime_ = time;
    Cb_ = std::move(act);
    Img_ = tk::Ref<tk::Image>(img);
    Scale_ = scale;
    const eng::Vec3 from{start.x, start.y, 0}, to{end.x, end.y, 0};
    const eng::Vec3 d = to - from;
    // From (0,0) to (100,0) with randomDir 30, mid is (40,0) and perp (0,-1), so the control point
    // is (40,-30).
    const eng::Vec3 mid = (from + to) * 0.5f - d.Normalized() * MidPullBack;
    const eng::Vec3 perp = eng::Vec3{d.y, -d.x, 0}.Normalized();
    const eng::Vec3 control = mid + perp * randomDir;
    BezierUtils::GetBeizerList(from, control, to, SegmentNum, Points_);
    position_ = from;
}

bool Beizer::OnUpdate(int tick) {
    if (WaitTime_ >= 0) {
        WaitTime_ -= tick;
        if (WaitTime_ >= 0)
            return false;
        // Appear puts the picture on the first sample, so the Step that follows in this same call
        // only advances index.
        Appear();
    }
    if (index < static_cast<int>(Points_.size())) {
        Step(tick);
        return false;
    }
    Arrive();
    return true;
}

void Beizer::Appear() {
    tk::Stage* stage = tk::Stage::Current();
    const bool created = !Go_;
    if (created && stage != nullptr) {
        if (std::unique_ptr<tk::Component> go = tk::Packages::Create("UtilsPkg", "iconfly_Nolight")) {
            go->SetPivot({0.5f, 0.5f}, tk::PivotMode::Anchor);
            go->SetTouchable(false);
            Go_ = tk::Ref<tk::Component>(stage->Root().AddChild(std::move(go)));
        }
    }
    if (tk::Component* go = Go_.Get()) {
        ShowPicture(*go, created);
        if (tk::Component* parent = go->Parent())
            parent->BringToFront(go);
    }
    if (!Points_.empty())
        position_ = Points_.front();
    Place();
    if (tk::Component* go = Go_.Get())
        go->SetScale({Scale_, Scale_});
}

void Beizer::ShowPicture(tk::Component& go, bool created) {
    // A reused picture may still show an earlier flight's address, so an empty one restores the
    // coin.
    if (!URL_.empty())
        SetIcon(go, URL_);
    else if (!created)
        SetIcon(go, CoinUrl);
}

void Beizer::Step(int tick) {
    const eng::Vec3 target = Points_[static_cast<std::size_t>(index)];
    const eng::Vec3 toTarget = target - position_;
    const float distance = toTarget.Length();
    const float reach = Speed() * static_cast<float>(std::max(tick, 0));
    // At speed 0.9 a 16 ms tick reaches 14.4 units: a sample 20 away is approached by 0.72 of the
    // gap, one 10 away is hit and the rest dropped. Assigning the target itself avoids dividing by
    // zero and makes the equality test below exact.
    position_ = distance <= reach ? target : position_ + toTarget * (reach / distance);
    const float toEnd = (Points_.back() - position_).Length();
    if (toEnd < Scale_ * ShrinkDistance)
        if (tk::Component* go = Go_.Get()) {
            // At scale 2, 150 units left gives 1.5; from 100 inward it stays 1.
            const float s = std::max(toEnd * 0.01f, 1.0f);
            go->SetScale({s, s});
        }
    Place();
    if (position_ == target)
        ++index;
}

void Beizer::Place() {
    if (tk::Component* go = Go_.Get())
        go->SetPosition({position_.x, position_.y});
}

void Beizer::Arrive() {
    // Moved out and cleared first, so nothing the callback stores in this flyer is wiped
    // afterwards.
    CallBack cb = std::move(Cb_);
    Cb_ = nullptr;
    Points_.clear();
    if (cb)
        cb();
}

// Curve and callback are cleared last here, so a flight set up inside the callback would be lost.
void RotateBeizer::Arrive() {
    CallBack cb = Cb_;
    if (cb)
        cb();
    Points_.clear();
    Cb_ = nullptr;
}

void Beizer::Reset() {
    Scale_ = 1;
    index = 0;
    Points_.clear();
    if (tk::Component* go = Go_.Get())
        go->SetPosition(Parked);
}

} // namespace mivo
