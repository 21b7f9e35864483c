#pragma once
// Conversions between world units and integer units, and small vector helpers.
#include <cstdint>

#include "engine/core/math.h"
#include "game/terrain/Polygon.h"

namespace game {

class VectorEx {
public:
    VectorEx() = delete;

    // Integer units per world unit.
    static constexpr float float2int64 = 100000.0f;

    // The product is formed in float and truncated toward zero.
    static IntPoint ToVector2i(eng::Vec2 p);
    // The integer is converted to float before dividing.
    static eng::Vec2 ToVector2f(const IntPoint& p);
    static eng::Vec3 ToVector3f(const IntPoint& p);
    static eng::Vec3 ToVector3f(eng::Vec2 p);

    static float Cross(eng::Vec2 a, eng::Vec2 b);
    static eng::Vec2 Cross(eng::Vec2 a, float s);

    // The implicit line a*x + b*y + c = 0 through two points, (a, b) a unit normal.
    struct Line {
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float angle = 0.0f; // direction in degrees; 0 for lines built from integer points

        Line() = default;
        // Unscaled integer coordinates: distances come out in integer units.
        Line(const IntPoint& p1, const IntPoint& p2);
        Line(eng::Vec2 p1, eng::Vec2 p2);

        // NaN for a line through two equal points, which compares false against any threshold.
        float GetDistance(const IntPoint& p) const;
        float GetDistance(eng::Vec2 p) const;
    };
};

} // namespace game
