/*
 * Registers six component classes with the registry it is given, each under a string that repeats
 * the class name.
 */
#include "game/run/RunComponents.h"

#include "engine/core/component_registry.h"
#include "game/run/AnimatorSlider.h"
#include "game/run/DebrisToss.h"
#include "game/run/DrillRocks.h"
#include "game/run/MachineMovement.h"
#include "game/run/PropelerScript.h"
#include "game/run/ValueOreOB.h"

namespace game {

// The strings are separate from the class names, so renaming a class here leaves its registered
// name as it was.
void registerRunComponents(eng::ComponentRegistry& registry) {
    registry.add<MachineMovement>("MachineMovement");
    registry.add<PropelerScript>("PropelerScript");
    registry.add<AnimatorSlider>("AnimatorSlider");
    registry.add<DrillRocks>("DrillRocks");
    registry.add<ValueOreOB>("ValueOreOB");
    registry.add<DebrisToss>("DebrisToss");
}

} // namespace game
