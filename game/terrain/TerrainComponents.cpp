/*
 * Registers the terrain's component types with the given registry, each under a string equal to
 * its class name, including the blocks that DestructibleTerrain also adds itself at run time.
 */
#include "game/terrain/TerrainComponents.h"

#include "engine/core/component_registry.h"
#include "game/terrain/AwakeCircleClipper.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/RuntimeCircleClipper.h"

namespace game {

void registerTerrainComponents(eng::ComponentRegistry& registry) {
    registry.add<DestructibleTerrain>("DestructibleTerrain");
    registry.add<DestructibleBlock>("DestructibleBlock");
    registry.add<AwakeCircleClipper>("AwakeCircleClipper");
    registry.add<RuntimeCircleClipper>("RuntimeCircleClipper");
}

} // namespace game
