#pragma once
// A self-running merge show for recording a video of the game: two weak drills
// pop up and merge into a strong drill that flies onto the machine, then the
// same with two batteries, and a closing object grows and vanishes. It only
// shows, hides, scales and moves the nine objects it is given; nothing in it is
// interactive or stored. It starts by itself when its object starts and runs
// about 22.3 s of game time, so a paused game holds it.
#include "engine/core/scene_object.h"

namespace game {

class FakeMergeForVideo : public eng::Component {
public:
    eng::Ref<eng::SceneObject> shittyDrill1; // also where the drill pair merges
    eng::Ref<eng::SceneObject> shittyDrill2;
    eng::Ref<eng::SceneObject> badAssDrill;
    eng::Ref<eng::SceneObject> fakeDrillOnMachine; // where the strong drill flies to
    eng::Ref<eng::SceneObject> shittyBattery1; // also where the battery pair merges
    eng::Ref<eng::SceneObject> shittyBattery2;
    eng::Ref<eng::SceneObject> badAssBattery;
    eng::Ref<eng::SceneObject> fakeBatteryOnMachine; // where the strong battery flies to
    eng::Ref<eng::SceneObject> thing; // the closing object

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

private:
    eng::Sequence playShow();
};

} // namespace game
