#pragma once
// Registers the components that collect valuables and open the power-up offers.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerCollectComponents(eng::ComponentRegistry& registry);

} // namespace game
