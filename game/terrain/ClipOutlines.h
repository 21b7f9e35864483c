#pragma once
// Outlines and bounds of the round clip shapes, in the terrain-local frame.
#include <cstdint>

#include "engine/core/math.h"
#include "game/terrain/ClipBounds.h"
#include "game/terrain/Polygon.h"
#include "game/terrain/TouchLineOverlapCheck.h"

namespace game {

// The segment counts scene data may give a clipper: fewer than 3 is no circle, and more
// than 256 costs every cut without a visible difference (a huge count would not even fit
// in memory).
constexpr std::int32_t kFewestCircleSegments = 3;
constexpr std::int32_t kMostCircleSegments = 256;

// Refills out with segmentCount points running clockwise, the first straight below
// the centre.
void BuildCircleOutline(eng::Vec2 center, float radius, std::int32_t segmentCount, Polygon& out);

// Refills out with a capsule from begin to end: segmentCount / 2 + 1 points around
// begin, then segmentCount - segmentCount / 2 + 1 around end, clockwise. Returns the
// line through begin and end that the capsule's overlap test uses. A segmentCount
// below 1 gives an empty outline.
TouchLineOverlapCheck BuildCapsuleOutline(eng::Vec2 begin, eng::Vec2 end, float radius, std::int32_t segmentCount,
                                          Polygon& out);

ClipBounds CircleBounds(eng::Vec2 center, float radius);
ClipBounds CapsuleBounds(eng::Vec2 begin, eng::Vec2 end, float radius);

// The square-against-square test of a circle: the cell centred on p with edge size
// against the circle's bounding square.
bool CircleOverlapsCell(eng::Vec2 center, float radius, eng::Vec2 p, float size);

} // namespace game
