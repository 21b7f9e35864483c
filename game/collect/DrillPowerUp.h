#pragma once
// Marks a pickup as the fast drill: a collector that takes power-ups opens the
// fast-drill offer when it meets one.
#include "engine/core/scene_object.h"

namespace game {

class DrillPowerUp : public eng::Component {};

} // namespace game
