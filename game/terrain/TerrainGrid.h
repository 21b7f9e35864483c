#pragma once
// The arithmetic of one terrain grid: cell geometry in integer units, the shared
// simplification parameters, the cells a clip may touch, the block kind draw and the
// polygon difference of a cut.
#include <cstdint>
#include <optional>

#include "engine/core/math.h"
#include "game/terrain/BlockKind.h"
#include "game/terrain/ClipBounds.h"
#include "game/terrain/IClip.h"
#include "game/terrain/ITerrainBlocks.h"
#include "game/terrain/Polygon.h"

namespace game {

// Inclusive range of cells; y0 > y1 is a valid range without cells.
struct CellRange {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;

    bool operator==(const CellRange&) const = default;
};

class TerrainGrid {
public:
    TerrainGrid(float blockSize, std::int32_t resolutionX, std::int32_t resolutionY, float simplifyEpsilonPercent);

    float blockSize() const { return blockSize_; }
    std::int32_t resolutionX() const { return resolutionX_; }
    std::int32_t resolutionY() const { return resolutionY_; }
    std::int32_t blockCount() const { return resolutionX_ * resolutionY_; }
    std::int64_t blockSizeScaled() const { return blockSizeScaled_; }
    std::int64_t epsilon() const { return epsilon_; }
    // Extent of the whole grid, used as texture scale.
    float width() const { return width_; }
    float height() const { return height_; }

    // Formed in float in this order: percent / 100 * blockSize * scale.
    static std::int64_t EpsilonFor(float simplifyEpsilonPercent, float blockSize);
    static std::int64_t ScaleBlockSize(float blockSize);

    std::int32_t BlockIndex(std::int32_t x, std::int32_t y) const { return y * resolutionX_ + x; }
    eng::Vec2 CellCenter(std::int32_t x, std::int32_t y) const;
    // The counter-clockwise square of a new block: top-left, bottom-left, bottom-right, top-right.
    PolygonSet InitialShape(std::int32_t x, std::int32_t y) const;

    // Writes this terrain's epsilon into the shared simplification parameters; another
    // terrain may have changed it.
    void ApplyEpsilon() const;
    // Writes the cell bounds into the shared parameters, pushing sides on the grid's
    // outer border one cell outward so that border counts as open surface.
    void UpdateBlockBounds(std::int32_t x, std::int32_t y) const;

    // The cells under clip bounds, or none when the bounds miss the grid.
    std::optional<CellRange> ClipCellRange(const ClipBounds& bounds) const;

    // Draw r from 1 to 100; a draw equal to a threshold falls through to sand.
    static BlockKind ChooseBlockKind(std::int32_t r, std::int32_t chance1To100Rock, std::int32_t chance1To100Silver,
                                     std::int32_t chance1To100Gold);

    // result = subject minus clip with a fresh clipper, non-zero fill for both.
    static void Difference(const PolygonSet& subject, const Polygon& clip, PolygonSet& result);

    // Builds every block: column by column, each created, then given its square.
    void Build(ITerrainBlocks& blocks) const;
    // Cuts the clip's outline out of every block its overlap test accepts, column by column.
    void ExecuteClip(IClip& clip, ITerrainBlocks& blocks);

private:
    float blockSize_;
    std::int32_t resolutionX_;
    std::int32_t resolutionY_;
    std::int64_t blockSizeScaled_;
    std::int64_t epsilon_;
    float width_;
    float height_;
    PolygonSet cutResult_; // refilled for each touched cell
};

} // namespace game
