#pragma once

#include <cmath>

namespace eng {

/// A point or direction in scene space (y grows upwards, as scenes have it).
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    /// The direction of this vector with length 1; the zero vector stays zero.
    Vec3 Normalized() const {
        const float length = Length();
        return length > 1e-6f ? Vec3{x / length, y / length, z / length} : Vec3{};
    }
};

} // namespace eng
