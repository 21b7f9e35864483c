/*
 * Converts between float world units and the clipper's integers, and builds implicit lines for
 * distance tests. A float holds integers exactly only up to 2^24, about 167 world units at this
 * scale, so round trips farther out lose the last digits.
 */
#include "game/terrain/VectorEx.h"

#include <cmath>

namespace game {
namespace {

// Keeps NaN, infinities and absurd magnitudes out of the integer world; the clipper
// refuses coordinates beyond this range.
std::int64_t truncateToClipperRange(float value) {
    constexpr auto limit = ClipperLib::hiRange;
    if (std::isnan(value)) {
        return 0;
    }
    // The limit can round up when turned into a float, so equality is caught too and the exact
    // integer is returned.
    if (value >= static_cast<float>(limit)) {
        return limit;
    }
    if (value <= -static_cast<float>(limit)) {
        return -limit;
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

IntPoint VectorEx::ToVector2i(eng::Vec2 p) {
    // 1.5 becomes 150000, and -0.000019 becomes -1 because truncation goes toward zero.
    const float x = p.x * float2int64;
    const float y = p.y * float2int64;
    return IntPoint(truncateToClipperRange(x), truncateToClipperRange(y));
}

eng::Vec2 VectorEx::ToVector2f(const IntPoint& p) {
    return {static_cast<float>(p.X) / float2int64, static_cast<float>(p.Y) / float2int64};
}

eng::Vec3 VectorEx::ToVector3f(const IntPoint& p) {
    const eng::Vec2 v = ToVector2f(p);
    return {v.x, v.y, 0.0f};
}

eng::Vec3 VectorEx::ToVector3f(eng::Vec2 p) { return {p.x, p.y, 0.0f}; }

float VectorEx::Cross(eng::Vec2 a, eng::Vec2 b) { return a.x * b.y - a.y * b.x; }

// Turns a by 90 degrees counter-clockwise and scales it by s: (1, 0) with s = 2 gives (0, 2).
eng::Vec2 VectorEx::Cross(eng::Vec2 a, float s) { return {-a.y * s, a.x * s}; }

VectorEx::Line::Line(const IntPoint& p1, const IntPoint& p2) {
    // Subtracting as integers keeps close points far from the origin distinct. The squares are
    // summed in 64 bits, so each difference must stay below 2^31, about 21000 world units.
    const std::int64_t dx = p2.X - p1.X;
    const std::int64_t dy = p2.Y - p1.Y;
    const float len = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    a = static_cast<float>(-dy) / len;
    b = static_cast<float>(dx) / len;
    c = -(a * static_cast<float>(p1.X) + b * static_cast<float>(p1.Y));
    angle = 0.0f;
}

VectorEx::Line::Line(eng::Vec2 p1, eng::Vec2 p2) {
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    a = -dy / len;
    b = dx / len;
    c = -(p1.x * a + p1.y * b);
    // Since -a and b are the sine and cosine of the direction, (0,0) to (0,2) gives a = -1, b = 0
    // and an angle of 90; the point (3,1) is then 3 away.
    angle = std::atan2(-a, b) * eng::kRadToDeg;
}

float VectorEx::Line::GetDistance(const IntPoint& p) const {
    return std::fabs(c + (a * static_cast<float>(p.X) + b * static_cast<float>(p.Y)));
}

float VectorEx::Line::GetDistance(eng::Vec2 p) const { return std::fabs(c + (a * p.x + b * p.y)); }

} // namespace game
