/*
 * Cuts grids hundreds of times to find damage that appears only as cuts pile up. LongRun owns a
 * grid and its blocks; drillDown and randomStrokes produce clips, cut applies each one, and
 * checkBlock examines the blocks it updated. Both loops stop once a failure is recorded, so the
 * message names the cut that caused it. The tests then judge the remaining area and the point
 * counts, with and without simplification.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/terrain/TerrainGrid.h"
#include "tests/game/terrain/GridBlocks.h"
#include "tests/game/terrain/RingChecks.h"
#include "tests/game/terrain/SimplificationParameters.h"
#include "tests/game/terrain/TestClips.h"

namespace game {
namespace {

using namespace game::testing;

// A 10 x 10 grid of unit blocks, cut by a drill-sized circle on its way down and then
// by random finger strokes. After every cut the touched blocks are checked.
class LongRun {
public:
    explicit LongRun(float simplifyEpsilonPercent) : grid_(1.0f, 10, 10, simplifyEpsilonPercent), blocks_(grid_) {
        grid_.Build(blocks_);
    }

    void drillDown() {
        CircleClip drill;
        drill.radius = 0.6f;
        drill.segmentCount = 10;
        // The first circle just touches the top, as 10.6 - 0.6 = 10, and the last ones leave
        // through the bottom. The way is 11.2 long in steps of 0.05, about 224 cuts.
        for (float y = 10.6f; y > -0.6f && !::testing::Test::HasFailure(); y -= 0.05f) {
            // The centre sways between 4.65 and 5.35. With a radius of 0.6 the circle reaches
            // across x = 5 at every step, so both columns beside that border are cut.
            drill.centre = {5.0f + 0.35f * std::sin(y * 1.3f), y};
            cut(drill);
        }
    }

    void randomStrokes(int count, std::uint32_t seed) {
        // The engine starts afresh from the seed, so two runs given the same count and seed get
        // the same strokes and can be compared.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> position(-0.5f, 10.5f);
        std::uniform_real_distribution<float> step(-1.0f, 1.0f);
        std::uniform_real_distribution<float> radius(0.08f, 0.3f);
        CapsuleClip stroke;
        for (int i = 0; i < count && !::testing::Test::HasFailure(); ++i) {
            const eng::Vec2 begin(position(random), position(random));
            eng::Vec2 end(begin.x + step(random), begin.y + step(random));
            if (glm::length(end - begin) < 0.11f) {
                end.x += 0.2f; // finger strokes only cut after moving more than 0.1
            }
            // The radius has to be in place before Set, which builds the outline from it.
            stroke.radius = radius(random);
            stroke.Set(begin, end);
            cut(stroke);
        }
    }

    void checkAllBlocks() {
        for (std::int32_t i = 0; i < grid_.blockCount(); ++i) {
            checkBlock(i);
        }
    }

    // Remaining ground in world units squared.
    double area() const {
        double total = 0.0;
        for (const auto& block : blocks_.blocks) {
            for (const auto& ring : block.polygons) {
                // Holes have a negative area, so adding every ring already subtracts them.
                total += ClipperLib::Area(ring);
            }
        }
        // Dividing by the scaled area of one block gives 100 for the untouched grid.
        const double s = static_cast<double>(grid_.blockSizeScaled());
        return total / (s * s);
    }

    std::size_t totalPoints() const {
        std::size_t points = 0;
        for (const auto& block : blocks_.blocks) {
            for (const auto& ring : block.polygons) {
                points += ring.size();
            }
        }
        return points;
    }

    int cuts() const { return cuts_; }
    std::size_t maxPointsPerBlock() const { return maxPointsPerBlock_; }

private:
    void cut(IClip& clip) {
        blocks_.updates.clear();
        grid_.ExecuteClip(clip, blocks_);
        // Counted before the checks, so "after cut 1" in a message means the first cut.
        ++cuts_;
        for (const auto& update : blocks_.updates) {
            checkBlock(update.index);
        }
    }

    void checkBlock(std::int32_t index) {
        const BlockGeometry& block = blocks_.blocks[static_cast<std::size_t>(index)];
        const std::int64_t s = grid_.blockSizeScaled();
        // The reverse of BlockIndex: in a grid 10 wide, index 73 is x = 3, y = 7.
        const std::int32_t x = index % grid_.resolutionX();
        const std::int32_t y = index / grid_.resolutionX();
        const std::string context =
            "after cut " + std::to_string(cuts_) + ", cell " + std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(findNonFinite(block), "") << context;
        // The limits are the cell itself, not the bounds pushed outward on the border that the
        // simplification works with.
        EXPECT_EQ(findPointOutside(block, IntPoint(x * s, y * s), IntPoint((x + 1) * s, (y + 1) * s)), "") << context;
        std::size_t points = 0;
        for (const Polygon& ring : block.polygons) {
            EXPECT_EQ(findSelfIntersection(ring), "") << context;
            points += ring.size();
        }
        EXPECT_EQ(block.vertices.size(), block.uvs.size()) << context;
        for (std::int32_t i : block.triangles) {
            // A failed ASSERT leaves only checkBlock. The caller goes on to the next block, and
            // the cutting loop ends when it sees HasFailure.
            ASSERT_GE(i, 0) << context;
            ASSERT_LT(static_cast<std::size_t>(i), block.vertices.size()) << context;
        }
        // The highest count seen during the whole run, over all rings of a block together, not
        // just the state at the end.
        maxPointsPerBlock_ = std::max(maxPointsPerBlock_, points);
    }

    // Declared first so that it saves the static values before Build changes them and is destroyed
    // last. grid_ must likewise come before blocks_, which is constructed from it.
    SimplificationParameters restore_{0, {}, {}};
    TerrainGrid grid_;
    GridBlocks blocks_;
    int cuts_ = 0;
    std::size_t maxPointsPerBlock_ = 0;
};

constexpr int kStrokes = 300;
constexpr std::uint32_t kSeed = 20240611u;

TEST(TerrainLongRunTest, BlocksStayValidAndSmallThroughHundredsOfCuts) {
    LongRun run(2.0f);
    run.drillDown();
    // A fatal failure inside the run returns from the helper but not from the test, so the test
    // has to ask for it.
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_GT(run.cuts(), 220);
    // The tunnel is about as wide as the drill (a little wider where it sways), 10 deep.
    EXPECT_GT(run.area(), 100.0 - 10.0 * 1.45);
    // The drill is 1.2 wide, so about 12 of the 100 units go; the two limits allow 11 to 14.5.
    EXPECT_LT(run.area(), 100.0 - 10.0 * 1.1);
    // Overlapping circles every 0.05 would pile up points; the simplification keeps few.
    EXPECT_LE(run.maxPointsPerBlock(), 20u);

    run.randomStrokes(kStrokes, kSeed);
    ASSERT_FALSE(::testing::Test::HasFailure());
    run.checkAllBlocks();
    EXPECT_LE(run.maxPointsPerBlock(), 48u);
}

TEST(TerrainLongRunTest, SimplificationKeepsFarFewerPoints) {
    // Both runs share the static parameters. They can take turns because ExecuteClip sets the
    // tolerance of its own grid each time, and their destruction in reverse order puts the values
    // from before the first run back last.
    LongRun simplified(2.0f);
    LongRun exact(0.0f);
    for (LongRun* run : {&simplified, &exact}) {
        run->drillDown();
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_LT(static_cast<double>(simplified.totalPoints()), 0.6 * static_cast<double>(exact.totalPoints()));
    EXPECT_LT(simplified.maxPointsPerBlock() * 2, exact.maxPointsPerBlock());
    // Removing points within 2% of a block moves the outline only slightly.
    EXPECT_NEAR(simplified.area(), exact.area(), 0.2);

    for (LongRun* run : {&simplified, &exact}) {
        run->randomStrokes(kStrokes, kSeed);
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    exact.checkAllBlocks();
    EXPECT_LT(simplified.totalPoints(), exact.totalPoints());
    // Wider than the 0.2 allowed after drilling, since each further stroke can shift the
    // simplified outlines a little more.
    EXPECT_NEAR(simplified.area(), exact.area(), 1.0);
}

} // namespace
} // namespace game
