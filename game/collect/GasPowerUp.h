#pragma once
// Marks a pickup as the gas refill: a collector that takes power-ups opens the
// gas offer when it meets one.
#include "engine/core/scene_object.h"

namespace game {

class GasPowerUp : public eng::Component {};

} // namespace game
