#include "effects/BezierUtils.h"

namespace mivo {

void BezierUtils::GetBeizerList(eng::Vec3 startPoint, eng::Vec3 controlPoint, eng::Vec3 endPoint,
                                int segmentNum, std::vector<eng::Vec3>& out) {
    out.clear();
    for (int k = 1; k <= segmentNum; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(segmentNum);
        out.push_back(CalculateCubicBezierPoint(t, startPoint, controlPoint, endPoint));
    }
}

std::vector<eng::Vec3> BezierUtils::GetBeizerList(eng::Vec3 startPoint, eng::Vec3 controlPoint,
                                                  eng::Vec3 endPoint, int segmentNum) {
    std::vector<eng::Vec3> points;
    GetBeizerList(startPoint, controlPoint, endPoint, segmentNum, points);
    return points;
}

eng::Vec3 BezierUtils::CalculateCubicBezierPoint(float t, eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2) {
    // The same curve written around p0, so that it is exactly p0 when the three points are one
    // and exactly p2 at the end, where rounding would otherwise leave a coin a hair short.
    if (t >= 1)
        return p2;
    const float u = 1 - t;
    return p0 + (p1 - p0) * (2 * u * t) + (p2 - p0) * (t * t);
}

} // namespace mivo
