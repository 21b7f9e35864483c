// The series figures of the balancing report: how many runs each milestone took.
#include <gtest/gtest.h>

#include "app/bot/RunRecord.h"

namespace {

// The defaults describe a player who has bought nothing: one part in the first and last slot, none
// in the middle two, and every level at 1. A test passes only what differs from that.
bot::RunRecord run(int number, int stage, bool random = false, std::array<int, 4> owned = {1, 0, 0, 1},
                   std::array<int, 4> levels = {1, 1, 1, 1}) {
    bot::RunRecord r;
    r.number = number;
    r.stage = stage;
    r.randomMode = random;
    r.partsOwned = owned;
    r.levels = levels;
    return r;
}

TEST(Milestones, BiomesCountTheRunAfterWhichTheyWereStored) {
    const auto m = bot::milestonesOf({run(1, 0), run(2, 0), run(3, 1), run(4, 1), run(5, 2)});
    // Stage 0 is where a series begins, so it counts as reached after 0 runs. The others take the
    // number of the first run that stored them: stages 0, 0, 1, 1, 2 give 3 for stage 1 and 5 for
    // stage 2, and -1 stands for never.
    EXPECT_EQ(m.stageReached[0], 0);
    EXPECT_EQ(m.stageReached[1], 3);
    EXPECT_EQ(m.stageReached[2], 5);
    EXPECT_EQ(m.stageReached[3], -1);
    EXPECT_EQ(m.randomMode, -1);
}

TEST(Milestones, ARunThroughTwoBarriersReachesBothBiomesAndRandomModeImpliesThemAll) {
    // The stage jumps from 0 to 2 within run 2, so no record ever holds stage 1.
    const auto skip = bot::milestonesOf({run(1, 0), run(2, 2)});
    EXPECT_EQ(skip.stageReached[1], 2) << "the biome passed on the way counts too";
    EXPECT_EQ(skip.stageReached[2], 2);

    // Random mode picks stages at random: a stage seen then is no normal-mode arrival.
    const auto random = bot::milestonesOf({run(1, 0), run(2, 3), run(3, 1, true), run(4, 4, true)});
    // Run 2 stored stage 3 in normal mode. Runs 3 and 4 are random, so their own stages 1 and 4
    // are not read as arrivals; stage 4 instead takes the number of the first random run, 3.
    EXPECT_EQ(random.stageReached[3], 2);
    EXPECT_EQ(random.stageReached[4], 3) << "random mode comes only after the last biome";
    EXPECT_EQ(random.randomMode, 3);
}

TEST(Milestones, PurchasesCountTheRunsPlayedBeforeTheWorkshopVisitThatBoughtThem) {
    // A purchase shows up first in the record of the run after it, so the count is that run's
    // number less one: the second drill appears in run 2 and gives 1, the last slot grows in run 3
    // and gives 2.
    const auto m = bot::milestonesOf({run(1, 0), run(2, 0, false, {2, 0, 1, 1}), run(3, 0, false, {2, 0, 1, 2}, {1, 1, 1, 3})});
    EXPECT_EQ(m.firstPurchase[0], 1) << "a second drill, bought after the first run";
    EXPECT_EQ(m.firstPurchase[1], -1);
    EXPECT_EQ(m.firstPurchase[2], 1);
    EXPECT_EQ(m.firstPurchase[3], 2);
    // The second index is the level less one. The jump from 1 to 3 in run 3 therefore fills
    // indices 1 and 2 with 2 and leaves index 3, level 4, at -1.
    EXPECT_EQ(m.level[3][0], 0) << "level 1 is where everyone starts";
    EXPECT_EQ(m.level[3][1], 2) << "two levels bought in one visit both count";
    EXPECT_EQ(m.level[3][2], 2);
    EXPECT_EQ(m.level[3][3], -1);
    EXPECT_EQ(m.level[0][1], -1);
}

TEST(Milestones, AnEmptySeriesReachedNothing) {
    // Without a run even the starting stage and level 1 read -1, although any played series
    // reports them as 0.
    const auto m = bot::milestonesOf({});
    EXPECT_EQ(m.stageReached[0], -1);
    EXPECT_EQ(m.firstPurchase[0], -1);
    EXPECT_EQ(m.level[0][0], -1);
}

} // namespace
