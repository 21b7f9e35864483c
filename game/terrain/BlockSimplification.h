#pragma once
// Point reduction of a block ring and extraction of its surface polylines: the runs of
// edges that do not lie on the border the cell shares with a neighbour.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/terrain/Polygon.h"

namespace game {

class BlockSimplification {
public:
    BlockSimplification() = delete;

    // Shared by every terrain; the terrain writes them right before each block update.
    static inline std::int64_t epsilon = 0; // tolerance in integer units
    static inline IntPoint currentLowerPoint{}; // cell bounds, widened at the grid's
    static inline IntPoint currentUpperPoint{}; // outer border

    // Edge-mask bits: the cell sides a point lies exactly on.
    static constexpr std::int32_t kLeft = 1;
    static constexpr std::int32_t kRight = 2;
    static constexpr std::int32_t kBottom = 4;
    static constexpr std::int32_t kTop = 8;

    // Simplified ring, or none for rings of fewer than two points. Appends the
    // ring's surface polylines to outEdges. A reduction that would make the ring cross
    // itself is dropped and the ring kept whole.
    static std::optional<Polygon> Execute(const Polygon& inPolygon, SurfacePolylines& outEdges);

    // The same, reusing storage: writes the ring into out and the polylines into
    // outEdges from index usedEdges on (reusing lists already there), advancing
    // usedEdges. The caller trims outEdges to usedEdges when done. False means none.
    static bool ExecuteInto(const Polygon& inPolygon, Polygon& out, SurfacePolylines& outEdges, std::size_t& usedEdges);

    // Marks (mask[i] = 1) the points of the open chain a..b within epsilon of the
    // chord, except points near the cell border; a and b are never removed.
    static void RamerDouglasPeucker(const Polygon& inPolygon, std::vector<std::int32_t>& mask, std::int32_t a,
                                    std::int32_t b, std::int32_t& removeCount);

    static std::int32_t GetMask(const IntPoint& p);
    // True when p is more than epsilon inside every side of the cell bounds.
    static bool PointNotLieOnEdges(const IntPoint& p);
};

} // namespace game
