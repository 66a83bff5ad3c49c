/*
 * Keeps a ring of recent head positions, ageing and expiring the old ones before it considers a
 * new one.
 */
#include "engine/ParticleTrail.h"

#include <cmath>

namespace eng {

void ParticleTrail::Update(float seconds, float headX, float headY) {
    if (seconds > 0)
        for (std::size_t i = 0; i < count_; ++i)
            points_[(first_ + i) % Capacity].age += seconds;
    // Points are stored oldest first, so the loop can stop at the first one still young enough.
    while (count_ > 0 && points_[first_].age >= spec_->time) {
        first_ = (first_ + 1) % Capacity;
        --count_;
    }
    if (!emitting_)
        return;
    if (count_ > 0) {
        const Point& last = At(count_ - 1);
        if (std::hypot(headX - last.x, headY - last.y) < spec_->minDistance)
            return;
    }
    if (count_ == Capacity) {
        first_ = (first_ + 1) % Capacity;
        --count_;
    }
    points_[(first_ + count_) % Capacity] = Point{headX, headY, 0};
    ++count_;
}

} // namespace eng
