/*
 * Connects the world code to the engine by adding its components and picture generators to their
 * registries.
 */
#include "game/world/WorldComponents.h"

#include "engine/core/component_registry.h"
#include "game/world/BiomeTextures.h"
#include "game/world/GenerateDiamonds.h"
#include "game/world/GenerateTerrain.h"
#include "game/world/GenerateTerrainTrigger.h"
#include "game/world/PickupPictures.h"

namespace game {

// Scene data refers to these strings, so a renamed class should keep its string.
void registerWorldComponents(eng::ComponentRegistry& registry) {
    registry.add<GenerateTerrain>("GenerateTerrain");
    registry.add<GenerateTerrainTrigger>("GenerateTerrainTrigger");
    registry.add<GenerateDiamonds>("GenerateDiamonds");
}

void registerWorldPictures() {
    registerBiomeTextures();
    registerPickupPictures();
}

} // namespace game
