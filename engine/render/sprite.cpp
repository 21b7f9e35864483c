/*
 * Turns the pixels under a UV rectangle into a world size, or 1 by 1 without a texture.
 */
#include "engine/render/sprite.h"

#include <cmath>

namespace eng {

Vec2 Sprite::size() const {
    if (!texture || pixelsPerUnit <= 0.0f) {
        return Vec2(1.0f);
    }
    // abs keeps mirrored UV rectangles positive.
    const Vec2 pixels(std::abs(uvRect.z - uvRect.x) * texture->width(),
                      std::abs(uvRect.w - uvRect.y) * texture->height());
    return pixels / pixelsPerUnit;
}

} // namespace eng
