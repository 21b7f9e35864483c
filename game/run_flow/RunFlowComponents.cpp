/*
 * Adds seven component classes to the registry it is given, each under its class name as text.
 */
#include "game/run_flow/RunFlowComponents.h"

#include "engine/core/component_registry.h"
#include "game/run_flow/ChangeCameraScript.h"
#include "game/run_flow/ClickPlayBTN.h"
#include "game/run_flow/DepthScript.h"
#include "game/run_flow/FPSScript.h"
#include "game/run_flow/Followers.h"

namespace game {

// Each line stands alone: it names one class and uses no result of the line before.
void registerRunFlowComponents(eng::ComponentRegistry& registry) {
    registry.add<DepthScript>("DepthScript");
    registry.add<FollowPlayer>("FollowPlayer");
    registry.add<stayZPosition>("stayZPosition");
    registry.add<LockCameraX>("LockCameraX");
    registry.add<ChangeCameraScript>("ChangeCameraScript");
    registry.add<FPSScript>("FPSScript");
    registry.add<ClickPlayBTN>("ClickPlayBTN");
}

} // namespace game
