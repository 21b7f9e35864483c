#pragma once
// The pictures of the machine's parts, made in code: a drill bit pointing down,
// a toothed grinder disc, a horseshoe magnet with its poles down and a propeller
// seen from the front. Level and super-ness change metal, size, teeth and glow
// (see PartLook.h); the kind is told by the silhouette.
#include "engine/render/image.h"
#include "game/workshop_art/PartLook.h"

namespace game::art {

eng::Image makePartImage(PartKind kind, int level, bool super, int size = 192);

// The see-through look of a drop preview: the part's picture washed pale.
eng::Image makeGhostImage(const eng::Image& picture);

} // namespace game::art
