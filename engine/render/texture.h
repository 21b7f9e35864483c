#pragma once
// A picture handed to the GPU. Shared by materials, sprites and UI images; the
// renderer uploads it on first use (with mipmaps) and frees the GPU copy once the
// last handle is gone.
#include <cstdint>
#include <memory>

#include "engine/render/image.h"
#include "engine/render/resource_id.h"

namespace eng {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

struct TextureSettings {
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = true;
};

class Texture;
using TextureRef = std::shared_ptr<Texture>;

class Texture {
public:
    static TextureRef create(Image image, TextureSettings settings = {});

    explicit Texture(Image image, TextureSettings settings = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const Image& image() const { return image_; }
    // Replaces the pixels; the GPU copy is refreshed on next use.
    void setImage(Image image);
    const TextureSettings& settings() const { return settings_; }

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    ResourceId id() const { return id_; }
    std::uint64_t version() const { return version_; }

private:
    ResourceId id_;
    std::uint64_t version_ = 0;
    Image image_;
    TextureSettings settings_;
};

} // namespace eng
