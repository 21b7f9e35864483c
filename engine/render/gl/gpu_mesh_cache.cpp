/*
 * Keeps a vertex array and two buffers on the GPU for each drawn mesh. Preparing a mesh returns
 * the stored copy while its version matches; otherwise the vertices are interleaved in a shared
 * scratch buffer and sent again, growing GPU storage only when needed. Entries live until released
 * by id or until the cache is destroyed, which must happen while the GL context is still current.
 */
#include "engine/render/gl/gpu_mesh_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/image.h"

namespace eng::gl {
namespace {

// The interleaved layout of one vertex in the GPU buffer; the attribute pointers set in prepare
// depend on its offsets.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Rgba8 color;
};
// 12 + 12 + 8 + 4 bytes: any padding would change the stride and upload unused bytes.
static_assert(sizeof(MeshVertex) == 36);

constexpr std::size_t kMinimumDynamicBytes = 1024;

} // namespace

GpuMeshCache::~GpuMeshCache() { releaseAll(); }

// The returned pointer stays good while other meshes are added, since unordered_map does not move
// its elements, but not after this mesh is released.
const GpuMesh* GpuMeshCache::prepare(const Mesh& mesh) {
    if (mesh.vertices().empty() || mesh.triangles().empty()) {
        return nullptr;
    }
    auto found = meshes_.find(mesh.id());
    if (found != meshes_.end() && found->second.uploaded && found->second.version == mesh.version()) {
        return &found->second;
    }
    if (!mesh.isValid()) {
        auto [it, fresh] = reportedInvalid_.try_emplace(mesh.id(), mesh.version());
        // A fresh entry already holds the current version, so freshness has to be tested
        // separately. The same broken version then stays quiet on later calls, while a changed but
        // still broken one is logged again.
        if (fresh || it->second != mesh.version()) {
            it->second = mesh.version();
            logWarning("Renderer: skipping a malformed mesh (" + std::to_string(mesh.vertices().size()) +
                       " vertices, " + std::to_string(mesh.triangles().size()) + " indices)");
        }
        return nullptr;
    }
    if (found == meshes_.end()) {
        GpuMesh gpu;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vao);
        // glVertexAttribPointer captures the buffer bound here. Later uploads keep the same buffer
        // name, so the attributes need no second setup even when the storage is reallocated.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        // Normalised: byte 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
        glBindVertexArray(0);
        found = meshes_.emplace(mesh.id(), gpu).first;
    }
    upload(mesh, found->second);
    return &found->second;
}

// Leaves the buffer bound on every path, because upload writes into it straight afterwards.
// Reallocating discards the old contents, which is harmless since the whole mesh is rewritten.
void GpuMeshCache::reserve(GLenum target, GLuint buffer, std::size_t& capacity, std::size_t needed, bool dynamic) {
    glBindBuffer(target, buffer);
    if (needed <= capacity) {
        return;
    }
    // A dynamic buffer of 2000 bytes asked for 3000 grows to 4000, so a following request for 3600
    // fits. A static one gets exactly what it needs.
    capacity = dynamic ? std::max({needed, capacity * 2, kMinimumDynamicBytes}) : needed;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    ++stats_.bufferAllocations;
}

// Absent normals face -z, towards the default camera; absent uvs are zero and absent colours
// white. A non-empty array is indexed by vertex number, so it must be as long as the vertex list.
void GpuMeshCache::upload(const Mesh& mesh, GpuMesh& gpu) {
    const std::size_t count = mesh.vertices().size();
    scratch_.resize(count * sizeof(MeshVertex));
    const Rgba8 white{255, 255, 255, 255};
    for (std::size_t i = 0; i < count; ++i) {
        MeshVertex v{mesh.vertices()[i], mesh.normals().empty() ? Vec3(0.0f, 0.0f, -1.0f) : mesh.normals()[i],
                     mesh.uvs().empty() ? Vec2(0.0f) : mesh.uvs()[i],
                     mesh.colors().empty() ? white : toRgba8(mesh.colors()[i])};
        std::memcpy(&scratch_[i * sizeof(MeshVertex)], &v, sizeof(MeshVertex));
    }
    const std::size_t indexBytes = mesh.triangles().size() * sizeof(std::uint32_t);

    // The VAO records the index buffer binding, so bind it while touching that buffer.
    glBindVertexArray(gpu.vao);
    reserve(GL_ARRAY_BUFFER, gpu.vertexBuffer, gpu.vertexCapacity, scratch_.size(), mesh.isDynamic());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data());
    reserve(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer, gpu.indexCapacity, indexBytes, mesh.isDynamic());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), mesh.triangles().data());
    // Unbinding stops later index buffer bindings elsewhere from altering this mesh's vertex
    // array.
    glBindVertexArray(0);

    gpu.indexCount = static_cast<GLsizei>(mesh.triangles().size());
    // Recorded after the data is sent, so the next prepare with this version returns early.
    gpu.version = mesh.version();
    gpu.uploaded = true;
    ++stats_.uploads;
}

void GpuMeshCache::release(ResourceId id) {
    // Done before the lookup because a malformed mesh may have a report but no GPU copy.
    reportedInvalid_.erase(id);
    auto it = meshes_.find(id);
    if (it == meshes_.end()) {
        return;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vertexBuffer);
    glDeleteBuffers(1, &it->second.indexBuffer);
    meshes_.erase(it);
}

void GpuMeshCache::releaseAll() {
    // Each release erases its entry, so the loop takes the first element afresh instead of holding
    // an iterator.
    while (!meshes_.empty()) {
        release(meshes_.begin()->first);
    }
    reportedInvalid_.clear();
}

} // namespace eng::gl
