#include "game/barrier/BarrierComponents.h"

#include "engine/core/component_registry.h"
#include "game/barrier/BarrierScript.h"
#include "game/barrier/BarrierUIScript.h"
#include "game/money/CallAdsStart.h"

namespace game {

void registerBarrierComponents(eng::ComponentRegistry& registry) {
    registry.add<BarrierScript>("BarrierScript");
    registry.add<BarrierUIScript>("BarrierUIScript");
    // The break through the barrier screen offers lives with the other bonus offers.
    registry.add<CallAdsStart>("CallAdsStart");
}

} // namespace game
