/*
 * Runs the two power-up offers and the timed fast-drill period. The screen methods show an offer
 * and stop time, and the yes and no methods close it. drillYes speeds up the drills collected by
 * addDrill, and onFrame counts the period down and slows them again. Each makeFast must be matched
 * by one makeNormal, or a drill would keep wrong intervals.
 */
#include "game/collect/PowerUpsScript.h"

#include "engine/core/scene.h"
#include "engine/ui/slider.h"

namespace game {

void PowerUpsScript::describe(eng::FieldVisitor& v) {
    v("gasScreenOB", gasScreenOB);
    v("drillScreenOB", drillScreenOB);
    v("machineMov", machineMov);
    v("timeDrillFast", timeDrillFast);
    v("gasAnimator", gasAnimator);
    v.handler("ClickPlay", this, &PowerUpsScript::ClickPlay);
    v.handler("gasScreen", this, &PowerUpsScript::gasScreen);
    v.handler("drillScreen", this, &PowerUpsScript::drillScreen);
    v.handler("gasYes", this, &PowerUpsScript::gasYes);
    v.handler("gasNo", this, &PowerUpsScript::gasNo);
    v.handler("drillYes", this, &PowerUpsScript::drillYes);
    v.handler("drillNo", this, &PowerUpsScript::drillNo);
}

// Play keeps the length again; taking it here as well means a scene whose Play
// does not reach this component still has periods of the configured length.
void PowerUpsScript::onStart() { saveTimeDrillFast = timeDrillFast; }

void PowerUpsScript::ClickPlay() { saveTimeDrillFast = timeDrillFast; }

void PowerUpsScript::onFrame() {
    if (!isDrillingFast) return;
    timeDrillFast -= time().step;
    if (timeDrillFast > 0.0f) return;
    isDrillingFast = false;
    // The countdown used this field up, so it gets the full length back for the next period.
    timeDrillFast = saveTimeDrillFast;
    for (auto& drill : drillRocks)
        if (drill) makeNormal(*drill);
}

void PowerUpsScript::addDrill(DrillRocks& drill) {
    drillRocks.emplace_back(&drill);
    if (isDrillingFast) makeFast(drill);
}

// Halving and later doubling restore the same value: 0.3 s becomes 0.15 s and then 0.3 s again.
// Calling this twice in one period would leave the drill too fast afterwards.
void PowerUpsScript::makeFast(DrillRocks& drill) {
    drill.secondsToDrillSaveRock *= 0.5f;
    drill.secondsToDrillSaveSand *= 0.5f;
    drill.isSuperDrill();
}

void PowerUpsScript::makeNormal(DrillRocks& drill) {
    drill.secondsToDrillSaveRock *= 2.0f;
    drill.secondsToDrillSaveSand *= 2.0f;
    drill.isNotSuperDrill();
}

void PowerUpsScript::setTimeScale(float scale) { scene().time().scale = scale; }

void PowerUpsScript::gasScreen() {
    if (gasScreenOB) gasScreenOB->setShown(true);
    setTimeScale(0.0f);
}

void PowerUpsScript::drillScreen() {
    if (drillScreenOB) drillScreenOB->setShown(true);
    setTimeScale(0.0f);
}

// The tank and its gauge are raised together, then the tank is cut to capacity: with 90 of 100
// left, valueFuel goes to 110 and back to 100.
void PowerUpsScript::gasYes() {
    if (gasScreenOB) gasScreenOB->setShown(false);
    if (machineMov) {
        eng::Slider* gauge = machineMov->_fuelSlider.get();
        machineMov->valueFuel += kGasRefill;
        if (gauge) gauge->setValue(gauge->value() + kGasRefill);
        if (machineMov->valueFuel > machineMov->maxValueFuel) {
            machineMov->valueFuel = machineMov->maxValueFuel;
            if (gauge) gauge->setValue(gauge->value() + gauge->maxValue());
        }
    }
    startSequence(gasAnimatorNow());
}

void PowerUpsScript::gasNo() {
    if (gasScreenOB) gasScreenOB->setShown(false);
    setTimeScale(1.0f);
}

void PowerUpsScript::drillYes() {
    if (drillScreenOB) drillScreenOB->setShown(false);
    // A running period is only lengthened, as the drills are already fast: with 4 s left and a
    // length of 10 s, 14 s remain.
    if (isDrillingFast) {
        timeDrillFast += saveTimeDrillFast;
        return;
    }
    for (auto& drill : drillRocks)
        if (drill) makeFast(*drill);
    isDrillingFast = true;
}

void PowerUpsScript::drillNo() {
    if (drillScreenOB) drillScreenOB->setShown(false);
    setTimeScale(1.0f);
}

// A sequence that spreads over frames: "Fill" is raised, held for kFillSeconds and lowered. The
// animator is tested again after the wait because it may have gone in the meantime.
eng::Sequence PowerUpsScript::gasAnimatorNow() {
    if (gasAnimator) gasAnimator->setBool("Fill", true);
    co_await eng::waitSeconds(kFillSeconds);
    if (gasAnimator) gasAnimator->setBool("Fill", false);
}

} // namespace game
