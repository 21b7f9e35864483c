/*
 * Checks how a cell's ring is thinned out and which of its edges become surface polylines. GetMask
 * and PointNotLieOnEdges relate a point to the current cell bounds, RamerDouglasPeucker marks
 * points that can go, and Execute returns the simplified ring while adding polylines to a list
 * from the caller. The tolerance and bounds are shared parameters, so a SimplificationParameters
 * object has to be set up before each call.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/terrain/BlockSimplification.h"
#include "tests/game/terrain/SimplificationParameters.h"

namespace game {
namespace {

using testing::SimplificationParameters;
constexpr std::int64_t s = 100000;

TEST(BlockSimplificationTest, MaskNamesTheCellSidesAPointLiesOn) {
    SimplificationParameters params(10, IntPoint(0, 0), IntPoint(100, 100));
    struct Case {
        IntPoint p;
        std::int32_t mask;
    };
    // The bits are 1 for left, 2 for right, 4 for bottom and 8 for top, and a corner combines two.
    // The match is exact, with no tolerance: (1, 100) is only on the top side and (-1, 50) is on
    // none.
    const Case cases[] = {
        {{0, 0}, 1 | 4},   {{100, 100}, 2 | 8}, {{0, 50}, 1},  {{50, 0}, 4},  {{50, 50}, 0},
        {{100, 0}, 2 | 4}, {{0, 100}, 1 | 8},   {{1, 100}, 8}, {{-1, 50}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockSimplification::GetMask(c.p), c.mask) << c.p.X << "," << c.p.Y;
    }
}

TEST(BlockSimplificationTest, PointsWithinEpsilonOfASideCountAsOnTheBorder) {
    SimplificationParameters params(10, IntPoint(0, 0), IntPoint(100, 100));
    struct Case {
        IntPoint p;
        bool inside;
    };
    // A point is inside when both coordinates are strictly between 0 + 10 and 100 - 10, so 11 and
    // 89 pass while 10 and 90 do not. Points beyond the bounds are not inside either.
    const Case cases[] = {
        {{50, 50}, true},  {{11, 89}, true},   {{89, 11}, true},  {{10, 50}, false},
        {{90, 50}, false}, {{50, 10}, false},  {{50, 90}, false}, // exactly epsilon away
        {{-5, 50}, false}, {{50, 105}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockSimplification::PointNotLieOnEdges(c.p), c.inside) << c.p.X << "," << c.p.Y;
    }
}

struct ChainCase {
    const char* name;
    Polygon chain;
    std::vector<std::int32_t> removed;
};

TEST(BlockSimplificationTest, RamerDouglasPeuckerRemovesInteriorPointsWithinTolerance) {
    SimplificationParameters params(10, IntPoint(0, 0), IntPoint(1000, 1000));
    // In the outlier case (400, 800) is 300 off the first chord and stays. The left half is split
    // again at (300, 500), about 141 off its chord, and only then is (200, 504) just 4 off the
    // chord at y = 500 and removed. Points near a side of the cell stay however close to the chord
    // they are.
    const ChainCase cases[] = {
        {"near-straight chain", {{100, 500}, {200, 505}, {300, 495}, {400, 500}}, {0, 1, 1, 0}},
        {"outlier splits the chain",
         {{100, 500}, {200, 504}, {300, 500}, {400, 800}, {500, 500}, {600, 503}, {700, 500}},
         {0, 1, 0, 0, 0, 1, 0}},
        {"points near the bottom stay", {{100, 5}, {200, 7}, {300, 5}}, {0, 0, 0}},
        {"points near the right stay", {{995, 100}, {993, 200}, {995, 300}}, {0, 0, 0}},
        {"exactly epsilon off the chord is within tolerance", {{100, 500}, {200, 510}, {300, 500}}, {0, 1, 0}},
        {"just beyond epsilon stays", {{100, 500}, {200, 511}, {300, 500}}, {0, 0, 0}},
        {"ends are never removed", {{500, 500}, {501, 500}}, {0, 0}},
    };
    for (const auto& c : cases) {
        // The function marks and counts points but leaves the chain alone. The mask needs one
        // zeroed entry per point, and the last index passed is inclusive.
        std::vector<std::int32_t> mask(c.chain.size(), 0);
        std::int32_t removeCount = 0;
        BlockSimplification::RamerDouglasPeucker(c.chain, mask, 0, static_cast<std::int32_t>(c.chain.size()) - 1,
                                                 removeCount);
        EXPECT_EQ(mask, c.removed) << c.name;
        std::int32_t expectedCount = 0;
        for (auto m : c.removed) {
            expectedCount += m;
        }
        EXPECT_EQ(removeCount, expectedCount) << c.name;
    }
}

TEST(BlockSimplificationTest, ChordThroughEqualEndsRemovesEveryInteriorPointAwayFromTheBorder) {
    // The distances to a degenerate chord are NaN, which never beat the starting 0.
    SimplificationParameters params(10, IntPoint(0, 0), IntPoint(1000, 1000));
    const Polygon chain{{500, 500}, {800, 500}, {800, 800}, {500, 500}};
    std::vector<std::int32_t> mask(chain.size(), 0);
    std::int32_t removeCount = 0;
    BlockSimplification::RamerDouglasPeucker(chain, mask, 0, 3, removeCount);
    // The largest distance stays at 0, which is within the tolerance, so both points go although
    // (800, 500) is 300 units from the ends. A ring passed with its first point repeated at the
    // end would lose its inner points in the same way.
    EXPECT_EQ(mask, (std::vector<std::int32_t>{0, 1, 1, 0}));
    EXPECT_EQ(removeCount, 2);
}

// A 3 x 3 grid with s = 100000; the cell bounds as the terrain would set them.
struct CellCase {
    const char* name;
    // Bounds and ring are in integer units, while the expected polylines are in world units.
    IntPoint lower, upper;
    Polygon ring;
    std::vector<std::vector<eng::Vec2>> polylines;
};

Polygon square(std::int64_t x, std::int64_t y) {
    // Counterclockwise from the top left; the polylines expected below follow this order.
    return {{x * s, (y + 1) * s}, {x * s, y * s}, {(x + 1) * s, y * s}, {(x + 1) * s, (y + 1) * s}};
}

TEST(BlockSimplificationTest, SurfacePolylinesSkipEdgesOnTheSharedCellBorder) {
    // On a side at the grid's border the bound is moved out by one cell, so ring edges there do
    // not match it and count as surface. The bottom-right cell has its ring from 2 * s to 3 * s in
    // x but an upper bound of 4 * s, so its right side is kept while its left side, exactly on the
    // bound, is skipped. In the last case the first ring point lies inside a run; the walk starts
    // there and does not join the closing edge to the start.
    const CellCase cases[] = {
        {"inner cell", {s, s}, {2 * s, 2 * s}, square(1, 1), {}},
        {"left border cell", {-s, s}, {s, 2 * s}, square(0, 1), {{{0.0f, 2.0f}, {0.0f, 1.0f}}}},
        {"single-cell grid",
         {-s, -s},
         {2 * s, 2 * s},
         square(0, 0),
         {{{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}}},
        {"bottom-right corner cell",
         {2 * s, -s},
         {4 * s, s},
         square(2, 0),
         {{{2.0f, 0.0f}, {3.0f, 0.0f}, {3.0f, 1.0f}}}},
        {"notch cut from the top of an inner cell",
         {s, s},
         {2 * s, 2 * s},
         {{s, 2 * s}, {s, s}, {2 * s, s}, {2 * s, 2 * s}, {160000, 2 * s}, {150000, 150000}, {140000, 2 * s}},
         {{{1.6f, 2.0f}, {1.5f, 1.5f}, {1.4f, 2.0f}}}},
        {"cut crossing the first point keeps runs separate",
         {s, s},
         {2 * s, 2 * s},
         {{150000, 180000}, {130000, 2 * s}, {s, 2 * s}, {s, s}, {2 * s, s}, {2 * s, 2 * s}, {170000, 2 * s}},
         {{{1.5f, 1.8f}, {1.3f, 2.0f}}, {{1.7f, 2.0f}, {1.5f, 1.8f}}}},
    };
    for (const auto& c : cases) {
        SimplificationParameters params(2000, c.lower, c.upper);
        SurfacePolylines edges;
        const auto out = BlockSimplification::Execute(c.ring, edges);
        ASSERT_TRUE(out.has_value()) << c.name;
        // Despite the tolerance of 2000, none of these rings may lose a point: corners and notch
        // tips are too far from a chord or lie on the cell's border.
        EXPECT_EQ(*out, c.ring) << c.name;
        // The size checks stop the test before the loops could index past either list.
        ASSERT_EQ(edges.size(), c.polylines.size()) << c.name;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            ASSERT_EQ(edges[i].size(), c.polylines[i].size()) << c.name << " polyline " << i;
            for (std::size_t k = 0; k < edges[i].size(); ++k) {
                EXPECT_FLOAT_EQ(edges[i][k].x, c.polylines[i][k].x) << c.name;
                EXPECT_FLOAT_EQ(edges[i][k].y, c.polylines[i][k].y) << c.name;
            }
        }
    }
}

TEST(BlockSimplificationTest, ExecuteAppendsToExistingPolylinesAndRejectsTinyRings) {
    SimplificationParameters params(2000, IntPoint(-s, -s), IntPoint(2 * s, 2 * s));
    // A polyline from an earlier ring, which must survive both the rejected rings and the accepted
    // one.
    SurfacePolylines edges{{{9.0f, 9.0f}, {8.0f, 8.0f}}};
    EXPECT_FALSE(BlockSimplification::Execute(Polygon{{5, 5}}, edges).has_value());
    EXPECT_FALSE(BlockSimplification::Execute(Polygon{}, edges).has_value());
    EXPECT_EQ(edges.size(), 1u);

    const auto two = BlockSimplification::Execute(Polygon{{0, 0}, {s, 0}}, edges);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->size(), 2u);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0][0], eng::Vec2(9.0f, 9.0f));
    EXPECT_EQ(edges[1].size(), 3u); // there and back, closing on the first point
}

TEST(BlockSimplificationTest, ExecuteDropsNearCollinearPointsOnlyWhenEpsilonIsPositive) {
    const Polygon ring{{50000, 50000}, {50000, 40000}, {60000, 40000}, {70000, 40100}, {80000, 40000}, {80000, 50000}};
    {
        SimplificationParameters params(2000, IntPoint(-s, -s), IntPoint(2 * s, 2 * s));
        SurfacePolylines edges;
        const auto out = BlockSimplification::Execute(ring, edges);
        ASSERT_TRUE(out.has_value());
        // The point (60000, 40000) lies on the line between the two lower corners and (70000,
        // 40100) is 100 units off it, both within 2000, so only the corners remain.
        EXPECT_EQ(*out, (Polygon{{50000, 50000}, {50000, 40000}, {80000, 40000}, {80000, 50000}}));
    }
    {
        SimplificationParameters params(0, IntPoint(-s, -s), IntPoint(2 * s, 2 * s));
        SurfacePolylines edges;
        const auto out = BlockSimplification::Execute(ring, edges);
        ASSERT_TRUE(out.has_value());
        // Even (60000, 40000), exactly on the line, stays, so a tolerance of 0 switches the
        // thinning off instead of removing points at distance 0.
        EXPECT_EQ(*out, ring);
    }
}

} // namespace
} // namespace game
