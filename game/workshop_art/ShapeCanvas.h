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
        forPixelsNear(distance, outline + px, [&](int x, int y, Vec2 p) {
            float d = distance(p);
            if (d > outline + px) return;
            float outer = std::clamp(0.5f - (d - outline) / px, 0.0f, 1.0f);
            float inner = std::clamp(0.5f - d / px, 0.0f, 1.0f);
            Color c = outline > 0.0f ? mix(outlineColor, shade(p), inner) : shade(p);
            blend(x, y, c, outline > 0.0f ? outer : inner);
        });
    }
    template <class Distance>
    void fill(Distance distance, Color color, float outline = 0.0f, Color outlineColor = Color(0.0f)) {
        fill(
            distance, [color](Vec2) { return color; }, outline, outlineColor);
    }

    // A soft halo fading out over `radius` picture units around the shape.
    template <class Distance>
    void glow(Distance distance, Color color, float radius) {
        forPixelsNear(distance, radius, [&](int x, int y, Vec2 p) {
            float d = distance(p);
            if (d >= radius) return;
            float t = d <= 0.0f ? 1.0f : 1.0f - d / radius;
            blend(x, y, color, t * t);
        });
    }

    const eng::Image& image() const { return image_; }
    eng::Image take() { return std::move(image_); }

private:
    // Visits the pixels that may lie within `reach` of the shape. The picture is
    // walked in tiles; a tile whose centre is farther from the shape than its own
    // half diagonal plus the reach (with some slack for distances that are
    // estimates) is skipped whole: most shapes cover a small part of the picture.
    template <class Distance, class Visit>
    void forPixelsNear(Distance distance, float reach, Visit visit) {
        constexpr int kTile = 8;
        float px = pixelSize();
        float tileReach = reach + 1.5f * static_cast<float>(kTile) * px * 0.7072f;
        for (int ty = 0; ty < size_; ty += kTile)
            for (int tx = 0; tx < size_; tx += kTile) {
                int xEnd = std::min(tx + kTile, size_), yEnd = std::min(ty + kTile, size_);
                Vec2 centre = (pointAt(tx, ty) + pointAt(xEnd - 1, yEnd - 1)) * 0.5f;
                if (distance(centre) > tileReach) continue;
                for (int y = ty; y < yEnd; ++y)
                    for (int x = tx; x < xEnd; ++x) visit(x, y, pointAt(x, y));
            }
    }

    void blend(int x, int y, Color c, float coverage);

    eng::Image image_;
    int size_;
};

} // namespace game::art
