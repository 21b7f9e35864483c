#pragma once
// The run's machine components: movement and fuel, propellers, the gauge's
// warnings, the drill and the loose valuables it throws out.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerRunComponents(eng::ComponentRegistry& registry);

} // namespace game
