#pragma once
// Pictures of the pickups that lie in the ground and of the barrier wall, made
// in code in the workshop's bright style: a faceted gem, a red fuel can, a
// lightning bolt for fast drilling, and a striped gate.
#include "engine/render/image.h"

namespace game {

eng::Image makeGemPickupImage(int size = 128);
eng::Image makeGasPickupImage(int size = 128);
eng::Image makeFastDrillPickupImage(int size = 128);
eng::Image makeBarrierWallImage(int size = 256);

// Registers the generators "pickup_gem", "pickup_gas", "pickup_drill_fast" and "barrier_wall".
void registerPickupPictures();

} // namespace game
