#pragma once
// The components of the scripted shows recorded for videos of the game.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerDemoComponents(eng::ComponentRegistry& registry);

} // namespace game
