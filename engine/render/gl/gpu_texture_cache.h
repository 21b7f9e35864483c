#pragma once
// GPU copies of textures, uploaded on first use (bottom row first, so v = 0 is
// the bottom of the picture) and refreshed when the texture's version moves.
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace eng::gl {

class GpuTextureCache {
public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // 0 when the texture has no pixels.
    GLuint prepare(const Texture& texture);
    void release(ResourceId id);
    void releaseAll();

    std::size_t size() const { return textures_.size(); }
    std::uint64_t uploads() const { return uploads_; }

private:
    struct GpuTexture {
        GLuint name = 0;
        std::uint64_t version = 0;
    };

    std::unordered_map<ResourceId, GpuTexture> textures_;
    std::vector<std::uint8_t> scratch_;
    std::uint64_t uploads_ = 0;
};

} // namespace eng::gl
