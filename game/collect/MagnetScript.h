#pragma once
// The pull area of a magnet part: a loose valuable that enters it flies to the
// magnet's collecting point in 2 s, following it as the machine moves. A chunk
// with a rigid body is made kinematic for the flight; one already kinematic is
// on its way to some magnet and is left alone.
#include "engine/core/scene_object.h"

namespace game {

class MagnetScript : public eng::Component {
public:
    static constexpr float kPullSeconds = 2.0f;

    eng::Ref<eng::SceneObject> magnetOB;

    void describe(eng::FieldVisitor& v) override;
    void onTriggerEnter(const eng::Collision& other) override;
};

} // namespace game
