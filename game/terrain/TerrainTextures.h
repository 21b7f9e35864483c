#pragma once
// The ground's pictures, made in code: sand, rock, silver ore and gold ore.
// Each spans a whole terrain piece (its texture coordinates run 0..1 across the
// grid) and tiles seamlessly, so stacked pieces join without a seam.
#include "engine/render/image.h"

namespace game {

enum class GroundLook { Sand, Rock, Silver, Gold };

eng::Image makeGroundImage(GroundLook look, int size = 512);

// Registers the generators "ground_sand", "ground_rock", "ground_silver" and
// "ground_gold". Start-up draws them with every other picture, on all cores.
void registerTerrainTextures();

} // namespace game
