/*
 * Copies the machine's height into the followers' positions each frame, and leaves a follower
 * where it is when its machine reference is empty.
 */
#include "game/run_flow/Followers.h"

namespace game {

namespace {
void keepBelow(eng::SceneObject& self, const eng::SceneObject* machine) {
    if (!machine) return;
    self.setPosition({0.0f, machine->position().y - kFollowBelow, kFollowDepth});
}
} // namespace

void FollowPlayer::onFrame() { keepBelow(object(), player.get()); }

void stayZPosition::onFrame() { keepBelow(object(), posMachine.get()); }

void LockCameraX::onFrame() {
    if (!machineTransform) return;
    // Its own z is written back unchanged.
    object().setPosition({xNumber, machineTransform->position().y, object().position().z});
}

} // namespace game
