/*
 * Places square cells on the clipper's integer plane and cuts clip outlines out of the polygons
 * held by ITerrainBlocks. Build gives each block its starting square. ExecuteClip narrows the grid
 * to the cells under the clip's bounds, asks the clip about each one, and hands the result of
 * Difference back to the blocks. BlockSimplification's static fields act as hidden arguments of
 * UpdateBlockGeometry, so both paths apply the epsilon once and set the cell's bounds right before
 * each geometry update. Work on two terrains must therefore not interleave.
 */
#include "game/terrain/TerrainGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "game/terrain/BlockSimplification.h"
#include "game/terrain/VectorEx.h"

namespace game {
namespace {

// A cell coordinate from a float quotient, truncated toward zero. Quotients beyond the
// int range saturate, which lands them outside any grid; NaN gives none.
std::optional<std::int32_t> truncateCell(float quotient) {
    if (std::isnan(quotient)) {
        return std::nullopt;
    }
    constexpr float lowest = static_cast<float>(std::numeric_limits<std::int32_t>::min());
    // The int maximum would round up to 2^31 as a float, and converting that back to int is
    // undefined. The lower limit, -2^31, is exact in float.
    constexpr float highest = 2147483520.0f; // largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(quotient, lowest, highest));
}

} // namespace

TerrainGrid::TerrainGrid(float blockSize, std::int32_t resolutionX, std::int32_t resolutionY,
                         float simplifyEpsilonPercent)
    : blockSize_(blockSize), resolutionX_(resolutionX), resolutionY_(resolutionY),
      blockSizeScaled_(ScaleBlockSize(blockSize)), epsilon_(EpsilonFor(simplifyEpsilonPercent, blockSize)),
      width_(static_cast<float>(resolutionX) * blockSize), height_(static_cast<float>(resolutionY) * blockSize) {}

std::int64_t TerrainGrid::EpsilonFor(float simplifyEpsilonPercent, float blockSize) {
    // For example, 50 percent of a block of 0.5 gives 0.5 * 0.5 * 100000 = 25000 integer units;
    // any fraction is dropped.
    const float value = simplifyEpsilonPercent / 100.0f * blockSize * VectorEx::float2int64;
    return static_cast<std::int64_t>(value);
}

std::int64_t TerrainGrid::ScaleBlockSize(float blockSize) {
    const float value = VectorEx::float2int64 * blockSize;
    return static_cast<std::int64_t>(value);
}

eng::Vec2 TerrainGrid::CellCenter(std::int32_t x, std::int32_t y) const {
    return {(static_cast<float>(x) + 0.5f) * blockSize_, (static_cast<float>(y) + 0.5f) * blockSize_};
}

PolygonSet TerrainGrid::InitialShape(std::int32_t x, std::int32_t y) const {
    // Every corner is a multiple of the one truncated block size, so neighbours share their
    // corners exactly and no gap can come from rounding. With s = 100000, cell (2, 1) spans x
    // 200000 to 300000 and y 100000 to 200000.
    const std::int64_t s = blockSizeScaled_;
    return PolygonSet{Polygon{
        IntPoint(x * s, (y + 1) * s),
        IntPoint(x * s, y * s),
        IntPoint((x + 1) * s, y * s),
        IntPoint((x + 1) * s, (y + 1) * s),
    }};
}

void TerrainGrid::ApplyEpsilon() const { BlockSimplification::epsilon = epsilon_; }

void TerrainGrid::UpdateBlockBounds(std::int32_t x, std::int32_t y) const {
    const std::int64_t s = blockSizeScaled_;
    // In a grid 4 cells wide with s = 100000, column 0 gets x bounds -100000 to 100000 and column
    // 3 gets 300000 to 500000, while column 1 keeps 100000 to 200000. A grid one cell wide is
    // widened on both sides.
    const std::int64_t lowerX = x == 0 ? -1 : x;
    const std::int64_t lowerY = y == 0 ? -1 : y;
    const std::int64_t upperX = x + 1 == resolutionX_ ? resolutionX_ + 1 : x + 1;
    const std::int64_t upperY = y + 1 == resolutionY_ ? resolutionY_ + 1 : y + 1;
    BlockSimplification::currentLowerPoint = IntPoint(lowerX * s, lowerY * s);
    BlockSimplification::currentUpperPoint = IntPoint(upperX * s, upperY * s);
}

std::optional<CellRange> TerrainGrid::ClipCellRange(const ClipBounds& bounds) const {
    // Truncation toward zero sends quotients between -1 and 0 to cell 0, so bounds just outside
    // the lower edge still select the first column or row. The range may be too wide there; the
    // clip's own overlap test decides per cell.
    const auto lowX = truncateCell(bounds.lowerPoint.x / blockSize_);
    const auto lowY = truncateCell(bounds.lowerPoint.y / blockSize_);
    const auto highX = truncateCell(bounds.upperPoint.x / blockSize_);
    const auto highY = truncateCell(bounds.upperPoint.y / blockSize_);
    if (!lowX || !lowY || !highX || !highY) {
        return std::nullopt;
    }

    CellRange range;
    range.x0 = std::max(0, *lowX);
    if (range.x0 > resolutionX_ - 1) {
        return std::nullopt;
    }
    range.y0 = std::max(0, *lowY);
    if (range.y0 > resolutionY_ - 1) {
        return std::nullopt;
    }
    range.x1 = std::min(resolutionX_ - 1, *highX);
    if (range.x1 < 0) {
        return std::nullopt;
    }
    range.y1 = std::min(resolutionY_ - 1, *highY);
    if (range.y1 < 0) {
        return std::nullopt;
    }
    // Only x is tested for inversion. A range inverted in y is returned, and the inner loop of
    // ExecuteClip then runs zero times.
    if (range.x0 > range.x1) {
        return std::nullopt;
    }
    return range;
}

BlockKind TerrainGrid::ChooseBlockKind(std::int32_t r, std::int32_t chance1To100Rock, std::int32_t chance1To100Silver,
                                       std::int32_t chance1To100Gold) {
    // The thresholds are cumulative, not separate chances. With 20, 30 and 35, draws 1 to 19 give
    // rock, 21 to 29 silver, 31 to 34 gold, and 20, 30 and everything from 35 up give sand.
    if (r < chance1To100Rock) {
        return BlockKind::Rock;
    }
    if (chance1To100Rock < r && r < chance1To100Silver) {
        return BlockKind::Silver;
    }
    if (chance1To100Silver < r && r < chance1To100Gold) {
        return BlockKind::Gold;
    }
    return BlockKind::Sand;
}

void TerrainGrid::Difference(const PolygonSet& subject, const Polygon& clip, PolygonSet& result) {
    // The result must be a different object from the subject, or this would empty the subject
    // before it is read. A clip that covers the whole subject leaves the result empty.
    result.clear();
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        clipper.AddPath(clip, ClipperLib::ptClip, true);
        clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException& error) {
        // Only coordinates beyond the clipper's range get here; keep the block as it was.
        eng::logError(std::string("Terrain cut failed: ") + error.what());
        result = subject;
    }
}

