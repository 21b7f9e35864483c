#pragma once
// The workshop's components: shop cards, tool slots and their owner, both kinds
// of dragging, the tutorial and the rotating machine preview.
namespace eng {
class ComponentRegistry;
}

namespace game {

void registerWorkshopComponents(eng::ComponentRegistry& registry);

} // namespace game
