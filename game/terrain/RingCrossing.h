#pragma once
// Detects the rings that point reduction would make invalid. Dropping points replaces
// runs of edges by chords; on a thin sliver a chord can cut across another edge.
#include <cstdint>
#include <span>

#include "game/terrain/Polygon.h"

namespace game {

// ring is a reduced copy of a simple ring; sourceIndex[i] is the original index of
// ring[i] (rising). True when a chord (an edge that skips original points) crosses or
// runs along another edge, or joins two equal points.
bool ChordsCrossRing(const Polygon& ring, std::span<const std::int32_t> sourceIndex);

} // namespace game
