/*
 * Looks up a string's texture under a composed key and rasterises on a miss; failures are returned
 * as null and not stored, so a later call tries again.
 */
#include "engine/render/text_raster_cache.h"

#include <cmath>

namespace eng {

TextRasterCache::TextRasterCache(FontLibrary& fonts, std::size_t capacity) : fonts_(fonts), cache_(capacity) {}

TextureRef TextRasterCache::get(std::string_view text, FontRole role, float size, bool bold, int outlinePixels) {
    if (text.empty()) {
        return nullptr;
    }
    // Sizes are rounded to whole pixels, so 31.6 and 32.4 share one entry.
    const long pixels = std::lround(size);
    // The free text comes last, so a '|' inside it cannot be mistaken for a separator.
    std::string key = std::to_string(static_cast<int>(role)) + '|' + std::to_string(pixels) + '|' + (bold ? 'b' : 'r') +
        '|' + std::to_string(outlinePixels) + '|';
    key += text;
    if (TextureRef* hit = cache_.find(key)) {
        return *hit;
    }
    Font* font = fonts_.font(role);
    if (font == nullptr) {
        return nullptr;
    }
    auto image = font->rasterize(text, static_cast<float>(pixels), bold, outlinePixels);
    if (!image) {
        return nullptr;
    }
    ++rasterizations_;
    // Text is drawn near its native size, so mipmaps would only blur it.
    TextureRef texture =
        Texture::create(std::move(*image), TextureSettings{TextureFilter::Linear, TextureWrap::Clamp, false});
    return cache_.insert(key, std::move(texture));
}

} // namespace eng
