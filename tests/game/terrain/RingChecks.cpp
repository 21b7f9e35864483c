/*
 * Searches rings and block geometry for defects and describes the first one found, or returns an
 * empty string when there is none. The intersection search compares pairs of ring edges through
 * exact integer orientation signs, so rounding cannot hide a crossing. The other two searches look
 * for non-finite numbers and for points beyond the cell's bounds.
 */
#include "tests/game/terrain/RingChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace game::testing {
namespace {

// Rings reach up to +-ClipperLib::hiRange (2^62 - 1), the largest coordinate the
// terrain accepts. Differences fit in 64 bits; their products and the cross product
// need 128 (up to nearly 2^127).
__extension__ using Wide = __int128;
// From -hiRange to +hiRange is 2^63 - 2, one below the largest 64-bit value.
constexpr Wide kMaxDifference = 2 * static_cast<Wide>(ClipperLib::hiRange);
static_assert(kMaxDifference <= INT64_MAX, "coordinate differences fit in 64 bits");
static_assert(kMaxDifference * kMaxDifference < (static_cast<Wide>(1) << 126), "cross products fit in 128 bits");

int orientation(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    // Positive when c lies to the left of the line from a to b: (0, 0), (1, 0), (0, 1) gives 1.
    // One factor of each product is widened first, so the multiplication itself runs in 128 bits.
    const Wide cross = static_cast<Wide>(b.X - a.X) * (c.Y - a.Y) - static_cast<Wide>(b.Y - a.Y) * (c.X - a.X);
    return (cross > 0) - (cross < 0);
}

bool properlyCross(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d) {
    const int o1 = orientation(a, b, c);
    const int o2 = orientation(a, b, d);
    const int o3 = orientation(c, d, a);
    const int o4 = orientation(c, d, b);
    // Both products must be negative, so an end point lying on the other edge does not count.
    // Neighbouring edges, and rings that touch themselves at one point, pass.
    return o1 * o2 < 0 && o3 * o4 < 0;
}

// Collinear segments sharing more than one point.
bool overlapAlongAStretch(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d) {
    if (orientation(a, b, c) != 0 || orientation(a, b, d) != 0) {
        return false;
    }
    // On a common line one axis is enough to compare the spans, and y is used when the first edge
    // is vertical. Spans 0 to 10 and 5 to 20 overlap because 10 > 5; spans that meet at one point
    // do not.
    const bool useX = a.X != b.X;
    auto key = [useX](const IntPoint& p) { return useX ? p.X : p.Y; };
    const auto lo1 = std::min(key(a), key(b));
    const auto hi1 = std::max(key(a), key(b));
    const auto lo2 = std::min(key(c), key(d));
    const auto hi2 = std::max(key(c), key(d));
    return std::min(hi1, hi2) > std::max(lo1, lo2);
}

std::string describe(const Polygon& ring, std::size_t i, std::size_t j) {
    const std::size_t n = ring.size();
    std::ostringstream out;
    // The remainder takes the last edge back to point 0.
    out << "edges " << i << " (" << ring[i].X << "," << ring[i].Y << ")-(" << ring[(i + 1) % n].X << ","
        << ring[(i + 1) % n].Y << ") and " << j << " (" << ring[j].X << "," << ring[j].Y << ")-(" << ring[(j + 1) % n].X
        << "," << ring[(j + 1) % n].Y << ") of a ring of " << n;
    return out.str();
}

bool finite(eng::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

std::string findSelfIntersection(const Polygon& ring) {
    const std::size_t n = ring.size();
    // Two points would form an edge there and back, which the overlap check would report, so such
    // short rings are skipped.
    if (n < 3) {
        return {};
    }
    for (std::size_t i = 0; i < n; ++i) {
        const IntPoint& a = ring[i];
        const IntPoint& b = ring[(i + 1) % n];
        // Must come before the pair checks: with a equal to b each orientation against this edge
        // is 0 and gives no information.
        if (a == b) {
            return "zero-length " + describe(ring, i, i);
        }
        // Starting at i + 1 compares each pair once. Neighbours are included, so an edge that
        // doubles back over the one before it is found.
        for (std::size_t j = i + 1; j < n; ++j) {
            const IntPoint& c = ring[j];
            const IntPoint& d = ring[(j + 1) % n];
            if (properlyCross(a, b, c, d) || overlapAlongAStretch(a, b, c, d)) {
                return describe(ring, i, j);
            }
        }
    }
    return {};
}

std::string findNonFinite(const BlockGeometry& geometry) {
    for (const eng::Vec3& v : geometry.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return "non-finite vertex";
        }
    }
    for (const eng::Vec2& uv : geometry.uvs) {
        if (!finite(uv)) {
            return "non-finite texture coordinate";
        }
    }
    for (const auto& polyline : geometry.edges) {
        for (const eng::Vec2& p : polyline) {
            if (!finite(p)) {
                return "non-finite polyline point";
            }
        }
    }
    return {};
}

std::string findPointOutside(const BlockGeometry& geometry, IntPoint lower, IntPoint upper) {
    for (const Polygon& ring : geometry.polygons) {
        for (const IntPoint& p : ring) {
            // Points exactly on a bound belong to the cell.
            if (p.X < lower.X || p.X > upper.X || p.Y < lower.Y || p.Y > upper.Y) {
                std::ostringstream out;
                out << "point (" << p.X << "," << p.Y << ") outside its cell";
                return out.str();
            }
        }
    }
    return {};
}

} // namespace game::testing
