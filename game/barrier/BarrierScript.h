#pragma once
// The trigger of a barrier at the end of a biome. The first time the machine
// reaches it, it hands its wall to the bonus offers (which hide it on a break
// through) and opens the barrier screen, which pauses the game. A barrier does
// this once per run.
#include "engine/core/scene_object.h"

namespace game {

class BarrierScript : public eng::Component {
public:
    bool cantGenerate = false; // reached already
    eng::Ref<eng::SceneObject> barrierOB; // the wall that blocks the way until a break through

    void describe(eng::FieldVisitor& v) override;
    void onTriggerEnter(const eng::Collision& other) override;
};

} // namespace game
