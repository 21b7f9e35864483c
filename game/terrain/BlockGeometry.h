#pragma once
// Everything a block builds from a new shape, without engine objects: the simplified
// rings it keeps for the next cut, its mesh arrays and its surface polylines (one
// edge collider each). Storage is reused from update to update.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "game/terrain/Polygon.h"

namespace game {

class BlockGeometry {
public:
    // Simplified rings (rings of fewer than two points dropped).
    PolygonSet polygons;
    // Front vertices of every ring (each ring reversed, z = 0), then four wall
    // vertices per surface segment.
    std::vector<eng::Vec3> vertices;
    // Front vertices map the whole terrain grid onto one texture; wall vertices (0, 0).
    std::vector<eng::Vec2> uvs;
    // Front triangles ring by ring, then two wall triangles per surface segment.
    std::vector<std::int32_t> triangles;
    // Surface polylines in world units.
    SurfacePolylines edges;

    // Reads BlockSimplification's shared parameters, so set them first. width and
    // height scale the texture, depth is how far walls extend along z.
    void UpdateGeometryWithMoreVertices(const PolygonSet& inPolygons, float width, float height, float depth);

private:
    PolygonSet inputCopy_; // used when the caller hands in our own polygons
};

} // namespace game
