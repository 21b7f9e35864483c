/*
 * Checks the outlines used for cutting with a circle or a capsule, and the tests that pick out the
 * cells such a cut may reach. The outline builders fill a Polygon in integer units and run
 * clockwise; the capsule builder also returns the TouchLineOverlapCheck for its centre line.
 * Overlap checks and bounds work in world units. Small tolerances allow for rounding between the
 * two.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/terrain/ClipOutlines.h"
#include "game/terrain/VectorEx.h"

namespace game {
namespace {

// Signed area in integer units squared; negative means clockwise (y up).
double signedArea(const Polygon& ring) { return ClipperLib::Area(ring); }

float distance(const IntPoint& p, eng::Vec2 centre) { return glm::length(VectorEx::ToVector2f(p) - centre); }

TEST(ClipOutlinesTest, CircleStartsBelowTheCentreAndRunsClockwise) {
    const eng::Vec2 centre(3.25f, -1.5f);
    Polygon outline{{1, 2}}; // refilled, not appended to
    BuildCircleOutline(centre, 0.6f, 10, outline);
    ASSERT_EQ(outline.size(), 10u);
    // The start is centre minus radius in y: -1.5 - 0.6 = -2.1 world units, or -210000. One unit
    // of slack covers float rounding.
    EXPECT_NEAR(static_cast<double>(outline[0].X), 325000.0, 1.0);
    EXPECT_NEAR(static_cast<double>(outline[0].Y), -210000.0, 1.0);
    // The second point lies 36 degrees clockwise, to the lower left.
    EXPECT_LT(outline[1].X, outline[0].X);
    EXPECT_GT(outline[1].Y, outline[0].Y);
    EXPECT_LT(signedArea(outline), 0.0);
    for (const IntPoint& p : outline) {
        EXPECT_NEAR(distance(p, centre), 0.6f, 2e-5f);
    }

    // The outline still holds ten points here, so an empty result shows that a count of zero
    // clears it too.
    BuildCircleOutline(centre, 0.6f, 0, outline);
    EXPECT_TRUE(outline.empty());
}

TEST(ClipOutlinesTest, CapsulePointCountsAndEnds) {
    struct Case {
        std::int32_t segments;
        std::size_t points;
    };
    // A positive count gives two points more than segments, odd counts included: 7 gives 9. Zero
    // and negative counts give an empty outline.
    const Case cases[] = {{10, 12}, {7, 9}, {4, 6}, {1, 3}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        Polygon outline;
        BuildCapsuleOutline({0, 0}, {1, 0}, 0.6f, c.segments, outline);
        EXPECT_EQ(outline.size(), c.points) << c.segments << " segments";
    }
}

TEST(ClipOutlinesTest, HorizontalCapsuleStartsBelowBeginAndEndsBelowEnd) {
    Polygon outline;
    // Ten segments are shared by two half circles of five steps, so each has six points. The
    // straight sides need none of their own: one joins points 5 and 6, the other closes the ring
    // from the last point to the first.
    const TouchLineOverlapCheck line = BuildCapsuleOutline({0, 0}, {1, 0}, 0.6f, 10, outline);
    ASSERT_EQ(outline.size(), 12u);
    EXPECT_NEAR(static_cast<double>(outline.front().X), 0.0, 1.0);
    EXPECT_NEAR(static_cast<double>(outline.front().Y), -60000.0, 1.0);
    EXPECT_NEAR(static_cast<double>(outline.back().X), 100000.0, 1.0);
    EXPECT_NEAR(static_cast<double>(outline.back().Y), -60000.0, 1.0);
    // Points 0-5 circle begin through its back (x < 0), points 6-11 circle end.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(distance(outline[i], {0, 0}), 0.6f, 2e-5f) << i;
        EXPECT_LE(outline[i].X, 1) << i;
    }
    for (std::size_t i = 6; i < 12; ++i) {
        EXPECT_NEAR(distance(outline[i], {1, 0}), 0.6f, 2e-5f) << i;
        EXPECT_GE(outline[i].X, 99999) << i;
    }
    EXPECT_LT(signedArea(outline), 0.0);
    EXPECT_FLOAT_EQ(line.angle, 0.0f);
}

TEST(ClipOutlinesTest, CapsuleFollowsAnyDirection) {
    // Going down-left: the first arc sits behind begin, the second in front of end.
    const eng::Vec2 begin(2.0f, 3.0f), end(1.0f, 1.0f);
    Polygon outline;
    const TouchLineOverlapCheck line = BuildCapsuleOutline(begin, end, 0.5f, 10, outline);
    // The sign of the dot product with this direction tells the side: not positive for the arc
    // behind begin, not negative for the arc beyond end.
    const eng::Vec2 direction = glm::normalize(end - begin);
    ASSERT_EQ(outline.size(), 12u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(distance(outline[i], begin), 0.5f, 2e-5f) << i;
        EXPECT_LE(glm::dot(VectorEx::ToVector2f(outline[i]) - begin, direction), 1e-4f) << i;
    }
    for (std::size_t i = 6; i < 12; ++i) {
        EXPECT_NEAR(distance(outline[i], end), 0.5f, 2e-5f) << i;
        EXPECT_GE(glm::dot(VectorEx::ToVector2f(outline[i]) - end, direction), -1e-4f) << i;
    }
    EXPECT_LT(signedArea(outline), 0.0);
    // Both end points are at distance 0 from the returned line, so it is the capsule's centre
    // line.
    EXPECT_NEAR(line.GetDistance(begin), 0.0f, 1e-5f);
    EXPECT_NEAR(line.GetDistance(end), 0.0f, 1e-5f);
}

TEST(ClipOutlinesTest, TouchLineAllowanceDependsOnDirection) {
    struct Case {
        const char* name;
        eng::Vec2 to;
        float angle;
        float dividend;
    };
    const float k = 0.71428573f;
    // Each expected cosine is taken of phi + 45 degrees, where phi is the angle itself if dx / dy
    // is negative and minus the angle otherwise. Up gives -90 + 45 = -45 and up-left gives 135 +
    // 45 = 180. Along the axes the dividend is about 0.505, on the diagonals about 0.714.
    const Case cases[] = {
        // Horizontal: dx / dy is infinite, so phi = -angle.
        {"right", {1, 0}, 0.0f, std::fabs(std::cos(45.0f * eng::kDegToRad) * k)},
        {"up", {0, 1}, 90.0f, std::fabs(std::cos(-45.0f * eng::kDegToRad) * k)},
        {"up-right", {1, 1}, 45.0f, std::fabs(std::cos(0.0f) * k)},
        {"down-right", {1, -1}, -45.0f, std::fabs(std::cos(0.0f) * k)}, // dx / dy < 0: phi = angle
        {"up-left", {-1, 1}, 135.0f, std::fabs(std::cos(180.0f * eng::kDegToRad) * k)},
    };
    for (const auto& c : cases) {
        const TouchLineOverlapCheck line({0, 0}, c.to);
        EXPECT_NEAR(line.angle, c.angle, 1e-4f) << c.name;
        EXPECT_NEAR(line.dividend, c.dividend, 1e-5f) << c.name;
    }
    const TouchLineOverlapCheck horizontal({0, 0}, {1, 0});
    EXPECT_NEAR(horizontal.dividend, 0.505f, 1e-3f);
    EXPECT_NEAR(1.0f / horizontal.dividend, 1.98f, 1e-2f);
}

TEST(ClipOutlinesTest, TouchLineOverlapUsesTheInfiniteLine) {
    const TouchLineOverlapCheck line({0, 0}, {1, 0});
    // distance - 0.6 - 1 / 0.505 < 0, far beyond the segment's ends too.
    EXPECT_TRUE(line.Overlaps({50.0f, 2.5f}, 0.6f, 1.0f));
    // The reach is 0.6 + 1 / 0.505, about 2.58: a distance of 2.5 overlaps and 2.6 does not.
    EXPECT_FALSE(line.Overlaps({0.5f, 2.6f}, 0.6f, 1.0f));
    // The distance has no sign, so a point below the line gives 2 and not -2.
    EXPECT_FLOAT_EQ(line.GetDistance({3.0f, -2.0f}), 2.0f);
}

TEST(ClipOutlinesTest, CircleOverlapIsSquareAgainstSquareWithStrictEdges) {
    const eng::Vec2 centre(2.0f, 2.0f);
    struct Case {
        eng::Vec2 cell;
        bool overlaps;
    };
    // The second point is the cell's centre. Cells overlap when the distance on both axes is below
    // 0.6 + 0.5 = 1.1, so (2, 1) at distance 1 does and (2, 0.85) at 1.15 does not.
    const Case cases[] = {
        {{2.5f, 2.5f}, true},   {{3.0f, 2.5f}, true},
        {{3.05f, 2.0f}, true}, // 1.05 - 0.6 - 0.5 < 0
        {{3.25f, 2.0f}, false}, // 1.25 - 1.1 > 0
        {{2.0f, 1.0f}, true},   {{2.0f, 0.85f}, false},
        {{3.0f, 3.0f}, true}, // the squares overlap at their corners, the circle itself does not
        {{4.0f, 2.0f}, false},  {{2.0f, 4.5f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CircleOverlapsCell(centre, 0.6f, c.cell, 1.0f), c.overlaps) << c.cell.x << "," << c.cell.y;
    }
    EXPECT_FALSE(CircleOverlapsCell({0, 0}, 0.5f, {1.0f, 0.0f}, 1.0f)); // touching is not overlapping
}

TEST(ClipOutlinesTest, BoundsAroundCircleAndCapsule) {
    const ClipBounds circle = CircleBounds({1, 2}, 0.5f);
    EXPECT_EQ(circle.lowerPoint, eng::Vec2(0.5f, 1.5f));
    EXPECT_EQ(circle.upperPoint, eng::Vec2(1.5f, 2.5f));
    // Begin has the larger x and the smaller y, so the corners must be chosen for each axis:
    // minimum (1, 1) less 0.5, maximum (3, 2) plus 0.5.
    const ClipBounds capsule = CapsuleBounds({3, 1}, {1, 2}, 0.5f);
    EXPECT_EQ(capsule.lowerPoint, eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(capsule.upperPoint, eng::Vec2(3.5f, 2.5f));
}

} // namespace
} // namespace game
