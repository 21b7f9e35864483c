#pragma once
// Textures made in code: noise, gradients, shapes and patterns. Every generator
// is deterministic for its arguments (seeds included), so a texture made on one
// machine matches the one made on another.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace eng {

// Smooth value noise in 0..1 on an integer lattice. A positive period makes it
// tile with that many lattice cells.
float valueNoise(Vec2 p, std::uint32_t seed, int period = 0);

struct FbmSettings {
    int octaves = 4;
    float lacunarity = 2.0f; // frequency multiplier per octave
    float gain = 0.5f; // amplitude multiplier per octave
    std::uint32_t seed = 1;
};
// Fractal sum of value-noise octaves, normalised to 0..1.
float fbm(Vec2 p, const FbmSettings& settings, int period = 0);

// Tileable noise picture: `cells` lattice cells across the width, shaded from low to high.
Image makeNoiseImage(int width, int height, int cells, const FbmSettings& settings, Color low, Color high);

// angleDegrees 0 runs from left (from) to right (to); 90 runs from bottom to top.
Image makeLinearGradient(int width, int height, Color from, Color to, float angleDegrees = 90.0f);
Image makeRadialGradient(int size, Color inner, Color outer);

// Antialiased disc filling the square, with an optional ring of outline colour.
Image makeCircle(int size, Color fill, float outlineWidth = 0.0f, Color outline = Color(0.0f));

Image makeRoundedRect(int width, int height, float radius, Color fill, float outlineWidth = 0.0f,
                      Color outline = Color(0.0f));

// Diagonal or straight bands of two colours, `stripeWidth` pixels each.
Image makeStripes(int width, int height, float stripeWidth, float angleDegrees, Color a, Color b);

struct SpeckleSettings {
    int count = 40;
    float minRadius = 1.0f;
    float maxRadius = 3.0f;
    Color color{1.0f};
    std::uint32_t seed = 1;
};
// Scatters soft dots over the image; dots near an edge wrap round so tiling stays seamless.
void addSpeckles(Image& image, const SpeckleSettings& settings);

// Source-over blend of `top` onto `image` at (x, y), clipped to the image.
void blendOnto(Image& image, const Image& top, int x, int y);

// Multiplies every pixel by the colour (tinting a grey texture).
void tintImage(Image& image, Color tint);

} // namespace eng
