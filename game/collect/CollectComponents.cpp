/*
 * Adds the collecting component types to the registry, each under its class name as text.
 * GemRewardOffer is left out because it is an abstract interface and cannot be created itself.
 */
#include "game/collect/CollectComponents.h"

#include "engine/core/component_registry.h"
#include "game/collect/AddMoneyMagnet.h"
#include "game/collect/DrillPowerUp.h"
#include "game/collect/GasPowerUp.h"
#include "game/collect/MagnetScript.h"
#include "game/collect/PowerUpsScript.h"

namespace game {

void registerCollectComponents(eng::ComponentRegistry& registry) {
    registry.add<MagnetScript>("MagnetScript");
    registry.add<AddMoneyMagnet>("AddMoneyMagnet");
    registry.add<PowerUpsScript>("PowerUpsScript");
    registry.add<GasPowerUp>("GasPowerUp");
    registry.add<DrillPowerUp>("DrillPowerUp");
}

} // namespace game
