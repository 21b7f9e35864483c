/*
 * Paints pictures from formulas: tiling noise, gradients, antialiased shapes, stripes and
 * speckles, plus blending and tinting of existing pictures. Noise hashes lattice points and
 * interpolates between them, and fbm layers several octaves of it; makeNoiseImage computes the
 * same sum with per-axis tables. Shapes go from a signed distance, negative inside, through
 * coverage to alpha. Randomness comes from explicit seeds, and results are written through
 * Image::setPixel, which clamps and rounds to bytes.
 */
#include "engine/render/procedural_image.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace eng {
namespace {

std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Integer mixing (a lowbias32-style finaliser) for a stable lattice value.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float lattice(std::int32_t x, std::int32_t y, std::uint32_t seed, int period) {
    if (period > 0) {
        // The % operator keeps the sign of its left side, hence the second step: with period 8, -1
        // gives -1, then 7, so negative coordinates wrap to the far end.
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
    }
    // Takes 24 bits because a float holds integers of that size exactly. The result runs from 0 to
    // 1, both included.
    return static_cast<float>(hash3(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Has zero slope at 0 and 1, so neighbouring cells join without a crease; 0.25 gives 0.15625.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

Color lerpColor(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// A ramp one pixel wide centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

// Fill with an outline band just inside the shape edge, from a signed distance.
Color shapeColor(float distance, Color fill, float outlineWidth, Color outline) {
    Color inside = fill;
    if (outlineWidth > 0.0f) {
        // Blends to the outline where the distance lies above -outlineWidth. With width 3,
        // distance -1 gives coverage(-2) = 1, the outline, and distance -5 gives coverage(2) = 0,
        // the fill.
        inside = lerpColor(fill, outline, coverage(-(distance + outlineWidth)));
    }
    // Applied last so that the outline fades at the shape's edge as well.
    inside.a *= coverage(distance);
    return inside;
}

float roundedRectDistance(Vec2 p, Vec2 halfSize, float radius) {
    // q is measured from the centre of the corner arc. The length term handles points beyond it,
    // the min term the interior. For half size (10, 10), radius 2 and p (10, 0), q is (2, -8) and
    // the result 2 + 0 - 2 = 0, on the edge.
    const Vec2 q = glm::abs(p) - halfSize + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

} // namespace

float valueNoise(Vec2 p, std::uint32_t seed, int period) {
    // floor, not a plain cast, keeps the fraction within the cell for negative input: -0.25 lies
    // in cell -1 at 0.75, while a cast would give cell 0.
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float tx = smooth(p.x - fx), ty = smooth(p.y - fy);
    const float a = lattice(ix, iy, seed, period), b = lattice(ix + 1, iy, seed, period);
    const float c = lattice(ix, iy + 1, seed, period), d = lattice(ix + 1, iy + 1, seed, period);
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), ty);
}

float fbm(Vec2 p, const FbmSettings& settings, int period) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int octave = 0; octave < std::max(settings.octaves, 1); ++octave) {
        // The wrap grows with the frequency: period 4 and lacunarity 2 give 4, 8, 16. Octaves
        // repeat exactly at the base period where period * frequency is a whole number; otherwise
        // rounding leaves a mismatch.
        const int octavePeriod = period > 0 ? static_cast<int>(std::lround(period * frequency)) : 0;
        // A different seed per octave keeps the layers from being scaled copies of one another.
        sum += amplitude *
            valueNoise(p * frequency, settings.seed + static_cast<std::uint32_t>(octave) * 7919u, octavePeriod);
        total += amplitude;
        amplitude *= settings.gain;
        frequency *= settings.lacunarity;
    }
    // Dividing by the summed amplitudes keeps the result within 0 to 1 for gains that are not
    // negative; gain 0.5 with three octaves divides by 1.75.
    return total > 0.0f ? sum / total : 0.0f;
}

namespace {

// One axis of one octave: for every pixel column (or row), the two lattice
// indices around it, already wrapped, and the smoothed fraction between them.
struct NoiseAxis {
    std::vector<std::int32_t> low, high;
    std::vector<float> t;
};

// A pixel's lattice column depends on x alone and its row on y alone, so one pass per axis
// replaces the floor, wrap and smoothing work for each pixel.
NoiseAxis noiseAxis(int pixels, float scale, float frequency, int period) {
    NoiseAxis axis;
    axis.low.resize(static_cast<size_t>(pixels));
    axis.high.resize(static_cast<size_t>(pixels));
    axis.t.resize(static_cast<size_t>(pixels));
    auto wrap = [period](std::int32_t i) { return period > 0 ? ((i % period) + period) % period : i; };
    for (int i = 0; i < pixels; ++i) {
        // The same float steps as valueNoise(Vec2(x, y) * scale * frequency), so the
        // picture is bit for bit the one the per-pixel formula gives.
        const float q = static_cast<float>(i) * scale * frequency;
        const float f = std::floor(q);
        const auto index = static_cast<std::int32_t>(f);
        axis.low[static_cast<size_t>(i)] = wrap(index);
        // Wrapped separately from low, because the last cell's right neighbour is the first
        // lattice point: with period 4, index 3 pairs with 0.
        axis.high[static_cast<size_t>(i)] = wrap(index + 1);
        axis.t[static_cast<size_t>(i)] = smooth(q - f);
    }
    return axis;
}

} // namespace

// Octave by octave over the whole picture: the per-pixel work is four lookups in
// a table of the octave's lattice values and three mixes.
Image makeNoiseImage(int width, int height, int cells, const FbmSettings& settings, Color low, Color high) {
    Image image(width, height);
    // Must come before the size_t casts below, where a negative size would turn into a huge one.
    if (image.empty()) return image;
    const int period = std::max(cells, 1);
    // The cells span the width, and rows use the same scale, so cells stay square. With width 256
    // and 8 cells the scale is 1/32, and pixel 256 would land on 8, which wraps to 0. Vertical
    // tiling therefore needs a height that is a multiple of the width.
    const float scale = static_cast<float>(period) / static_cast<float>(std::max(width, 1));
    const size_t w = static_cast<size_t>(width);
    std::vector<float> sum(w * static_cast<size_t>(height), 0.0f);
    std::vector<float> values;
    float amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int octave = 0; octave < std::max(settings.octaves, 1); ++octave) {
        const int octavePeriod = static_cast<int>(std::lround(period * frequency));
        // Must match the seed step in fbm() for the two to give the same noise.
        const std::uint32_t seed = settings.seed + static_cast<std::uint32_t>(octave) * 7919u;
        const NoiseAxis columns = noiseAxis(width, scale, frequency, octavePeriod);
        const NoiseAxis rows = noiseAxis(height, scale, frequency, octavePeriod);
        // A table of 2048 by 2048 floats already takes 16 MiB; for larger periods at() hashes each
        // lattice point on demand and gets the same values.
        const bool tabled = octavePeriod > 0 && octavePeriod <= 2048;
        if (tabled) {
            values.resize(static_cast<size_t>(octavePeriod) * static_cast<size_t>(octavePeriod));
            for (int ly = 0; ly < octavePeriod; ++ly)
                for (int lx = 0; lx < octavePeriod; ++lx)
                    values[static_cast<size_t>(ly) * static_cast<size_t>(octavePeriod) + static_cast<size_t>(lx)] =
                        lattice(lx, ly, seed, 0);
        }
        auto at = [&](std::int32_t lx, std::int32_t ly) {
            if (tabled)
                return values[static_cast<size_t>(ly) * static_cast<size_t>(octavePeriod) + static_cast<size_t>(lx)];
            return lattice(lx, ly, seed, 0); // indices are already wrapped
        };
        for (int y = 0; y < height; ++y) {
            const size_t yi = static_cast<size_t>(y);
            const std::int32_t y0 = rows.low[yi], y1 = rows.high[yi];
            const float ty = rows.t[yi];
            float* out = sum.data() + yi * w;
            for (size_t x = 0; x < w; ++x) {
                const std::int32_t x0 = columns.low[x], x1 = columns.high[x];
                const float tx = columns.t[x];
                const float n =
                    glm::mix(glm::mix(at(x0, y0), at(x1, y0), tx), glm::mix(at(x0, y1), at(x1, y1), tx), ty);
                // Octaves add up unnormalised; the division by total has to wait until the last
                // one is in.
                out[x] += amplitude * n;
            }
        }
        total += amplitude;
        amplitude *= settings.gain;
        frequency *= settings.lacunarity;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float s = sum[static_cast<size_t>(y) * w + static_cast<size_t>(x)];
            image.setPixel(x, y, lerpColor(low, high, total > 0.0f ? s / total : 0.0f));
        }
    }
    return image;
}

