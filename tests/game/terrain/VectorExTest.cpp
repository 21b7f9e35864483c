/*
 * Checks the conversions between float world coordinates and the integer coordinates of the
 * polygon clipper, at 100000 integer units to one world unit, along with the cross products and
 * the distance and angle of a line. The tests call VectorEx directly on plain values, need no
 * scene and share no state. Points built from integers and points built from floats take separate
 * paths through the line type, and those paths differ in whether an angle is worked out.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/terrain/VectorEx.h"

namespace game {
namespace {

struct ToIntCase {
    float value;
    std::int64_t expected;
};

TEST(VectorExTest, ToVector2iMultipliesInFloatAndTruncatesTowardZero) {
    const ToIntCase cases[] = {
        {0.5f, 50000},      {-0.000019f, -1}, // product about -1.9
        {0.123457f, 12345}, // product about 12345.7
        {-2.5f, -250000},   {0.0f, 0},        {10.0f, 1000000},
    };
    // X and Y get the same value with opposite signs, so each row checks both sides of zero:
    // 0.123457 gives 12345 and -12345, where rounding to nearest would give 12346.
    for (const auto& c : cases) {
        const IntPoint p = VectorEx::ToVector2i({c.value, -c.value});
        EXPECT_EQ(p.X, c.expected) << c.value;
        EXPECT_EQ(p.Y, -c.expected) << c.value;
    }
}

TEST(VectorExTest, ToVector2iKeepsNonFiniteInputInsideTheClipperRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const IntPoint huge = VectorEx::ToVector2i({inf, -1e30f});
    EXPECT_EQ(huge.X, ClipperLib::hiRange);
    EXPECT_EQ(huge.Y, -ClipperLib::hiRange);
    // NaN has no order to clamp by, so it becomes 0 while the other coordinate converts as usual.
    const IntPoint nan = VectorEx::ToVector2i({std::nanf(""), 1.0f});
    EXPECT_EQ(nan.X, 0);
    EXPECT_EQ(nan.Y, 100000);
}

TEST(VectorExTest, ToVector2fConvertsBeforeDividing) {
    // An integer division would turn 50000 / 100000 into 0, so values below one unit show that the
    // conversion to float comes first.
    EXPECT_EQ(VectorEx::ToVector2f(IntPoint(50000, -25000)), eng::Vec2(0.5f, -0.25f));
    EXPECT_FLOAT_EQ(VectorEx::ToVector2f(IntPoint(12345, 0)).x, 0.12345f);
    EXPECT_EQ(VectorEx::ToVector3f(IntPoint(50000, -25000)), eng::Vec3(0.5f, -0.25f, 0.0f));
    EXPECT_EQ(VectorEx::ToVector3f(eng::Vec2(1.5f, -2.0f)), eng::Vec3(1.5f, -2.0f, 0.0f));
}

TEST(VectorExTest, CrossProducts) {
    EXPECT_FLOAT_EQ(VectorEx::Cross({1.0f, 0.0f}, {0.0f, 1.0f}), 1.0f);
    EXPECT_FLOAT_EQ(VectorEx::Cross({2.0f, 3.0f}, {4.0f, 5.0f}), 2.0f * 5.0f - 3.0f * 4.0f);
    EXPECT_EQ(VectorEx::Cross(eng::Vec2(2.0f, 3.0f), 2.0f), eng::Vec2(-6.0f, 4.0f));
}

TEST(VectorExTest, IntegerLineMeasuresInIntegerUnitsWithoutAngle) {
    const VectorEx::Line horizontal(IntPoint(0, 0), IntPoint(100000, 0));
    EXPECT_FLOAT_EQ(horizontal.GetDistance(IntPoint(5, 300)), 300.0f);
    EXPECT_FLOAT_EQ(horizontal.GetDistance(IntPoint(-70, -300)), 300.0f);
    EXPECT_EQ(horizontal.angle, 0.0f);

    // The same direction built from floats has an angle of 90; a line built from integers leaves
    // it at 0.
    const VectorEx::Line vertical(IntPoint(0, 0), IntPoint(0, 1));
    EXPECT_EQ(vertical.angle, 0.0f);
    EXPECT_FLOAT_EQ(vertical.GetDistance(IntPoint(-40, 9)), 40.0f);

    const VectorEx::Line diagonal(IntPoint(0, 0), IntPoint(3000, 4000));
    // (4000, -3000) is perpendicular to the line, so its distance is its whole length, 5000.
    EXPECT_NEAR(diagonal.GetDistance(IntPoint(4000, -3000)), 5000.0f, 0.01f);
    EXPECT_NEAR(std::hypot(diagonal.a, diagonal.b), 1.0f, 1e-6f);
}

TEST(VectorExTest, FloatLineAngleIsTheDirectionInDegrees) {
    struct Case {
        eng::Vec2 from, to;
        float angle;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 1.0f}, 90.0f},
        {{0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f},
        {{1.0f, 1.0f}, {0.0f, 0.0f}, -135.0f},
        {{0.0f, 0.0f}, {-1.0f, 0.0f}, 180.0f},
    };
    for (const auto& c : cases) {
        const VectorEx::Line line(c.from, c.to);
        EXPECT_NEAR(line.angle, c.angle, 1e-4f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(line.GetDistance(c.from), 0.0f, 1e-6f);
        EXPECT_NEAR(line.GetDistance(c.to), 0.0f, 1e-6f);
    }
    const VectorEx::Line line(eng::Vec2(0.0f, 0.0f), eng::Vec2(2.0f, 2.0f));
    EXPECT_NEAR(line.GetDistance(eng::Vec2(1.0f, -1.0f)), std::sqrt(2.0f), 1e-6f);
}

TEST(VectorExTest, LineThroughEqualPointsGivesDistancesThatFailEveryThreshold) {
    const VectorEx::Line fromInts(IntPoint(7, 7), IntPoint(7, 7));
    const VectorEx::Line fromFloats(eng::Vec2(1.0f, 2.0f), eng::Vec2(1.0f, 2.0f));
    for (float d : {fromInts.GetDistance(IntPoint(100, 0)), fromFloats.GetDistance(eng::Vec2(5.0f, 5.0f))}) {
        // Equal points give no direction to normalise, and the result is NaN. It compares false
        // with both > and <=, so a caller must word its test so that false means no hit.
        EXPECT_TRUE(std::isnan(d));
        EXPECT_FALSE(d > 0.0f);
        EXPECT_FALSE(d <= 1e30f);
    }
}

} // namespace
} // namespace game
