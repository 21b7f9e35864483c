#pragma once
// The gas and fast-drill offers. A collected pickup opens its offer screen and
// pauses the game; declining hides it and resumes. Accepting gas adds 20 fuel
// (never past the capacity) and plays the gauge's fill animation; accepting the
// fast drill halves the cut intervals of every registered drill for a period, or
// lengthens a running period by one full duration. Accepting leaves the game
// paused: the screen's accept control also calls the bonus offers' resume step.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "game/run/DrillRocks.h"
#include "game/run/FastDrillOwner.h"
#include "game/run/MachineMovement.h"

namespace game {

class PowerUpsScript : public eng::Component, public FastDrillOwner {
public:
    static constexpr float kGasRefill = 20.0f;
    static constexpr double kFillSeconds = 2.0;

    eng::Ref<eng::SceneObject> gasScreenOB;
    eng::Ref<eng::SceneObject> drillScreenOB;
    eng::Ref<MachineMovement> machineMov;
    std::vector<eng::Ref<DrillRocks>> drillRocks;
    bool isDrillingFast = false;
    float timeDrillFast = 10.0f; // the period's length until Play; the time left while one runs
    float saveTimeDrillFast = 10.0f; // the period's length, kept when Play is pressed
    eng::Ref<eng::Animator> gasAnimator; // flag "Fill"

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // A drill that registers while a period runs is made fast at once, so that
    // the end of the period brings it back to its own intervals.
    void addDrill(DrillRocks& drill) override;

    void ClickPlay();
    void gasScreen();
    void drillScreen();
    void gasYes();
    void gasNo();
    void drillYes();
    void drillNo();

private:
    static void makeFast(DrillRocks& drill);
    static void makeNormal(DrillRocks& drill);
    void setTimeScale(float scale);
    eng::Sequence gasAnimatorNow();
};

} // namespace game
