#pragma once
// What callers hand to the renderer each frame: world sprites and particles,
// and UI shapes, images and text in screen pixels (origin top-left, y down).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace eng {

struct DirectionalLight {
    Vec3 direction{0.35f, -0.55f, 0.75f}; // the way the light travels (into the scene, from top-left)
    Color color{0.85f, 0.82f, 0.78f, 1.0f};
    Color ambient{0.42f, 0.44f, 0.5f, 1.0f};
};

enum class BlendMode { Alpha, Additive };

struct SpriteDraw {
    Sprite sprite;
    Mat4 transform{1.0f}; // places the sprite's pivot; scale multiplies its world size
    Color tint{1.0f};
    int sortOrder = 0;
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

struct ParticleLook {
    TextureRef texture; // none: a soft round dot
    int sortOrder = 0;
    BlendMode blend = BlendMode::Alpha;
};

struct UiRect {
    Vec2 position{0.0f}; // top-left, pixels
    Vec2 size{0.0f};
    Color fill{1.0f};
    Color fillBottom{-1.0f}; // a negative alpha means a flat fill; otherwise a top-to-bottom gradient
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f; // drawn inside the edge
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vec2 shadowOffset{0.0f, 6.0f};
    float shadowSoftness = 0.0f; // blur radius in pixels; 0 and a transparent colour mean no shadow
    Color shadowColor{0.0f};
    float rotationDegrees = 0.0f; // clockwise on screen, about the centre
};

enum class ImageFill {
    None,
    Horizontal, // from the left edge
    Vertical, // from the bottom edge
    Radial, // clockwise from twelve o'clock
};

struct UiImage {
    TextureRef texture; // none: plain tint
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1; v = 0 is the bottom row
    Vec2 position{0.0f};
    Vec2 size{0.0f};
    Color tint{1.0f};
    ImageFill fill = ImageFill::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false; // right, top or anticlockwise instead
    float cornerRadius = 0.0f;
    float rotationDegrees = 0.0f;
};

struct UiText {
    std::vector<TextSpan> spans;
    TextLayoutOptions layout;
    Vec2 position{0.0f}; // top-left of the block; with a maxWidth, alignment is within it
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vec2 shadowOffset{0.0f};
    Color shadowColor{0.0f};

    static UiText plain(std::string text, float size, Color color, Vec2 position, FontRole role = FontRole::Body);
};

} // namespace eng
