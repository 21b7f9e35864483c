#pragma once
// The world generation components, registered by name for scene data, and the
// pictures of the world made in code.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorldComponents(eng::ComponentRegistry& registry);
// The biomes' ground, cave wall and banner pictures, the pickups and the barrier wall.
void registerWorldPictures();

} // namespace game
