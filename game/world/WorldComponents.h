#pragma once
// The world generation components, registered by name for scene data.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorldComponents(eng::ComponentRegistry& registry);

} // namespace game
