#pragma once

#include "engine/Vec3.h"

#include <vector>

namespace mivo {

/// Sampling of the quadratic curves coins fly along.
class BezierUtils {
public:
    /// `segmentNum` points of the curve from `startPoint` through `controlPoint` to `endPoint`:
    /// point k (k = 1 ... segmentNum) at t = k / segmentNum, so the start point is not among them
    /// and the last one is the end point. Fills `out` (its storage is reused).
    static void GetBeizerList(eng::Vec3 startPoint, eng::Vec3 controlPoint, eng::Vec3 endPoint,
                              int segmentNum, std::vector<eng::Vec3>& out);
    static std::vector<eng::Vec3> GetBeizerList(eng::Vec3 startPoint, eng::Vec3 controlPoint,
                                                eng::Vec3 endPoint, int segmentNum);
    /// (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2: the quadratic curve at t.
    static eng::Vec3 CalculateCubicBezierPoint(float t, eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2);
};

} // namespace mivo