Image makeLinearGradient(int width, int height, Color from, Color to, float angleDegrees) {
    Image image(width, height);
    const Vec2 dir(std::cos(angleDegrees * kDegToRad), std::sin(angleDegrees * kDegToRad));
    const Vec2 half(width * 0.5f, height * 0.5f);
    // Half the picture's length along the gradient direction, so opposite corners reach exactly 0
    // and 1 whatever the angle.
    const float extent = std::abs(dir.x) * half.x + std::abs(dir.y) * half.y;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Picture rows go down while the gradient angle counts y up.
            const Vec2 p(x + 0.5f - half.x, half.y - (y + 0.5f));
            // At angle 0 and width 4 the extent is 2; the first pixel centre lies at -1.5 and
            // gives 0.125, the last gives 0.875.
            const float t = extent > 0.0f ? (glm::dot(p, dir) / extent + 1.0f) * 0.5f : 0.0f;
            image.setPixel(x, y, lerpColor(from, to, std::clamp(t, 0.0f, 1.0f)));
        }
    }
    return image;
}

Image makeRadialGradient(int size, Color inner, Color outer) {
    Image image(size, size);
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Reaches 1 at the middle of each side; the corners lie further out and are clamped to
            // the outer colour.
            const float r = glm::length(Vec2(x + 0.5f - half, y + 0.5f - half)) / half;
            image.setPixel(x, y, lerpColor(inner, outer, std::clamp(r, 0.0f, 1.0f)));
        }
    }
    return image;
}

