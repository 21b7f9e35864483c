#pragma once
// A rectangle of a texture drawn as a world-space quad (machine, pickups, particles).
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace eng {

struct Sprite {
    TextureRef texture;
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1; v = 0 is the bottom row of the picture
    Vec2 pivot{0.5f}; // 0..1 across the quad, (0, 0) bottom-left
    float pixelsPerUnit = 100.0f;

    // World size of the quad at scale 1.
    Vec2 size() const;
};

} // namespace eng
