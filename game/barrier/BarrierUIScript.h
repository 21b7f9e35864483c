#pragma once
// The barrier screen and the game's pause switch: shown, it stops game time;
// closed, it lets the run go on (with the barrier still there unless the player
// broke through).
#include "engine/core/scene_object.h"

namespace game {

class BarrierUIScript : public eng::Component {
public:
    eng::Ref<eng::SceneObject> uiOB; // the barrier screen

    void describe(eng::FieldVisitor& v) override;

    void SetActiveUI();
    void deactivateUI();
    void TimeScale0();
    void TimeScale1();
};

} // namespace game
