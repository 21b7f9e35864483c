#pragma once
// The blocks of one terrain grid as TerrainGrid sees them; the terrain component
// implements it over its block objects. Cell (x, y) has index y * resolutionX + x.
#include <cstdint>

#include "game/terrain/Polygon.h"

namespace game {

class ITerrainBlocks {
public:
    virtual ~ITerrainBlocks() = default;

    // Makes the block of a cell during the build, before its first geometry update.
    virtual void CreateBlock(std::int32_t index) = 0;
    virtual const PolygonSet& BlockPolygons(std::int32_t index) const = 0;
    // Called with the simplification parameters already set for that cell.
    virtual void UpdateBlockGeometry(std::int32_t index, const PolygonSet& inPolygons) = 0;
};

} // namespace game
