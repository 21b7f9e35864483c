#include "game/terrain/RingCrossing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace game {
namespace {

// Terrain coordinates lie within +-ClipperLib::hiRange (2^62 - 1): conversion from
// world units saturates there, and the clipper refuses anything beyond. A difference
// of two coordinates then stays below 2^63 and fits in 64 bits, but a product of two
// differences reaches 2^126 and a cross product, the difference of two such products,
// nearly 2^127: only 128 bits hold it exactly.
__extension__ using Wide = __int128;
constexpr Wide kMaxDifference = 2 * static_cast<Wide>(ClipperLib::hiRange);
static_assert(kMaxDifference <= INT64_MAX, "coordinate differences fit in 64 bits");
static_assert(kMaxDifference * kMaxDifference < (static_cast<Wide>(1) << 126), "cross products fit in 128 bits");

int orientation(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    const Wide cross = static_cast<Wide>(b.X - a.X) * (c.Y - a.Y) - static_cast<Wide>(b.Y - a.Y) * (c.X - a.X);
    return (cross > 0) - (cross < 0);
}

bool segmentsConflict(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d) {
    const int o1 = orientation(a, b, c);
    const int o2 = orientation(a, b, d);
    const int o3 = orientation(c, d, a);
    const int o4 = orientation(c, d, b);
    if (o1 * o2 < 0 && o3 * o4 < 0) {
        return true;
    }
    if (o1 != 0 || o2 != 0) {
        return false;
    }
    // Collinear: a conflict when they share more than a single point.
    const bool alongX = a.X != b.X;
    auto key = [alongX](const IntPoint& p) { return alongX ? p.X : p.Y; };
    const auto low = std::max(std::min(key(a), key(b)), std::min(key(c), key(d)));
    const auto high = std::min(std::max(key(a), key(b)), std::max(key(c), key(d)));
    return high > low;
}

} // namespace

bool ChordsCrossRing(const Polygon& ring, std::span<const std::int32_t> sourceIndex) {
    const std::size_t m = ring.size();
    if (m < 3) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < m; ++i) {
        if (sourceIndex[i + 1] == sourceIndex[i] + 1) {
            continue; // an original edge; original edges never cross each other
        }
        const IntPoint& a = ring[i];
        const IntPoint& b = ring[i + 1];
        if (a == b) {
            return true;
        }
        for (std::size_t j = 0; j < m; ++j) {
            if (j == i) {
                continue;
            }
            if (segmentsConflict(a, b, ring[j], ring[(j + 1) % m])) {
                return true;
            }
        }
    }
    return false;
}

} // namespace game
