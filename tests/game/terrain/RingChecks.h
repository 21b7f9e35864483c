#pragma once
// Checks of a block's geometry that must hold after any sequence of cuts.
#include <cstdint>
#include <string>

#include "game/terrain/BlockGeometry.h"

namespace game::testing {

// Empty when the ring is simple enough for the mesh: no two edges cross, and no two
// edges overlap along a stretch. Touching at a single point is allowed.
std::string findSelfIntersection(const Polygon& ring);

// Empty when every mesh value and polyline point is finite.
std::string findNonFinite(const BlockGeometry& geometry);

// Empty when every ring point lies inside the square [lower, upper].
std::string findPointOutside(const BlockGeometry& geometry, IntPoint lower, IntPoint upper);

} // namespace game::testing
