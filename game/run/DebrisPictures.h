#pragma once
// The pictures of the loose chunks the drill throws out, made in code: a
// jagged lump per ground kind (sand, rock, silver, gold) in the ground's own
// colours, the two ores with a glint so a player sees they are worth picking up.
#include "engine/render/image.h"

namespace game {

enum class DebrisKind { Sand, Rock, Silver, Gold };

eng::Image makeDebrisImage(DebrisKind kind, int size = 64);

// Registers the picture generator "debris" ({"generator": "debris", "kind": "rock"}).
void registerRunArt();

} // namespace game
