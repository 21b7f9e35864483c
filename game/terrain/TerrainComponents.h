#pragma once
// Registers the terrain's components for scene data: "DestructibleTerrain",
// "DestructibleBlock", "AwakeCircleClipper", "RuntimeCircleClipper".
namespace eng {
class ComponentRegistry;
}

namespace game {
void registerTerrainComponents(eng::ComponentRegistry& registry);
}
