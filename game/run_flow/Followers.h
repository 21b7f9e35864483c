#pragma once
// Objects kept level with the machine every frame, also in the workshop where
// the machine stands still: two that sit 12 m below it and 13.5 m behind the
// play plane (backdrop pieces), and one at a fixed horizontal position at the
// machine's height (the camera, so steering sideways does not swing the view).
#include "engine/core/scene_object.h"

namespace game {

inline constexpr float kFollowBelow = 12.0f;
inline constexpr float kFollowDepth = -13.5f;

class FollowPlayer : public eng::Component {
public:
    eng::Ref<eng::SceneObject> player;
    void describe(eng::FieldVisitor& v) override { v("player", player); }
    void onFrame() override;
};

class stayZPosition : public eng::Component {
public:
    eng::Ref<eng::SceneObject> posMachine;
    void describe(eng::FieldVisitor& v) override { v("posMachine", posMachine); }
    void onFrame() override;
};

class LockCameraX : public eng::Component {
public:
    float xNumber = 0.0f;
    eng::Ref<eng::SceneObject> machineTransform;
    void describe(eng::FieldVisitor& v) override {
        v("xNumber", xNumber);
        v("machineTransform", machineTransform);
    }
    void onFrame() override;
};

} // namespace game
