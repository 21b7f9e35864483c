/*
 * Declares the pause menu's registration; a forward-declared registry is enough here.
 */
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace game {

void registerPauseComponents(eng::ComponentRegistry& registry);

} // namespace game
