#pragma once
// Where the keyboard focus goes among a panel's buttons, as plain geometry so the
// choice can be checked on its own: Tab steps through them in order, an arrow
// picks the nearest one that lies in its direction on screen.
#include <vector>

#include "engine/ui/screen_rect.h"

namespace eng {

// The index `step` places after `current` among `count` entries, wrapping
// around both ends (Tab past the last button comes back to the first). A
// current of -1 counts as just before the first entry. -1 when count is 0.
int stepInOrder(int count, int current, int step);

// The entry nearest to rects[current] whose centre lies in `direction` (screen
// pixels, y down; need not be unit length): the distance along the direction
// counts once, the sideways offset twice, so a button straight ahead beats a
// closer one off to the side. Entries level with the current one, or behind it,
// are never chosen. -1 when nothing lies that way.
int nearestInDirection(const std::vector<ScreenRect>& rects, int current, Vec2 direction);

} // namespace eng
