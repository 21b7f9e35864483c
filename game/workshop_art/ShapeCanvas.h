#pragma once
// A square picture painted from signed distances: every shape is a function that
// tells how far a point lies outside it (negative inside). Edges come out
// antialiased at any size, and an outline or a glow is one more distance band.
// Picture coordinates run -1..1 across the square, y up, whatever its pixel size.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace game::art {

using eng::Color;
using eng::Vec2;

// Distances to basic shapes, in picture units.
float circleDistance(Vec2 p, Vec2 centre, float radius);
float boxDistance(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius = 0.0f);
float capsuleDistance(Vec2 p, Vec2 a, Vec2 b, float radius);
float triangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
// An ellipse with half axes `radii`, turned by `angle` radians (an estimate, exact on the axes).
float ellipseDistance(Vec2 p, Vec2 centre, Vec2 radii, float angle);
// Rotates p about the origin.
Vec2 rotated(Vec2 p, float angle);

Color mix(Color a, Color b, float t);
// The colour brightened (positive) or darkened (negative) by a fraction, alpha kept.
Color shaded(Color c, float amount);

class ShapeCanvas {
public:
    explicit ShapeCanvas(int size) : image_(size, size, Color(0.0f)), size_(size) {}

    int size() const { return size_; }
    float pixelSize() const { return 2.0f / static_cast<float>(size_); }
    Vec2 pointAt(int x, int y) const {
        float px = pixelSize();
        return Vec2(-1.0f + (static_cast<float>(x) + 0.5f) * px, 1.0f - (static_cast<float>(y) + 0.5f) * px);
    }

    // Paints the shape with the colour the shade function gives at each point,
    // ringed by an outline band of `outline` picture units.
    template <class Distance, class Shade>
    void fill(Distance distance, Shade shade, float outline = 0.0f, Color outlineColor = Color(0.0f)) {
        float px = pixelSize();
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                Vec2 p = pointAt(x, y);
                float d = distance(p);
                if (d > outline + px) continue;
                float outer = std::clamp(0.5f - (d - outline) / px, 0.0f, 1.0f);
                float inner = std::clamp(0.5f - d / px, 0.0f, 1.0f);
                Color c = outline > 0.0f ? mix(outlineColor, shade(p), inner) : shade(p);
                blend(x, y, c, outline > 0.0f ? outer : inner);
            }
    }
    template <class Distance>
    void fill(Distance distance, Color color, float outline = 0.0f, Color outlineColor = Color(0.0f)) {
        fill(
            distance, [color](Vec2) { return color; }, outline, outlineColor);
    }

    // A soft halo fading out over `radius` picture units around the shape.
    template <class Distance>
    void glow(Distance distance, Color color, float radius) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                float d = distance(pointAt(x, y));
                if (d >= radius) continue;
                float t = d <= 0.0f ? 1.0f : 1.0f - d / radius;
                blend(x, y, color, t * t);
            }
    }

    const eng::Image& image() const { return image_; }
    eng::Image take() { return std::move(image_); }

private:
    void blend(int x, int y, Color c, float coverage);

    eng::Image image_;
    int size_;
};

} // namespace game::art