void TerrainGrid::Build(ITerrainBlocks& blocks) const {
    ApplyEpsilon();
    for (std::int32_t x = 0; x < resolutionX_; ++x) {
        for (std::int32_t y = 0; y < resolutionY_; ++y) {
            const PolygonSet shape = InitialShape(x, y);
            const std::int32_t index = BlockIndex(x, y);
            // The block is created before its geometry is set under the same index. Indices run
            // along rows while the loops run along columns: a grid 4 wide and 3 high is visited as
            // 0, 4, 8, 1, 5 and so on.
            blocks.CreateBlock(index);
            UpdateBlockBounds(x, y);
            blocks.UpdateBlockGeometry(index, shape);
        }
    }
}

void TerrainGrid::ExecuteClip(IClip& clip, ITerrainBlocks& blocks) {
    ApplyEpsilon();
    const Polygon& outline = clip.GetVertices();
    const ClipBounds bounds = clip.GetBounds();
    const std::optional<CellRange> range = ClipCellRange(bounds);
    if (!range) {
        return;
    }
    for (std::int32_t x = range->x0; x <= range->x1; ++x) {
        for (std::int32_t y = range->y0; y <= range->y1; ++y) {
            // A rejected cell keeps its polygons and gets no geometry update, which spares the
            // costly difference for the corners of the bounds that the outline misses.
            if (!clip.CheckBlockOverlapping(CellCenter(x, y), blockSize_)) {
                continue;
            }
            const std::int32_t index = BlockIndex(x, y);
            Difference(blocks.BlockPolygons(index), outline, cutResult_);
            UpdateBlockBounds(x, y);
            blocks.UpdateBlockGeometry(index, cutResult_);
        }
    }
}

} // namespace game
