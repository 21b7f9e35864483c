#pragma once
// GPU copies of meshes, keyed by mesh id and refreshed when the version moves.
// Rebuilt meshes reuse their buffers with glBufferSubData; a dynamic mesh that
// outgrows its buffer gets double the room, so steady rebuilding never reallocates.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"

namespace eng::gl {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::size_t vertexCapacity = 0; // bytes
    std::size_t indexCapacity = 0; // bytes
    std::uint64_t version = 0;
    bool uploaded = false;
    GLsizei indexCount = 0;
};

struct GpuMeshStats {
    std::uint64_t bufferAllocations = 0; // glBufferData calls, vertex and index buffers together
    std::uint64_t uploads = 0; // refreshes of changed meshes
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // Null for empty or malformed meshes (malformed ones are logged once per version).
    const GpuMesh* prepare(const Mesh& mesh);
    void release(ResourceId id);
    void releaseAll();

    std::size_t size() const { return meshes_.size(); }
    const GpuMeshStats& stats() const { return stats_; }

private:
    void upload(const Mesh& mesh, GpuMesh& gpu);
    void reserve(GLenum target, GLuint buffer, std::size_t& capacity, std::size_t needed, bool dynamic);

    std::unordered_map<ResourceId, GpuMesh> meshes_;
    std::unordered_map<ResourceId, std::uint64_t> reportedInvalid_;
    std::vector<std::uint8_t> scratch_;
    GpuMeshStats stats_;
};

} // namespace eng::gl
