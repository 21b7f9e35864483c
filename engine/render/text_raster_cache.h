#pragma once
// Rasterised strings kept as textures, keyed by (font role, pixel size, weight,
// outline, text) and evicted least recently used. Text that is drawn every frame
// (money, depth) is rasterised once per distinct value.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/render/font.h"
#include "engine/render/lru_cache.h"
#include "engine/render/texture.h"

namespace eng {

class TextRasterCache {
public:
    explicit TextRasterCache(FontLibrary& fonts, std::size_t capacity = 256);

    // Null for empty text or when no font is available.
    TextureRef get(std::string_view text, FontRole role, float size, bool bold, int outlinePixels = 0);

    std::size_t size() const { return cache_.size(); }
    std::size_t rasterizations() const { return rasterizations_; }

private:
    FontLibrary& fonts_;
    LruCache<std::string, TextureRef> cache_;
    std::size_t rasterizations_ = 0;
};

} // namespace eng
