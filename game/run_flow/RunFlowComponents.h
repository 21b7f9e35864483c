#pragma once
namespace eng {
class ComponentRegistry;
}

namespace game {

// The depth meter, the camera and its followers, the frame rate and the Play button.
void registerRunFlowComponents(eng::ComponentRegistry& registry);

} // namespace game
