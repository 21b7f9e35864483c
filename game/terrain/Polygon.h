#pragma once
// Integer polygons of the destructible terrain: 100000 integer units per world unit.
#include <vector>

#include <polyclipping/clipper.hpp>

#include "engine/core/math.h"

namespace game {

using IntPoint = ClipperLib::IntPoint;
// A closed ring: the edge from the last point back to the first is implied.
using Polygon = std::vector<IntPoint>;
// A block's shape may be several rings (outer rings counter-clockwise, holes clockwise).
using PolygonSet = std::vector<Polygon>;
// Runs of ring edges that face open space, in world units; each at least two points.
using SurfacePolylines = std::vector<std::vector<eng::Vec2>>;

} // namespace game
