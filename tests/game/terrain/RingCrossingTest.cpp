#include <vector>

#include <gtest/gtest.h>

#include "game/terrain/BlockSimplification.h"
#include "game/terrain/RingCrossing.h"
#include "tests/game/terrain/RingChecks.h"
#include "tests/game/terrain/SimplificationParameters.h"

namespace game {
namespace {

using testing::SimplificationParameters;

struct ChordCase {
    const char* name;
    Polygon ring;
    std::vector<std::int32_t> source;
    bool conflict;
};

// The largest coordinate the terrain accepts.
constexpr std::int64_t kLimit = ClipperLib::hiRange;

// The ring stretched over the whole accepted range: [0, 10] becomes [-kLimit, kLimit]
// at most. A positive scale keeps every orientation, so every answer must stay.
Polygon stretchToTheLimits(const Polygon& ring) {
    constexpr std::int64_t scale = 2 * (kLimit / 10);
    Polygon out;
    for (const IntPoint& p : ring) {
        out.emplace_back(-kLimit + p.X * scale, -kLimit + p.Y * scale);
    }
    return out;
}

TEST(RingCrossingTest, OnlyChordsThatCutTheRingCount) {
    const ChordCase cases[] = {
        {"original edges only", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, 2, 3}, false},
        {"chord across a square", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {0, 3, 4, 5}, true},
        {"clean shortcut", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 2, 3, 4}, false},
        {"chord folding back along the next edge", {{0, 0}, {10, 0}, {5, 0}, {5, 5}}, {0, 3, 4, 5}, true},
        {"chord between equal points", {{0, 0}, {5, 5}, {5, 5}, {0, 10}}, {0, 1, 4, 5}, true},
        {"chord touching a vertex only", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}}, {0, 1, 2, 4, 5}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChordsCrossRing(c.ring, c.source), c.conflict) << c.name;
        EXPECT_EQ(ChordsCrossRing(stretchToTheLimits(c.ring), c.source), c.conflict) << c.name << ", at the limits";
    }
}

// A chord across the whole accepted range, from one corner to the other, and an edge
// that ends one unit past it or one unit short of it. The cross products that decide
// are about 2^63 while the products they come from reach 2^125: any narrower or
// inexact arithmetic gets them wrong. The test helper must agree with the game.
TEST(RingCrossingTest, OneUnitDecidesAtTheCoordinateLimits) {
    const IntPoint lowCorner(-kLimit, -kLimit);
    const IntPoint highCorner(kLimit, kLimit);
    auto ringEndingAt = [&](std::int64_t y) {
        return Polygon{lowCorner, highCorner, {kLimit, -kLimit}, {0, -kLimit}, {0, y}};
    };
    const std::vector<std::int32_t> source{0, 2, 3, 4, 5}; // the first edge skips one point
    const ChordCase cases[] = {
        {"edge ends one unit past the chord", ringEndingAt(1), source, true},
        {"edge ends one unit short of the chord", ringEndingAt(-1), source, false},
        {"edge ends on the chord, and the closing edge runs back along it", ringEndingAt(0), source, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChordsCrossRing(c.ring, c.source), c.conflict) << c.name;
        EXPECT_EQ(testing::findSelfIntersection(c.ring).empty(), !c.conflict) << c.name;
    }
}

TEST(RingCrossingTest, SliverThatReductionWouldTwistIsKeptWhole) {
    // A thin sliver left at the bottom of cell (1, 5) by overlapping cuts: dropping the
    // point within tolerance would make the shortcut cross the first edge.
    SimplificationParameters params(2000, IntPoint(100000, 500000), IntPoint(200000, 600000));
    const Polygon sliver{{175405, 503953}, {162406, 503137}, {157159, 506468},
                         {157869, 504391}, {170222, 500000}, {174126, 500000}};
    ASSERT_EQ(testing::findSelfIntersection(sliver), "");
    std::vector<std::int32_t> mask(sliver.size(), 0);
    std::int32_t removeCount = 0;
    BlockSimplification::RamerDouglasPeucker(sliver, mask, 0, 5, removeCount);
    ASSERT_GT(removeCount, 0) << "the reduction itself would drop points";

    SurfacePolylines edges;
    const auto out = BlockSimplification::Execute(sliver, edges);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, sliver);
    EXPECT_EQ(testing::findSelfIntersection(*out), "");
}

} // namespace
} // namespace game
