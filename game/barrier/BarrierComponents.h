/*
 * Declares the one call that adds the barrier component types to a registry.
 */
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace game {

void registerBarrierComponents(eng::ComponentRegistry& registry);

} // namespace game