Image makeCircle(int size, Color fill, float outlineWidth, Color outline) {
    Image image(size, size);
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The radius is half a pixel short of the border, so the soft edge fades to 0 exactly
            // there instead of being cut off. Size 8 gives radius 3.5.
            const float d = glm::length(Vec2(x + 0.5f - half, y + 0.5f - half)) - (half - 0.5f);
            image.setPixel(x, y, shapeColor(d, fill, outlineWidth, outline));
        }
    }
    return image;
}

Image makeRoundedRect(int width, int height, float radius, Color fill, float outlineWidth, Color outline) {
    Image image(width, height);
    const Vec2 half(width * 0.5f, height * 0.5f);
    // A larger radius would exceed the shorter half side; 20 by 10 with radius 50 is cut to 5 and
    // gives a pill shape.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The edge lies on the picture's border, so border pixels are fully covered.
            const float d = roundedRectDistance(Vec2(x + 0.5f, y + 0.5f) - half, half, radius);
            image.setPixel(x, y, shapeColor(d, fill, outlineWidth, outline));
        }
    }
    return image;
}

Image makeStripes(int width, int height, float stripeWidth, float angleDegrees, Color a, Color b) {
    Image image(width, height);
    const Vec2 dir(std::cos(angleDegrees * kDegToRad), std::sin(angleDegrees * kDegToRad));
    // One period holds a stripe of each colour. The minimum width keeps it at 1 pixel or more, so
    // the divisions below are defined.
    const float period = std::max(stripeWidth, 0.5f) * 2.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float s = glm::dot(Vec2(x + 0.5f, y + 0.5f), dir);
            const float phase = s / period - std::floor(s / period);
            // A one-pixel soft edge keeps the bands from shimmering when minified.
            const float edge = 1.0f / period;
            // Colour a fills the phases below 0.25 and above 0.75, b the middle. With stripes of 4
            // the edge is 0.125: phase 0 gives 2.5, clamped to 1, phase 0.25 gives 0.5 and phase
            // 0.5 gives -1.5, clamped to 0.
            const float t = std::clamp((std::abs(phase - 0.5f) - 0.25f) / edge + 0.5f, 0.0f, 1.0f);
            image.setPixel(x, y, lerpColor(b, a, t));
        }
    }
    return image;
}

void addSpeckles(Image& image, const SpeckleSettings& settings) {
    if (image.empty()) {
        return;
    }
    std::mt19937 random(settings.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int w = image.width(), h = image.height();
    for (int i = 0; i < settings.count; ++i) {
        const Vec2 centre(unit(random) * w, unit(random) * h);
        const float radius = glm::mix(settings.minRadius, settings.maxRadius, unit(random));
        // The extra pixel covers the soft edge and the centre's offset within its own pixel;
        // radius 1.5 scans 3 pixels each way.
        const int reach = static_cast<int>(std::ceil(radius + 1.0f));
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = static_cast<int>(std::floor(centre.x)) + dx;
                const int py = static_cast<int>(std::floor(centre.y)) + dy;
                const float d = glm::length(Vec2(px + 0.5f, py + 0.5f) - centre) - radius;
                const float alpha = coverage(d) * settings.color.a;
                if (alpha <= 0.0f) {
                    continue;
                }
                // The distance uses the unwrapped position and just the write wraps, so a speckle
                // crossing a border continues on the opposite side: at width 64, -1 becomes 63.
                // This keeps tiling pictures seamless.
                const int x = ((px % w) + w) % w, y = ((py % h) + h) % h;
                Color under = toColor(image.pixel(x, y));
                Color over = lerpColor(under, settings.color, alpha);
                // Coverage accumulates: 0.5 over an existing 0.5 gives 0.75.
                over.a = under.a + alpha * (1.0f - under.a);
                image.setPixel(x, y, over);
            }
        }
    }
}

// Source-over blending with colours that are not premultiplied. Parts of top outside the image are
// clipped, so the offsets may be negative.
void blendOnto(Image& image, const Image& top, int x0, int y0) {
    for (int y = 0; y < top.height(); ++y) {
        for (int x = 0; x < top.width(); ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= image.width() || ty >= image.height()) {
                continue;
            }
            const Color src = toColor(top.pixel(x, y));
            const Color dst = toColor(image.pixel(tx, ty));
            const float outA = src.a + dst.a * (1.0f - src.a);
            Color out(0.0f);
            // Two fully transparent pixels would divide by zero; they leave transparent black.
            if (outA > 0.0f) {
                out = Color((Vec3(src) * src.a + Vec3(dst) * dst.a * (1.0f - src.a)) / outA, outA);
            }
            image.setPixel(tx, ty, out);
        }
    }
}

void tintImage(Image& image, Color tint) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is multiplied too, and factors above 1 saturate: a byte of 200 tinted by 2 is
            // stored as 255.
            image.setPixel(x, y, toColor(image.pixel(x, y)) * tint);
        }
    }
}

} // namespace eng
