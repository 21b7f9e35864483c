#pragma once
// Everything of the game that scene data can name: component kinds, and the
// pictures and sounds made in code.
namespace eng {
class ComponentRegistry;
}

namespace game {
void registerGameComponents(eng::ComponentRegistry& registry);
// Ground textures, the workshop's pictures and the synthesized sounds (clip assets by sound name).
void registerGameContent();
} // namespace game
