#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/platform/game_loop.h"

using eng::FramePacer;
using namespace std::chrono;

namespace {

using Clock = FramePacer::Clock;

// A loop on a pretend clock: each frame takes its work time, then waits as told.
// Returns the start time of every frame after the first, relative to the first.
std::vector<Clock::duration> frameStarts(const std::vector<Clock::duration>& work, int rate) {
    FramePacer pacer;
    Clock::time_point now{};
    const Clock::time_point first = now;
    std::vector<Clock::duration> starts;
    for (Clock::duration w : work) {
        now += w;
        now += pacer.waitAfterFrame(rate, now);
        starts.push_back(now - first);
    }
    return starts;
}

const auto kPeriod60 = duration_cast<Clock::duration>(duration<double>(1.0 / 60.0));

TEST(FramePacer, FramesStartOnePeriodApartWhateverTheirWork) {
    const std::vector<Clock::duration> work = {milliseconds(2),  milliseconds(9), microseconds(100),
                                               milliseconds(16), milliseconds(5), milliseconds(1)};
    const auto starts = frameStarts(work, 60);
    EXPECT_EQ(starts[0], milliseconds(2) + kPeriod60) << "due one period after the first frame ended";
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], kPeriod60) << "frame " << i;
}

TEST(FramePacer, SixtyFramesTakeOneSecondWithoutDrift) {
    const auto starts = frameStarts(std::vector<Clock::duration>(600, milliseconds(3)), 60);
    EXPECT_NEAR(duration<double>(starts.back() - starts.front()).count(), 599.0 / 60.0, 1e-6);
}

TEST(FramePacer, AFrameLongerThanAPeriodIsNotMadeUpByRushingTheNextOnes) {
    FramePacer pacer;
    Clock::time_point now{};
    now += pacer.waitAfterFrame(60, now + milliseconds(2)) + milliseconds(2);
    now += milliseconds(80); // a stall: five periods lost
    EXPECT_EQ(pacer.waitAfterFrame(60, now), kPeriod60) << "counting starts afresh after the stall";
    now += kPeriod60 + milliseconds(2);
    EXPECT_EQ(pacer.waitAfterFrame(60, now), kPeriod60 - milliseconds(2));
}

TEST(FramePacer, ALateFrameWithinAPeriodWaitsNothingAndTheNextCatchesUp) {
    FramePacer pacer;
    Clock::time_point now{};
    const Clock::time_point firstDue = now + pacer.waitAfterFrame(60, now);
    now = firstDue + milliseconds(20); // the second frame ends 3.3 ms after its successor was due
    EXPECT_EQ(pacer.waitAfterFrame(60, now), Clock::duration::zero());
    now += milliseconds(5);
    EXPECT_EQ(pacer.waitAfterFrame(60, now), firstDue + 2 * kPeriod60 - now);
}

TEST(FramePacer, NoRateMeansNoWaitAndANewRateCountsAfresh) {
    FramePacer pacer;
    Clock::time_point now{};
    for (int rate : {0, -1}) EXPECT_EQ(pacer.waitAfterFrame(rate, now), Clock::duration::zero()) << rate;
    EXPECT_EQ(pacer.waitAfterFrame(60, now), kPeriod60);
    now += milliseconds(4);
    const auto period30 = duration_cast<Clock::duration>(duration<double>(1.0 / 30.0));
    EXPECT_EQ(pacer.waitAfterFrame(30, now), period30);
}

TEST(FramePacer, PacingOnTheRealClockHoldsTheRateAndSleepsMostOfTheWait) {
    FramePacer pacer;
    constexpr int kFrames = 30;
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int i = 0; i < kFrames; ++i) pacer.pace(120);
    const double wall = duration<double>(Clock::now() - start).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // How late a sleeping thread wakes depends on the machine's load, so only the
    // early side is held here; the pretend-clock tests above pin the schedule.
    const double rate = kFrames / wall;
    EXPECT_LT(rate, 125.0) << "frames never start early";
    EXPECT_LT(cpu / wall, 0.6) << "the wait is slept, not spun";
}

} // namespace
