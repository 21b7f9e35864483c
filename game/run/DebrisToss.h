#pragma once
// Throws a freshly spawned chunk out of the cut: on its start its rigid body gets
// a random speed in a cone around straight up (away from the drill, which
// always digs downward) and a random spin.
#include "engine/core/scene_object.h"

namespace game {

class DebrisToss : public eng::Component {
public:
    float speedMin = 2.0f;
    float speedMax = 4.0f;
    float coneHalfAngle = 50.0f; // degrees either side of straight up
    float spin = 360.0f; // most degrees per second either way

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
};

} // namespace game
