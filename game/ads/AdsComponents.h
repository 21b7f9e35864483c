#pragma once
namespace eng {
class ComponentRegistry;
}

namespace game {

// The ads manager, the ad button and the "ad" kind scene data names definitions by.
void registerAdsComponents(eng::ComponentRegistry& registry);

} // namespace game
