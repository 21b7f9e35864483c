/*
 * Lets terrain code run against ITerrainBlocks in a test and leaves a record to inspect. An update
 * logs the shared simplification parameters, then rebuilds the cell's geometry, whose rings
 * BlockPolygons hands back for the next cut.
 */
#pragma once
// A terrain's blocks without scene objects: one BlockGeometry per cell, recording
// which cells were created and updated and the shared parameters each update saw.
#include <cstdint>
#include <vector>

#include "game/terrain/BlockGeometry.h"
#include "game/terrain/BlockSimplification.h"
#include "game/terrain/ITerrainBlocks.h"
#include "game/terrain/TerrainGrid.h"

namespace game::testing {

struct BlockUpdate {
    std::int32_t index;
    std::int64_t epsilon;
    IntPoint lower;
    IntPoint upper;
};

class GridBlocks : public ITerrainBlocks {
public:
    GridBlocks(const TerrainGrid& grid, float depth = 1.0f)
        : grid_(grid), depth_(depth), blocks(static_cast<std::size_t>(grid.blockCount())) {}

    // Builds nothing: the constructor has already made an empty geometry for each cell, so updates
    // do not depend on this call.
    void CreateBlock(std::int32_t index) override { created.push_back(index); }
    const PolygonSet& BlockPolygons(std::int32_t index) const override {
        return blocks[static_cast<std::size_t>(index)].polygons;
    }
    void UpdateBlockGeometry(std::int32_t index, const PolygonSet& inPolygons) override {
        // The values are copied before the rebuild because they are shared and can differ for the
        // next cell.
        updates.push_back({index, BlockSimplification::epsilon, BlockSimplification::currentLowerPoint,
                           BlockSimplification::currentUpperPoint});
        blocks[static_cast<std::size_t>(index)].UpdateGeometryWithMoreVertices(inPolygons, grid_.width(),
                                                                               grid_.height(), depth_);
    }

    BlockGeometry& at(std::int32_t x, std::int32_t y) {
        return blocks[static_cast<std::size_t>(grid_.BlockIndex(x, y))];
    }

private:
    // Held by reference, so the grid must outlive this object.
    const TerrainGrid& grid_;
    float depth_;

public:
    std::vector<BlockGeometry> blocks;
    std::vector<std::int32_t> created;
    std::vector<BlockUpdate> updates;
};

} // namespace game::testing
