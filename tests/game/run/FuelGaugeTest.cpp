/*
 * Drives the fuel gauge and the propeller share code through a real test scene and checks what
 * they leave behind. The gauge half sets a fill level, runs a frame and reads the two animator
 * flags. The propeller half lets mounted parts add to the machine's capacity when a frame runs,
 * then takes shares back by hand. Capacity reaches the gauge through getAmountGas, so those tests
 * call it before they read the gauge.
 */
#include <gtest/gtest.h>

#include "RunTestScene.h"
#include "engine/core/scene_template.h"
#include "game/run/PropelerScript.h"

using run_test::RunTest;

namespace {

struct GaugeCase {
    const char* name;
    float value, max;
    // itsHalf and itsLow suppress the matching state: with one set, a fill in that state's range
    // leaves both flags alone.
    bool itsHalf, itsLow;
    // The starting flags are chosen so that a frame that wrote nothing would fail each
    // unsuppressed case. For the two cases with one state suppressed they are the opposite of what
    // an unsuppressed frame would write, so a stray write shows.
    bool halfBefore, lowBefore;
    bool half, low;
};

class GaugeWarnings : public RunTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeWarnings, FlagsFollowTheFillAtOneHalfAndOneNinth) {
    const GaugeCase& c = GetParam();
    run->gauge->setRange(0.0f, c.max);
    run->gauge->setValue(c.value);
    run->gaugeWarnings->itsHalf = c.itsHalf;
    run->gaugeWarnings->itsLow = c.itsLow;
    run->gaugeFlags->setBool("Half", c.halfBefore);
    run->gaugeFlags->setBool("Low", c.lowBefore);
    run->frame();
    EXPECT_EQ(run->gaugeFlags->getBool("Half"), c.half);
    EXPECT_EQ(run->gaugeFlags->getBool("Low"), c.low);
}

// With a maximum of 90 the limits are 90 / 2 = 45 and 90 / 9 = 10, and both belong to the lower
// state: 45 is Half, 10 is Low. Half goes off once Low comes on. Above one half both flags are
// cleared even when both states are suppressed.
INSTANTIATE_TEST_SUITE_P(
    Fill, GaugeWarnings,
    ::testing::Values(GaugeCase{"Full", 90, 90, false, false, true, true, false, false},
                      GaugeCase{"JustAboveHalf", 45.01f, 90, false, false, true, true, false, false},
                      GaugeCase{"ExactlyHalf", 45, 90, false, false, false, true, true, false},
                      GaugeCase{"AboveANinth", 10.01f, 90, false, false, false, true, true, false},
                      GaugeCase{"ExactlyANinth", 10, 90, false, false, true, false, false, true},
                      GaugeCase{"BelowATenthIsLowToo", 8.5f, 90, false, false, true, false, false, true},
                      GaugeCase{"Empty", 0, 90, false, false, false, false, false, true},
                      // A suppressed state leaves the flags as they were.
                      GaugeCase{"HalfSuppressed", 30, 90, true, false, false, true, false, true},
                      GaugeCase{"LowSuppressed", 5, 90, false, true, true, false, true, false},
                      GaugeCase{"BothSuppressedAboveHalfStillClears", 60, 90, true, true, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, GaugeDrainingFromFullPassesHalfThenLow) {
    run->startDriving(9.0f);
    run->holdStick({0.0f, -1.0f});
    // Fuel burns one unit per second of driving, so 5 of 9 are left here, still above the half
    // mark of 4.5.
    run->seconds(4.0f);
    EXPECT_FALSE(run->gaugeFlags->getBool("Half"));
    run->seconds(0.6f); // 4.4 s left of 9
    EXPECT_TRUE(run->gaugeFlags->getBool("Half"));
    EXPECT_FALSE(run->gaugeFlags->getBool("Low"));
    run->seconds(3.5f); // 0.9 s left: below a ninth
    EXPECT_FALSE(run->gaugeFlags->getBool("Half"));
    EXPECT_TRUE(run->gaugeFlags->getBool("Low"));
}

// Propellers mounted on the machine add their fuel share while they are there.
class Propellers : public RunTest {
protected:
    // The share has to be set while the object is hidden, because showing it lets the component
    // begin with the fields it has. The capacity changes in the next frame, so callers run one
    // after mounting.
    game::PropelerScript* mount(float share) {
        eng::SceneObject* o = run->scene().createObject("Propeller", run->machineObject);
        o->setShown(false);
        auto* propeller = o->addComponent<game::PropelerScript>();
        propeller->valueFuel = share;
        o->setShown(true);
        return propeller;
    }
};

TEST_F(Propellers, CapacityIsTheBasePlusEveryMountedShareAndFillsTheTankAtPlay) {
    run->machine->maxValueFuel = 30.0f; // the base from scene data
    mount(25.0f);
    mount(40.0f);
    run->frame();
    EXPECT_FLOAT_EQ(run->machine->maxValueFuel, 95.0f);
    // Before getAmountGas, valueFuel holds just the mounted shares, 25 + 40 = 65, without the base
    // of 30.
    EXPECT_FLOAT_EQ(run->machine->valueFuel, 65.0f);
    run->machine->getAmountGas();
    EXPECT_FLOAT_EQ(run->gauge->maxValue(), 95.0f);
    EXPECT_FLOAT_EQ(run->gauge->value(), 95.0f);
}

TEST_F(Propellers, TakingOneOffBeforeTheRunLowersBothByItsShareOnce) {
    run->machine->maxValueFuel = 30.0f;
    mount(25.0f);
    game::PropelerScript* second = mount(40.0f);
    run->frame();
    second->minusFuel();
    second->minusFuel(); // a second call has nothing left to take
    EXPECT_FLOAT_EQ(run->machine->maxValueFuel, 55.0f);
    EXPECT_FLOAT_EQ(run->machine->valueFuel, 25.0f);
    // Giving the share back does not drop the link to the machine.
    EXPECT_EQ(second->machineMov.get(), run->machine);
    run->machine->getAmountGas();
    EXPECT_FLOAT_EQ(run->gauge->value(), 55.0f);
}

TEST_F(Propellers, APropellerThatNeverStartedTakesNothingAway) {
    run->machine->maxValueFuel = 30.0f;
    eng::SceneObject* o = run->scene().createObject("Unstarted");
    o->setShown(false);
    auto* propeller = o->addComponent<game::PropelerScript>();
    propeller->valueFuel = 20.0f;
    // This object is neither shown nor placed under the machine, so its 20 was never added.
    // Subtracting it would leave 10 instead of the base 30.
    propeller->minusFuel();
    EXPECT_FLOAT_EQ(run->machine->maxValueFuel, 30.0f);
}

TEST_F(Propellers, ASuperPropellerReplacingTwoKeepsTheMachinesSumRight) {
    run->machine->maxValueFuel = 10.0f;
    game::PropelerScript* first = mount(20.0f);
    mount(20.0f);
    run->frame();
    // The merge takes the receiving slot's propeller off and spawns the super one there.
    first->minusFuel();
    // The share is already returned, so destroying the object must not take it again: 10 + 20 + 20
    // = 50, less 20 is 30, plus 50 is 80. A second subtraction would give 60.
    run->scene().destroy(&first->object());
    mount(50.0f);
    run->frame();
    EXPECT_FLOAT_EQ(run->machine->maxValueFuel, 80.0f);
}

} // namespace
