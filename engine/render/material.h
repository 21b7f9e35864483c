#pragma once
// How a mesh is shaded: which shader, which texture, a colour multiplied in and
// a scale and offset applied to the texture coordinates.
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace eng {

enum class ShaderKind {
    Lit, // one directional light plus ambient; texture times colour
    Unlit, // texture times colour
    Sprite, // unlit and alpha blended, drawn after the opaque world
};

struct Material {
    ShaderKind shader = ShaderKind::Lit;
    TextureRef texture; // none: plain colour
    Color color{1.0f};
    Vec2 textureScale{1.0f};
    Vec2 textureOffset{0.0f};
    // Blended and drawn with the sprites, back to front. Sprite materials always are.
    bool transparent = false;

    bool isTransparent() const { return transparent || shader == ShaderKind::Sprite; }
};

} // namespace eng
