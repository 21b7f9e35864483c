/*
 * Adds PauseMenu to the component registry under the name "PauseMenu".
 */
#include "game/pause/PauseComponents.h"

#include "engine/core/component_registry.h"
#include "game/pause/PauseMenu.h"

namespace game {

void registerPauseComponents(eng::ComponentRegistry& registry) { registry.add<PauseMenu>("PauseMenu"); }

} // namespace game
