#pragma once
// A triangle mesh on the CPU: positions, texture coordinates, optional colours,
// normals and 32-bit triangle indices. Every change bumps the version so the GPU
// cache knows when to re-upload; the id ties the mesh to its GPU buffers.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/resource_id.h"

namespace eng {

struct Bounds3 {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

class Mesh {
public:
    Mesh();
    ~Mesh();
    // A copy is a new resource with its own GPU buffers.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    // A move hands the GPU buffers over; the source becomes a fresh empty mesh.
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    void setVertices(std::vector<Vec3> vertices);
    void setUvs(std::vector<Vec2> uvs);
    void setColors(std::vector<Color> colors);
    void setNormals(std::vector<Vec3> normals);
    void setTriangles(std::vector<std::uint32_t> indices);
    // Copies into the mesh's own storage, keeping its capacity: for meshes rebuilt often.
    void assignVertices(std::span<const Vec3> vertices);
    void assignUvs(std::span<const Vec2> uvs);
    void assignTriangles(std::span<const std::int32_t> indices); // every index must be >= 0

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }

    // Area-weighted average of the faces around each vertex. A face's visible
    // side is the one (b - a) x (c - a) points to; vertices touching no
    // non-degenerate face get (0, 0, -1), facing a camera at identity rotation.
    void recalculateNormals();

    // Empties every array (the dynamic flag stays).
    void clear();

    // Hint that the mesh is rebuilt often: its GPU buffers get spare capacity.
    void markDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    ResourceId id() const { return id_; }
    std::uint64_t version() const { return version_; }

    // Indices come in whole triangles and all point at existing vertices, and
    // uvs, colours and normals are either empty or one per vertex.
    bool isValid() const;
    Bounds3 bounds() const;

private:
    void touch() { ++version_; }

    ResourceId id_;
    std::uint64_t version_ = 0;
    bool dynamic_ = false;
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<Vec3> normals_;
    std::vector<std::uint32_t> triangles_;
};

} // namespace eng
