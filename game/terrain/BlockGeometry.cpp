/*
 * Turns a set of rings into a block's mesh in two passes. The first simplifies the rings, gathers
 * the surface polylines and counts vertices and indices; the second fills arrays of that size,
 * front faces first and walls after. Until the resizes, ringCount and edgeCount mark how much of
 * the reused storage belongs to this update.
 */
#include "game/terrain/BlockGeometry.h"

#include <cstddef>

#include "game/terrain/BlockSimplification.h"
#include "game/terrain/Triangulate.h"
#include "game/terrain/VectorEx.h"

namespace game {

void BlockGeometry::UpdateGeometryWithMoreVertices(const PolygonSet& inPolygons, float width, float height,
                                                   float depth) {
    // polygons is rewritten below, so an update from our own shape works on a copy.
    const PolygonSet* source = &inPolygons;
    if (source == &polygons) {
        inputCopy_ = polygons;
        source = &inputCopy_;
    }

    // Rings and polylines are overwritten in place so their storage survives the update.
    std::size_t ringCount = 0;
    std::size_t edgeCount = 0;
    std::size_t vertexCount = 0;
    std::size_t frontIndexBound = 0;
    for (const Polygon& ring : *source) {
        if (ringCount == polygons.size()) {
            polygons.emplace_back();
        }
        Polygon& simplified = polygons[ringCount];
        // A rejected ring does not advance ringCount, so the next ring overwrites its slot, and
        // the resize below drops one left at the end.
        if (BlockSimplification::ExecuteInto(ring, simplified, edges, edgeCount)) {
            ++ringCount;
            vertexCount += simplified.size();
            if (simplified.size() >= 3) {
                // A ring of 5 points splits into at most 3 triangles, so it reserves 9 indices.
                frontIndexBound += 3 * (simplified.size() - 2);
            }
        }
    }
    polygons.resize(ringCount);
    edges.resize(edgeCount);

    std::size_t wallIndexCount = 0;
    for (const auto& polyline : edges) {
        // A polyline of 4 points has 3 segments, giving 12 wall vertices and 18 indices. The
        // subtraction is unsigned, so a polyline must hold at least one point.
        vertexCount += 4 * (polyline.size() - 1);
        wallIndexCount += 6 * (polyline.size() - 1);
    }

    vertices.resize(vertexCount);
    uvs.resize(vertexCount);
    triangles.clear();
    triangles.reserve(frontIndexBound + wallIndexCount);

    std::size_t next = 0;
    for (const Polygon& ring : polygons) {
        const std::size_t start = next;
        // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0.
        for (std::size_t j = ring.size(); j-- > 0;) {
            const eng::Vec3 vertex = VectorEx::ToVector3f(ring[j]);
            vertices[next] = vertex;
            uvs[next] = {vertex.x / width, vertex.y / height};
            ++next;
        }
        Triangulate::Execute(vertices, static_cast<std::int32_t>(start), static_cast<std::int32_t>(next), triangles);
    }

    // Every segment gets its own four vertices, running from the front face back to depth.
    for (const auto& polyline : edges) {
        for (std::size_t k = 1; k < polyline.size(); ++k) {
            const eng::Vec2 a = polyline[k - 1];
            const eng::Vec2 b = polyline[k];
            const auto v = static_cast<std::int32_t>(next);
            vertices[next + 0] = {a.x, a.y, 0.0f};
            vertices[next + 1] = {a.x, a.y, depth};
            vertices[next + 2] = {b.x, b.y, 0.0f};
            vertices[next + 3] = {b.x, b.y, depth};
            for (std::size_t u = 0; u < 4; ++u) {
                uvs[next + u] = {0.0f, 0.0f};
            }
            // Both triangles share the diagonal from v + 1 to v + 2 and run along it in opposite
            // directions, so they face the same way.
            triangles.insert(triangles.end(), {v, v + 2, v + 1, v + 2, v + 3, v + 1});
            next += 4;
        }
    }
}

} // namespace game
