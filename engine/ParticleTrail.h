#pragma once

#include "engine/ParticleAsset.h"

#include <array>
#include <cstddef>

namespace eng {

/// The ribbon a moving effect leaves behind: the head's recent positions (in the effect's
/// parent space), each kept for the trail's time. A fixed ring of points, so following the
/// head allocates nothing.
class ParticleTrail {
public:
    static constexpr std::size_t Capacity = 96;
    struct Point {
        float x = 0, y = 0;
        float age = 0;
    };

    explicit ParticleTrail(const TrailSpec& spec) : spec_(&spec) {}

    /// Ages the points by `seconds`, drops those older than the trail's time and, while
    /// emitting, adds the head's position once it moved far enough from the last point.
    void Update(float seconds, float headX, float headY);
    /// Removes every point.
    void Clear() { count_ = 0; }
    /// Whether the head adds points.
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    bool Emitting() const { return emitting_; }

    /// Points from the oldest (tail) to the newest (head).
    std::size_t Count() const { return count_; }
    const Point& At(std::size_t i) const { return points_[(first_ + i) % Capacity]; }
    const TrailSpec& Spec() const { return *spec_; }

private:
    const TrailSpec* spec_;
    std::array<Point, Capacity> points_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    bool emitting_ = false;
};

} // namespace eng
