/*
 * Exercises the gas refill and the fast-drill period by calling the handlers of their offer
 * screens directly. Opening a screen stops game time; declining resumes it, while accepting
 * applies the effect and leaves time stopped, so the tests set the scale back themselves. Both the
 * fill animation and the drill period count game time. The fast-drill tests call ClickPlay before
 * accepting, so that the configured length is known when a period is extended or ends.
 */
#include <gtest/gtest.h>

#include "CollectTestScene.h"
#include "game/run/DrillRocks.h"

using collect_test::CollectTest;

namespace {

class PowerUps : public CollectTest {
protected:
    // A drill with its own intervals (0.4 s in rock, 0.2 s in sand), registered as a drill does on first contact.
    game::DrillRocks* addDrill(bool registered = true) {
        // Hidden until both intervals are set, so the drill starts with them. It is registered
        // after the frame, when its start has run, so a drill joining during a period has its
        // started values halved.
        eng::SceneObject* o = run->scene().createObject("Drill", run->machineObject);
        o->setShown(false);
        auto* drill = o->addComponent<game::DrillRocks>();
        drill->secondsToDrillAgainRock = 0.4f;
        drill->secondsToDrillAgainSand = 0.2f;
        o->setShown(true);
        run->frame();
        if (registered) powerUps().addDrill(*drill);
        return drill;
    }
    game::PowerUpsScript& powerUps() { return *run->powerUps; }
    float scale() { return run->scene().time().scale; }
    // Compares the pair that changes with the period; the two intervals set in addDrill are the
    // drill's own and serve as the values to return to.
    static void expectIntervals(const game::DrillRocks& d, float rock, float sand, const char* when) {
        EXPECT_FLOAT_EQ(d.secondsToDrillSaveRock, rock) << when;
        EXPECT_FLOAT_EQ(d.secondsToDrillSaveSand, sand) << when;
    }
};

TEST_F(PowerUps, GasRefillStopsAtTheCapacity) {
    struct Case {
        float fuel, capacity, after;
    };
    // The refill adds 20 and stops at the capacity: 90 becomes 100 rather than 110, 50 becomes 70,
    // and 80 lands exactly on 100. The last row shows that the amount does not shrink with a
    // capacity of 30.
    for (Case c : {Case{90, 100, 100}, Case{50, 100, 70}, Case{80, 100, 100}, Case{0, 30, 20}}) {
        run->machine->maxValueFuel = c.capacity;
        // Called after the capacity changes and before the row's fuel is written, so the refill
        // starts from the row's own amount.
        run->machine->getAmountGas();
        run->machine->valueFuel = c.fuel;
        run->gauge->setValue(c.fuel);
        powerUps().gasScreen();
        powerUps().gasYes();
        EXPECT_FLOAT_EQ(run->machine->valueFuel, c.after) << c.fuel << " of " << c.capacity;
        EXPECT_FLOAT_EQ(run->gauge->value(), c.after) << c.fuel << " of " << c.capacity;
        EXPECT_FALSE(run->gasScreen->shownSelf());
        EXPECT_EQ(scale(), 0.0f) << "accepting leaves the resume to the offer's other handler";
        run->scene().time().scale = 1.0f;
    }
}

// The 3 s while paused must not count. After the resume, 1.9 s is just short of the 2 s and the
// further 0.2 s passes them.
TEST_F(PowerUps, TheFillAnimationRunsTwoGameSecondsAndStandsStillWhilePaused) {
    run->machine->maxValueFuel = 100;
    powerUps().gasScreen();
    powerUps().gasYes();
    EXPECT_TRUE(run->gaugeFlags->getBool("Fill"));
    run->seconds(3.0f); // still paused
    EXPECT_TRUE(run->gaugeFlags->getBool("Fill"));
    run->scene().time().scale = 1.0f;
    run->seconds(1.9f);
    EXPECT_TRUE(run->gaugeFlags->getBool("Fill"));
    run->seconds(0.2f);
    EXPECT_FALSE(run->gaugeFlags->getBool("Fill"));
}

TEST_F(PowerUps, EachScreenPausesAndItsDeclineResumesWithNothingElseChanged) {
    // Registered only so that the end of the test can show that declining left its intervals
    // alone.
    game::DrillRocks* drill = addDrill();
    run->machine->maxValueFuel = 100;
    run->machine->valueFuel = 40;
    struct Case {
        eng::SceneObject* screen;
        void (game::PowerUpsScript::*open)();
        void (game::PowerUpsScript::*decline)();
    };
    // Member pointers run both screens through the same steps. The second round also relies on the
    // first decline having resumed the game.
    for (Case c : {Case{run->gasScreen, &game::PowerUpsScript::gasScreen, &game::PowerUpsScript::gasNo},
                   Case{run->drillScreen, &game::PowerUpsScript::drillScreen, &game::PowerUpsScript::drillNo}}) {
        (powerUps().*c.open)();
        EXPECT_TRUE(c.screen->shownSelf());
        EXPECT_EQ(scale(), 0.0f);
        (powerUps().*c.decline)();
        EXPECT_FALSE(c.screen->shownSelf());
        EXPECT_EQ(scale(), 1.0f);
    }
    EXPECT_FLOAT_EQ(run->machine->valueFuel, 40);
    EXPECT_FALSE(powerUps().isDrillingFast);
    expectIntervals(*drill, 0.4f, 0.2f, "declined");
}

// The intervals go from 0.4 and 0.2 to 0.2 and 0.1. The 5 s spent paused leave the full 10 s, so
// the period is still on at 9.9 s of game time and over at 10.1 s. The remaining time then returns
// to 10.
TEST_F(PowerUps, FastDrillHalvesForItsPeriodInGameTimeThenRestores) {
    game::DrillRocks* drill = addDrill();
    powerUps().ClickPlay();
    powerUps().drillScreen();
    powerUps().drillYes();
    EXPECT_FALSE(run->drillScreen->shownSelf());
    expectIntervals(*drill, 0.2f, 0.1f, "accepted");
    run->seconds(5.0f); // the screen's resume step has not run: the period stands still
    EXPECT_FLOAT_EQ(powerUps().timeDrillFast, 10.0f);
    run->scene().time().scale = 1.0f;
    run->seconds(9.9f);
    expectIntervals(*drill, 0.2f, 0.1f, "before the end");
    run->seconds(0.2f);
    expectIntervals(*drill, 0.4f, 0.2f, "after the end");
    EXPECT_FALSE(powerUps().isDrillingFast);
    EXPECT_FLOAT_EQ(powerUps().timeDrillFast, 10.0f) << "ready for the next period";
}

TEST_F(PowerUps, ASecondFastDrillExtendsByOneFullPeriodWithoutHalvingAgain) {
    game::DrillRocks* drill = addDrill();
    powerUps().ClickPlay();
    powerUps().drillYes();
    run->seconds(3.0f);
    // Opening the screen stops time, unlike the first accept above, so the scale is restored
    // before the 17 s are counted.
    powerUps().drillScreen();
    powerUps().drillYes();
    EXPECT_NEAR(powerUps().timeDrillFast, 17.0f, 1e-3f);
    expectIntervals(*drill, 0.2f, 0.1f, "extended");
    run->scene().time().scale = 1.0f;
    run->seconds(16.9f);
    EXPECT_TRUE(powerUps().isDrillingFast);
    run->seconds(0.2f);
    expectIntervals(*drill, 0.4f, 0.2f, "after the extended period");
}

// The late drill is halved on joining and must return to 0.4 and 0.2 with the first, so its own
// intervals have to be remembered before halving. The 4 s and 6.1 s together pass the 10 s period.
TEST_F(PowerUps, ADrillJoiningDuringAPeriodEndsItWithItsOwnIntervals) {
    game::DrillRocks* first = addDrill();
    powerUps().ClickPlay();
    powerUps().drillYes();
    run->seconds(4.0f);
    game::DrillRocks* late = addDrill();
    expectIntervals(*late, 0.2f, 0.1f, "joined during the period");
    run->seconds(6.1f);
    expectIntervals(*first, 0.4f, 0.2f, "first after the end");
    expectIntervals(*late, 0.4f, 0.2f, "late after the end");
    // Registered once the period is over, so it must not be halved at all.
    game::DrillRocks* afterwards = addDrill();
    expectIntervals(*afterwards, 0.4f, 0.2f, "joined after the period");
}

// The drill was registered before it was destroyed, so starting and ending the period both have to
// cope with an entry whose object is gone.
TEST_F(PowerUps, WithoutDrillsThePeriodIsATimerAndAGoneDrillIsSkipped) {
    game::DrillRocks* drill = addDrill();
    run->scene().destroy(&drill->object());
    run->frame();
    powerUps().ClickPlay();
    powerUps().drillYes();
    EXPECT_TRUE(powerUps().isDrillingFast);
    run->seconds(10.1f);
    EXPECT_FALSE(powerUps().isDrillingFast);
}

// A length other than the scene's 10 shows which value is used for the extension: 6 - 2 leaves 4,
// and adding the configured 6 gives 10. Adding 10 instead would give 14.
TEST_F(PowerUps, PlayKeepsTheConfiguredLength) {
    powerUps().timeDrillFast = 6.0f;
    powerUps().ClickPlay();
    powerUps().drillYes();
    run->seconds(2.0f);
    powerUps().drillYes();
    EXPECT_NEAR(powerUps().timeDrillFast, 10.0f, 1e-3f);
}

} // namespace
