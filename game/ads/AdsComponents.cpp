/*
 * Registers the ads components by name, together with the asset kind that belongs to the BaseAds
 * type CallAd refers to.
 */
#include "game/ads/AdsComponents.h"

#include "engine/core/component_registry.h"
#include "game/ads/AdDefinitions.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CallAd.h"

namespace game {

void registerAdsComponents(eng::ComponentRegistry& registry) {
    registry.add<AdsManager>("AdsManager");
    registry.add<CallAd>("CallAd");
    AdDefinitions::registerAssetKind();
}

} // namespace game
