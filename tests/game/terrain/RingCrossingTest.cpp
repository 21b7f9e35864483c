#include <vector>

#include <gtest/gtest.h>

#include "game/terrain/BlockSimplification.h"
#include "game/terrain/RingCrossing.h"
#include "tests/game/terrain/RingChecks.h"
#include "tests/game/terrain/SimplificationParameters.h"

namespace game {
namespace {

using testing::SimplificationParameters;

TEST(RingCrossingTest, OnlyChordsThatCutTheRingCount) {
    struct Case {
        const char* name;
        Polygon ring;
        std::vector<std::int32_t> source;
        bool conflict;
    };
    const Case cases[] = {
        {"original edges only", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, 2, 3}, false},
        {"chord across a square", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {0, 3, 4, 5}, true},
        {"clean shortcut", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 2, 3, 4}, false},
        {"chord folding back along the next edge", {{0, 0}, {10, 0}, {5, 0}, {5, 5}}, {0, 3, 4, 5}, true},
        {"chord between equal points", {{0, 0}, {5, 5}, {5, 5}, {0, 10}}, {0, 1, 4, 5}, true},
        {"chord touching a vertex only", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}}, {0, 1, 2, 4, 5}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChordsCrossRing(c.ring, c.source), c.conflict) << c.name;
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
