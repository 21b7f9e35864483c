/*
 * Stores mesh arrays and keeps the id and version that tie them to GPU buffers in step with the
 * content. Edits end in touch(), which raises the version. The setters do not compare array
 * lengths, so a mesh may be inconsistent while it is being filled; isValid() checks the finished
 * result.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <utility>

namespace eng {

Mesh::Mesh() : id_(newResourceId()) {}

Mesh::~Mesh() { releaseResourceId(id_); }

Mesh::Mesh(const Mesh& other)
    : id_(newResourceId()), version_(other.version_), dynamic_(other.dynamic_), vertices_(other.vertices_),
      uvs_(other.uvs_), colors_(other.colors_), normals_(other.normals_), triangles_(other.triangles_) {}

// Keeps this mesh's own id and counts its own version up instead of taking the source's: version 7
// assigned from version 3 becomes 8, so the number never runs backwards under one id.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        dynamic_ = other.dynamic_;
        vertices_ = other.vertices_;
        uvs_ = other.uvs_;
        colors_ = other.colors_;
        normals_ = other.normals_;
        triangles_ = other.triangles_;
        touch();
    }
    return *this;
}

// The source receives a fresh id in the exchange, so the two destructors release different ids.
Mesh::Mesh(Mesh&& other) noexcept
    : id_(std::exchange(other.id_, newResourceId())), version_(std::exchange(other.version_, 0)),
      dynamic_(other.dynamic_), vertices_(std::move(other.vertices_)), uvs_(std::move(other.uvs_)),
      colors_(std::move(other.colors_)), normals_(std::move(other.normals_)), triangles_(std::move(other.triangles_)) {
    // A moved-from vector has unspecified content; clearing makes the source truly empty and
    // raises its version from 0 to 1.
    other.clear();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        std::swap(id_, other.id_);
        // The id and version travel with the content, so the GPU copy stays current;
        // clear() below bumps the source's version past what its new id has uploaded.
        std::swap(version_, other.version_);
        dynamic_ = other.dynamic_;
        vertices_ = std::move(other.vertices_);
        uvs_ = std::move(other.uvs_);
        colors_ = std::move(other.colors_);
        normals_ = std::move(other.normals_);
        triangles_ = std::move(other.triangles_);
        other.clear();
    }
    return *this;
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    touch();
}

void Mesh::assignVertices(std::span<const Vec3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    touch();
}

void Mesh::assignUvs(std::span<const Vec2> uvs) {
    uvs_.assign(uvs.begin(), uvs.end());
    touch();
}

void Mesh::assignTriangles(std::span<const std::int32_t> indices) {
    // Indices turn unsigned here: -1 would become 4294967295, which isValid() rejects and
    // recalculateNormals() skips.
    triangles_.assign(indices.begin(), indices.end());
    touch();
}

void Mesh::setUvs(std::vector<Vec2> uvs) {
    uvs_ = std::move(uvs);
    touch();
}

void Mesh::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    touch();
}

void Mesh::setNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    touch();
}

void Mesh::setTriangles(std::vector<std::uint32_t> indices) {
    triangles_ = std::move(indices);
    touch();
}

void Mesh::recalculateNormals() {
    // Summed in place: a mesh rebuilt on every cut keeps its normal storage.
    std::vector<Vec3>& sums = normals_;
    sums.assign(vertices_.size(), Vec3(0.0f));
    // Leftover indices that form no whole triangle are ignored: 8 indices give 6.
    const std::size_t whole = triangles_.size() - triangles_.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // A triangle with an index out of range is skipped instead of reading past the vertices.
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) {
            continue;
        }
        // Unnormalised cross product: its length is twice the area, which weights the average.
        const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vec3& n : sums) {
        const float length = glm::length(n);
        // Sums near zero cannot be normalised. That covers untouched vertices and also those whose
        // opposing faces cancel out.
        n = length > 1e-12f ? n / length : Vec3(0.0f, 0.0f, -1.0f);
    }
    touch();
}

void Mesh::clear() {
    vertices_.clear();
    uvs_.clear();
    colors_.clear();
    normals_.clear();
    triangles_.clear();
    touch();
}

bool Mesh::isValid() const {
    const std::size_t n = vertices_.size();
    if (triangles_.size() % 3 != 0) {
        return false;
    }
    if ((!uvs_.empty() && uvs_.size() != n) || (!colors_.empty() && colors_.size() != n) ||
        (!normals_.empty() && normals_.size() != n)) {
        return false;
    }
    // all_of is true for an empty list, so an empty mesh counts as valid.
    return std::all_of(triangles_.begin(), triangles_.end(), [n](std::uint32_t i) { return i < n; });
}

Bounds3 Mesh::bounds() const {
    if (vertices_.empty()) {
        return {};
    }
    // Starts from a real vertex, not from zero, so a mesh away from the origin does not get a box
    // stretched to it.
    Bounds3 b{vertices_.front(), vertices_.front()};
    for (const Vec3& v : vertices_) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

} // namespace eng
