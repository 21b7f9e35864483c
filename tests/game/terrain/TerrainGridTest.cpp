/*
 * Pins down the grid's arithmetic and its cutting path. The first tests check plain results:
 * scaled sizes, block bounds, the cell range of a clip, the block kind for a draw and polygon
 * differences. The later ones build a grid into GridBlocks, which records the updates, and send a
 * scripted clip through ExecuteClip to see which cells are offered, in what order and with which
 * bounds. Building, clipping and updating bounds change static values of BlockSimplification, so
 * the tests that do so hold a SimplificationParameters for their whole length.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/terrain/ClipOutlines.h"
#include "game/terrain/TerrainGrid.h"
#include "tests/game/terrain/GridBlocks.h"
#include "tests/game/terrain/SimplificationParameters.h"

namespace game {
namespace {

using testing::GridBlocks;
using testing::SimplificationParameters;
// One unit of world space at the grid's integer scale, so 2 * s stands for the coordinate 2.0.
constexpr std::int64_t s = 100000;

TEST(TerrainGridTest, DerivedSizesOfATenByTenGrid) {
    const TerrainGrid grid(1.0f, 10, 10, 2.0f);
    EXPECT_EQ(grid.width(), 10.0f);
    EXPECT_EQ(grid.height(), 10.0f);
    EXPECT_EQ(grid.blockSizeScaled(), 100000);
    EXPECT_EQ(grid.epsilon(), 2000);
    // The index runs along a row first: 7 * 10 + 3 = 73.
    EXPECT_EQ(grid.BlockIndex(3, 7), 73);
    EXPECT_EQ(grid.CellCenter(3, 7), eng::Vec2(3.5f, 7.5f));
    // The ring starts at the top-left corner and runs down, right and up, counter-clockwise with y
    // pointing up. The comparison is point by point, so the starting corner is part of what is
    // checked.
    EXPECT_EQ(grid.InitialShape(0, 0), (PolygonSet{{{0, s}, {0, 0}, {s, 0}, {s, s}}}));
    EXPECT_EQ(grid.InitialShape(2, 5), (PolygonSet{{{2 * s, 6 * s}, {2 * s, 5 * s}, {3 * s, 5 * s}, {3 * s, 6 * s}}}));

    // Blocks of 0.5: 4 columns give a width of 2, 6 rows a height of 3, and zero percent gives a
    // tolerance of 0.
    const TerrainGrid wide(0.5f, 4, 6, 0.0f);
    EXPECT_EQ(wide.width(), 2.0f);
    EXPECT_EQ(wide.height(), 3.0f);
    EXPECT_EQ(wide.blockSizeScaled(), 50000);
    EXPECT_EQ(wide.epsilon(), 0);
}

TEST(TerrainGridTest, ScaledValuesAreFormedInFloatAndTruncated) {
    EXPECT_EQ(TerrainGrid::ScaleBlockSize(0.018f), 1799); // float product 1799.9999
    EXPECT_EQ(TerrainGrid::ScaleBlockSize(0.3f), 30000);
    EXPECT_EQ(TerrainGrid::EpsilonFor(2.0f, 1.0f), 2000);
    // The tolerance is a percentage of the scaled block: 5 percent of 50000 is 2500.
    EXPECT_EQ(TerrainGrid::EpsilonFor(5.0f, 0.5f), 2500);
    EXPECT_EQ(TerrainGrid::EpsilonFor(1.3f, 1.0f), 1299); // float product 1299.9999
    EXPECT_EQ(TerrainGrid::EpsilonFor(0.0f, 1.0f), 0);
}

TEST(TerrainGridTest, BlockBoundsArePushedOutwardOnTheGridBorder) {
    const TerrainGrid grid(1.0f, 10, 10, 2.0f);
    struct Case {
        std::int32_t x, y;
        IntPoint lower, upper;
    };
    // A side on the grid border moves out by one whole block, an inner side stays on the cell.
    // Cell (9, 4) spans 9s to 10s in x but gets 11s as its upper x, while its y range stays 4s to
    // 5s.
    const Case cases[] = {
        {0, 0, {-s, -s}, {s, s}},
        {9, 4, {9 * s, 4 * s}, {11 * s, 5 * s}},
        {3, 3, {3 * s, 3 * s}, {4 * s, 4 * s}},
        {0, 9, {-s, 9 * s}, {s, 11 * s}},
        {9, 9, {9 * s, 9 * s}, {11 * s, 11 * s}},
    };
    // The zeros are not used by the checks; the object is here to undo what UpdateBlockBounds
    // writes.
    SimplificationParameters restore(0, {}, {});
    for (const auto& c : cases) {
        grid.UpdateBlockBounds(c.x, c.y);
        EXPECT_EQ(BlockSimplification::currentLowerPoint, c.lower) << c.x << "," << c.y;
        EXPECT_EQ(BlockSimplification::currentUpperPoint, c.upper) << c.x << "," << c.y;
    }
    // In a grid of one cell, that cell is first and last on both axes, so both corners move: 0 to
    // -s and s to 2s.
    const TerrainGrid single(1.0f, 1, 1, 2.0f);
    single.UpdateBlockBounds(0, 0);
    EXPECT_EQ(BlockSimplification::currentLowerPoint, IntPoint(-s, -s));
    EXPECT_EQ(BlockSimplification::currentUpperPoint, IntPoint(2 * s, 2 * s));
}

TEST(TerrainGridTest, ClipCellRangeClampsToTheGridOrStops) {
    const TerrainGrid grid(1.0f, 10, 10, 2.0f);
    struct Case {
        const char* name;
        ClipBounds bounds;
        std::optional<CellRange> range;
    };
    // A range is first column, first row, last column, last row, with both ends included. Values
    // are cut toward zero, so an upper x of -0.5 still reaches column 0, while -1 lies outside and
    // stops the clip. Inverted x stops it too, but inverted y returns rows 5 to 3, which a loop
    // from first to last never enters.
    const Case cases[] = {
        {"inside", {{2.4f, 3.6f}, {3.6f, 4.8f}}, CellRange{2, 3, 3, 4}},
        {"all zero", {}, CellRange{0, 0, 0, 0}},
        {"left of the grid", {{-3, -3}, {-1, -1}}, std::nullopt},
        {"upper x truncates to column 0", {{-3, 2}, {-0.5f, 3}}, CellRange{0, 2, 0, 3}},
        {"beyond every side", {{-5, -5}, {50, 50}}, CellRange{0, 0, 9, 9}},
        {"right of the grid", {{10.0f, 2}, {11, 3}}, std::nullopt},
        {"above the grid", {{2, 10.5f}, {3, 11}}, std::nullopt},
        {"below the grid", {{2, -3}, {3, -1.5f}}, std::nullopt},
        {"inverted x", {{5, 2}, {3, 3}}, std::nullopt},
        {"inverted y leaves no rows", {{2, 5}, {3, 3}}, CellRange{2, 5, 3, 3}},
        {"NaN", {{std::nanf(""), 0}, {1, 1}}, std::nullopt},
        {"huge", {{-1e30f, -1e30f}, {1e30f, 1e30f}}, CellRange{0, 0, 9, 9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.ClipCellRange(c.bounds), c.range) << c.name;
    }
    // The bounds are divided by the block size before truncation: 0.6 / 0.5 = 1.2 gives column 1,
    // and 1.49 / 0.5 = 2.98 gives row 2.
    const TerrainGrid half(0.5f, 4, 4, 2.0f);
    EXPECT_EQ(half.ClipCellRange({{0.6f, 0.4f}, {1.1f, 1.49f}}), (CellRange{1, 0, 2, 2}));
}

TEST(TerrainGridTest, BlockKindFollowsStrictThresholds) {
    const auto kind = [](std::int32_t r, std::int32_t rock, std::int32_t silver, std::int32_t gold) {
        return TerrainGrid::ChooseBlockKind(r, rock, silver, gold);
    };
    // A draw equal to a threshold belongs to neither side and falls through to sand, so 30, 40 and
    // 45 are sand here, like everything above 45.
    for (std::int32_t r = 1; r <= 100; ++r) {
        BlockKind expected = BlockKind::Sand;
        if (r <= 29) {
            expected = BlockKind::Rock;
        } else if (r >= 31 && r <= 39) {
            expected = BlockKind::Silver;
        } else if (r >= 41 && r <= 44) {
            expected = BlockKind::Gold;
        }
        EXPECT_EQ(kind(r, 30, 40, 45), expected) << "draw " << r;
        // Thresholds not rising mean no silver, or no gold.
        EXPECT_NE(kind(r, 50, 50, 80), BlockKind::Silver) << "draw " << r;
        EXPECT_NE(kind(r, 20, 60, 60), BlockKind::Gold) << "draw " << r;
    }
    // 55 lies strictly between 50 and 80. In the next check the last threshold, 40, is below the
    // middle one, yet 50 is still silver because it lies between 20 and 60.
    EXPECT_EQ(kind(55, 50, 50, 80), BlockKind::Gold);
    EXPECT_EQ(kind(50, 20, 60, 40), BlockKind::Silver);
}

TEST(TerrainGridTest, DifferenceCutsTheClipOutOfTheSubject) {
    const PolygonSet cell{{{0, s}, {0, 0}, {s, 0}, {s, s}}};
    PolygonSet result{{{1, 1}}}; // stale content must go

    // A square covering the right half leaves the left half with untouched coordinates.
    TerrainGrid::Difference(cell, Polygon{{50000, -10}, {200000, -10}, {200000, 200000}, {50000, 200000}}, result);
    // What remains is one outer ring, 50000 wide and 100000 high. Its points may use just the
    // cell's own coordinates and the cut at x = 50000, so a shift of even one unit would show.
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(ClipperLib::Orientation(result[0]));
    EXPECT_DOUBLE_EQ(ClipperLib::Area(result[0]), 50000.0 * 100000.0);
    for (const IntPoint& p : result[0]) {
        EXPECT_TRUE(p.X == 0 || p.X == 50000) << p.X;
        EXPECT_TRUE(p.Y == 0 || p.Y == s) << p.Y;
    }

    // Either orientation of the clip gives the same cut (non-zero fill).
    Polygon circle;
    BuildCircleOutline({0.5f, 0.5f}, 0.25f, 10, circle);
    PolygonSet clockwiseCut;
    TerrainGrid::Difference(cell, circle, clockwiseCut);
    std::reverse(circle.begin(), circle.end());
    PolygonSet counterClockwiseCut;
    TerrainGrid::Difference(cell, circle, counterClockwiseCut);
    ASSERT_EQ(clockwiseCut.size(), 2u); // outer ring and a hole
    // Clipper's area is signed and a hole runs opposite to its outer ring, so the plain sum is the
    // ground that is left.
    double area = 0.0;
    for (const auto& ring : clockwiseCut) {
        area += ClipperLib::Area(ring);
    }
    double reversedArea = 0.0;
    for (const auto& ring : counterClockwiseCut) {
        reversedArea += ClipperLib::Area(ring);
    }
    EXPECT_DOUBLE_EQ(area, reversedArea);
    // The full cell is 100000 * 100000 = 1e10, so a smaller sum shows that the circle did remove
    // something.
    EXPECT_LT(area, 1e10);

    // Covering the whole cell leaves nothing; a clip elsewhere leaves the cell as it was.
    TerrainGrid::Difference(cell, Polygon{{-10, -10}, {s + 10, -10}, {s + 10, s + 10}, {-10, s + 10}}, result);
    EXPECT_TRUE(result.empty());
    TerrainGrid::Difference(cell, Polygon{{3 * s, 3 * s}, {4 * s, 3 * s}, {4 * s, 4 * s}}, result);
    // Area and point count are the same whichever corner the returned ring starts at.
    ASSERT_EQ(result.size(), 1u);
    EXPECT_DOUBLE_EQ(ClipperLib::Area(result[0]), 1e10);
    EXPECT_EQ(result[0].size(), 4u);
}

TEST(TerrainGridTest, DifferenceOutsideTheClipperRangeKeepsTheBlockAndLogs) {
    // The error below is expected, so it is kept off stderr. The checks before the switch back are
    // EXPECTs, which do not leave the test, so a failure still reaches the last line.
    eng::setLogToStderr(false);
    eng::LogCapture log;
    const PolygonSet cell{{{0, s}, {0, 0}, {s, 0}, {s, s}}};
    PolygonSet result;
    // The second point is one unit past hiRange, which Clipper refuses by throwing. Difference
    // must let nothing escape, hand back the subject unchanged and log a single error.
    TerrainGrid::Difference(cell, Polygon{{0, 0}, {ClipperLib::hiRange + 1, 0}, {0, 5}}, result);
    EXPECT_EQ(result, cell);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    eng::setLogToStderr(true);
}

TEST(TerrainGridTest, BuildCreatesEveryBlockColumnByColumnWithItsOwnBounds) {
    SimplificationParameters restore(0, {}, {});
    const TerrainGrid grid(1.0f, 3, 2, 2.0f);
    GridBlocks blocks(grid);
    // A wrong tolerance planted before the call: the 2000 seen in every update shows that Build
    // sets its own value before the blocks are updated.
    BlockSimplification::epsilon = 777;
    grid.Build(blocks);

    // With 3 columns the index is y * 3 + x, so going up one column after another gives 0, 3, then
    // 1, 4, then 2, 5.
    EXPECT_EQ(blocks.created, (std::vector<std::int32_t>{0, 3, 1, 4, 2, 5}));
    ASSERT_EQ(blocks.updates.size(), 6u);
    for (const auto& update : blocks.updates) {
        EXPECT_EQ(update.epsilon, 2000);
    }
    EXPECT_EQ(blocks.updates[3].index, 4); // cell (1, 1)
    EXPECT_EQ(blocks.updates[3].lower, IntPoint(s, s));
    // Row 1 is the top one of two, so the upper y goes from 2s to 3s. Column 1 of three is an
    // inner one and keeps its x range.
    EXPECT_EQ(blocks.updates[3].upper, IntPoint(2 * s, 3 * s));
    EXPECT_EQ(blocks.at(1, 1).polygons, grid.InitialShape(1, 1));
    // The middle column touches the border only at the top and the bottom.
    EXPECT_EQ(blocks.at(1, 0).edges.size(), 1u);
    EXPECT_EQ(blocks.at(1, 1).edges.size(), 1u);
}

// The same closed ring, whatever point it starts at.
bool sameRing(const Polygon& actual, const Polygon& expected) {
    if (actual.size() != expected.size()) {
        return false;
    }
    // Each offset is tried in turn: shift 1 compares actual[1] with expected[0] and wraps round at
    // the end. Only the start may differ, not the direction, so a square listed in reverse does
    // not match. Two empty rings give false, because there is no offset to try.
    for (std::size_t shift = 0; shift < actual.size(); ++shift) {
        bool all = true;
        for (std::size_t i = 0; i < actual.size() && all; ++i) {
            all = actual[(i + shift) % actual.size()] == expected[i];
        }
        if (all) {
            return true;
        }
    }
    return false;
}

// A clip that records how the terrain questions it.
class RecordingClip : public IClip {
public:
    ClipBounds bounds;
    Polygon outline;
    // One reply for whatever cell is offered.
    bool answer = true;
    // Mutable because the const methods of IClip have to record their calls as well.
    mutable std::vector<std::string> calls;
    mutable std::vector<eng::Vec2> offeredCells;

    ClipBounds GetBounds() const override {
        calls.push_back("GetBounds");
        return bounds;
    }
    const Polygon& GetVertices() override {
        calls.push_back("GetVertices");
        return outline;
    }
    bool CheckBlockOverlapping(eng::Vec2 p, float size) const override {
        // The size becomes part of the entry, with the six decimals of std::to_string, so the
        // order of calls and the argument can be checked together.
        calls.push_back("Check " + std::to_string(size));
        offeredCells.push_back(p);
        return answer;
    }
};

TEST(TerrainGridTest, ExecuteClipAsksForTheOutlineFirstAndVisitsColumnByColumn) {
    SimplificationParameters restore(0, {}, {});
    TerrainGrid grid(1.0f, 4, 4, 2.0f);
    GridBlocks blocks(grid);
    grid.Build(blocks);
    // Build has recorded updates of its own; without this they would be counted as the clip's.
    blocks.updates.clear();

    RecordingClip clip;
    clip.bounds = {{1.2f, 0.5f}, {2.9f, 1.5f}};
    clip.outline = {{-5, -5}, {-4, -5}, {-4, -4}}; // far away: cells keep their shape
    // Planted again, to show that ExecuteClip also sets the tolerance and does not rely on the one
    // left by Build.
    BlockSimplification::epsilon = 1;
    grid.ExecuteClip(clip, blocks);

    ASSERT_GE(clip.calls.size(), 2u);
    EXPECT_EQ(clip.calls[0], "GetVertices");
    EXPECT_EQ(clip.calls[1], "GetBounds");
    // The bounds reach from column 1 to 2 and from row 0 to 1. The clip is offered cell centres,
    // and both rows of column 1 come before column 2.
    EXPECT_EQ(clip.offeredCells, (std::vector<eng::Vec2>{{1.5f, 0.5f}, {1.5f, 1.5f}, {2.5f, 0.5f}, {2.5f, 1.5f}}));
    EXPECT_EQ(clip.calls[2], "Check " + std::to_string(1.0f));
    ASSERT_EQ(blocks.updates.size(), 4u);
    EXPECT_EQ(blocks.updates[0].index, grid.BlockIndex(1, 0));
    EXPECT_EQ(blocks.updates[0].epsilon, 2000);
    // Cell (1, 0) lies in the bottom row, so its lower y is pushed out from 0 to -s.
    EXPECT_EQ(blocks.updates[0].lower, IntPoint(s, -s));
    EXPECT_EQ(blocks.updates[3].index, grid.BlockIndex(2, 1));
    ASSERT_EQ(blocks.at(2, 1).polygons.size(), 1u);
    // The ring has been through Clipper, which may return it from another starting point, so a
    // plain == would be too strict.
    EXPECT_TRUE(sameRing(blocks.at(2, 1).polygons[0], grid.InitialShape(2, 1)[0]));
}

TEST(TerrainGridTest, CellsTheClipRejectsAreNotTouched) {
    SimplificationParameters restore(0, {}, {});
    TerrainGrid grid(1.0f, 4, 4, 2.0f);
    GridBlocks blocks(grid);
    grid.Build(blocks);
    blocks.updates.clear();

    RecordingClip clip;
    clip.answer = false;
    // This outline covers the whole grid, so cell (0, 0) keeps its shape only because the clip
    // rejects it.
    clip.outline = {{0, 0}, {0, 4 * s}, {4 * s, 4 * s}, {4 * s, 0}};
    grid.ExecuteClip(clip, blocks); // all-zero bounds
    EXPECT_EQ(clip.offeredCells, (std::vector<eng::Vec2>{{0.5f, 0.5f}}));
    EXPECT_TRUE(blocks.updates.empty());
    EXPECT_EQ(blocks.at(0, 0).polygons, grid.InitialShape(0, 0));

    // These bounds lie left of and below the grid and give no cell range, so the clip is not even
    // asked about a cell.
    clip.bounds = {{-3, -3}, {-1, -1}};
    clip.offeredCells.clear();
    grid.ExecuteClip(clip, blocks);
    EXPECT_TRUE(clip.offeredCells.empty());
}

TEST(TerrainGridTest, ClipCoveringACellLeavesItEmptyAndOpensItsNeighbours) {
    SimplificationParameters restore(0, {}, {});
    TerrainGrid grid(1.0f, 4, 4, 2.0f);
    GridBlocks blocks(grid);
    grid.Build(blocks);

    RecordingClip clip;
    clip.bounds = {{0.9f, 0.9f}, {2.1f, 2.1f}};
    // The outline reaches 100 units past cell (1, 1) on every side, which removes that cell
    // completely and takes a thin strip from its neighbours.
    clip.outline = {{s - 100, s - 100}, {2 * s + 100, s - 100}, {2 * s + 100, 2 * s + 100}, {s - 100, 2 * s + 100}};
    grid.ExecuteClip(clip, blocks);

    // With no polygon left, the mesh and the polylines have to go too, or the old ground would
    // still be drawn.
    BlockGeometry& centre = blocks.at(1, 1);
    EXPECT_TRUE(centre.polygons.empty());
    EXPECT_TRUE(centre.vertices.empty());
    EXPECT_TRUE(centre.triangles.empty());
    EXPECT_TRUE(centre.edges.empty());
    // The right neighbour lost a sliver on its left and now shows a wall there.
    const BlockGeometry& right = blocks.at(2, 1);
    ASSERT_EQ(right.polygons.size(), 1u);
    // Cell (2, 1) lies on no grid border, so its single polyline can come only from the cut side
    // at x = 2s + 100.
    ASSERT_EQ(right.edges.size(), 1u);
    for (const IntPoint& p : right.polygons[0]) {
        EXPECT_TRUE(p.X == 2 * s + 100 || p.X == 3 * s) << p.X;
    }
}

} // namespace
} // namespace game
