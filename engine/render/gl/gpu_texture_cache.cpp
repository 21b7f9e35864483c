/*
 * Mirrors CPU images as GL textures, one per texture id. A matching version returns the stored
 * name at once; a new or changed texture is flipped into a shared scratch buffer, uploaded in full
 * and given its filter and wrap settings. Preparing, releasing and destroying all need the GL
 * context current.
 */
#include "engine/render/gl/gpu_texture_cache.h"

#include <cstring>

namespace eng::gl {

GpuTextureCache::~GpuTextureCache() { releaseAll(); }

GLuint GpuTextureCache::prepare(const Texture& texture) {
    const Image& image = texture.image();
    if (image.empty()) {
        return 0;
    }
    auto it = textures_.find(texture.id());
    // Settings are applied only during an upload, so a change to them takes effect here only if
    // the version moves too.
    if (it != textures_.end() && it->second.version == texture.version()) {
        return it->second.name;
    }
    if (it == textures_.end()) {
        GpuTexture gpu;
        glGenTextures(1, &gpu.name);
        it = textures_.emplace(texture.id(), gpu).first;
    }
    it->second.version = texture.version();

    const std::size_t row = static_cast<std::size_t>(image.width()) * 4;
    scratch_.resize(row * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // With a height of 3, source row 0 lands in row 2 and row 1 stays put.
        std::memcpy(&scratch_[static_cast<std::size_t>(image.height() - 1 - y) * row], &image.bytes()[y * row], row);
    }
    const TextureSettings& s = texture.settings();
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    // This is shared GL state: an alignment of 8 left by other code would make GL expect padding
    // after rows of odd width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 scratch_.data());
    const bool linear = s.filter == TextureFilter::Linear;
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    // Mipmaps are built from the level just uploaded. Without them the minifying filter must not
    // be a mipmap one, or the texture would be incomplete and sample as black.
    if (s.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = s.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    ++uploads_;
    return it->second.name;
}

void GpuTextureCache::release(ResourceId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        return;
    }
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
}

void GpuTextureCache::releaseAll() {
    for (auto& [id, gpu] : textures_) {
        glDeleteTextures(1, &gpu.name);
    }
    textures_.clear();
}

} // namespace eng::gl
