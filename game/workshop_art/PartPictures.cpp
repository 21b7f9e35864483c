/*
 * Draws the part pictures from distance functions on a ShapeCanvas. makePartImage gets the
 * PartLook for the level, hands it to the drawing function of the kind and takes the finished
 * image from the canvas. The drawing functions start with the glow of a super part and then layer
 * the shapes in the order they cover each other. makeGhostImage works on a finished picture and
 * returns a paler, more transparent copy.
 */
#include "game/workshop_art/PartPictures.h"

#include <algorithm>
#include <cmath>

#include "game/workshop_art/ShapeCanvas.h"

namespace game::art {

namespace {

constexpr float kOutline = 0.045f;

// Floor instead of truncation keeps negative input in 0..1: -0.3 gives 0.7, so stripes and teeth
// run on evenly across zero.
float fract(float v) { return v - std::floor(v); }

// Brushed metal lit from the upper left; crystal levels add bright facets.
Color metalShade(const PartLook& look, Vec2 p) {
    float t = std::clamp(0.5f + 0.5f * (-0.8f * p.x + 0.45f * p.y), 0.0f, 1.0f);
    // Two ramps meet at the base metal at t = 0.5. The upper one ends at 0.75, so the full light
    // shade is not reached: the point (-0.5, 0.5) has t = 0.8125 and takes about 0.47 of it.
    Color c =
        t > 0.5f ? mix(look.metal, look.metalLight, (t - 0.5f) * 1.5f) : mix(look.metalDark, look.metal, t * 2.0f);
    // Two stripe patterns with different slants cover 16% and 10% of their periods; a point on
    // either one is brightened.
    if (look.crystal) {
        float facet = fract((p.x * 2.3f + p.y * 1.4f) * 1.6f);
        float facet2 = fract((p.x * -1.7f + p.y * 2.1f) * 1.3f);
        if (facet < 0.16f || facet2 < 0.1f) c = mix(c, look.metalLight, 0.65f);
    }
    return c;
}

// A four-pointed sparkle.
void sparkle(ShapeCanvas& canvas, Vec2 at, float size, Color color) {
    // The smaller of two distances joins two shapes, here a flat and a tall ellipse that cross at
    // the centre.
    auto star = [at, size](Vec2 p) {
        return std::min(ellipseDistance(p, at, Vec2(size, size * 0.22f), 0.0f),
                        ellipseDistance(p, at, Vec2(size * 0.22f, size), 0.0f));
    };
    canvas.fill(star, color);
}

void drawDrill(ShapeCanvas& canvas, const PartLook& look) {
    float s = look.size;
    // Shapes are stated at size 1: the point is divided by s and the distance multiplied by s
    // again. Without the second step the unscaled outline and glow widths would change with the
    // level.
    auto at = [s](Vec2 p) { return p / s; };
    auto shank = [&](Vec2 p) { return boxDistance(at(p), Vec2(0, 0.72f), Vec2(0.18f, 0.2f), 0.05f) * s; };
    auto body = [&](Vec2 p) {
        return triangleDistance(at(p), Vec2(-0.44f, 0.44f), Vec2(0.0f, -0.97f), Vec2(0.44f, 0.44f)) * s;
    };
    auto collar = [&](Vec2 p) { return boxDistance(at(p), Vec2(0, 0.48f), Vec2(0.5f, 0.1f), 0.07f) * s; };
    // The glow takes the joined outline of all three shapes, so the drill gets one halo instead of
    // three overlapping ones.
    if (look.super) canvas.glow([&](Vec2 p) { return std::min({shank(p), body(p), collar(p)}); }, look.glow, 0.28f);
    canvas.fill(
        shank, [&](Vec2 p) { return shaded(metalShade(look, at(p)), -0.35f); }, kOutline, look.outline);
    int flutes = 3 + look.extras;
    canvas.fill(
        body,
        [&](Vec2 p) {
            Vec2 q = at(p);
            Color c = metalShade(look, q);
            // The x term slants the grooves. In each period the first 28% is dark, the next 8% is
            // a light edge and the rest stays plain metal.
            float band = fract(q.y * static_cast<float>(flutes) * 0.8f + q.x * 2.2f);
            if (band < 0.28f)
                c = mix(c, look.metalDark, 0.75f);
            else if (band < 0.36f)
                c = mix(c, look.metalLight, 0.6f);
            return c;
        },
        kOutline, look.outline);
    // Tripling y makes the shade change three times as fast from top to bottom, so the thin collar
    // still shows a gradient.
    canvas.fill(
        collar, [&](Vec2 p) { return metalShade(look, at(p) * Vec2(1.0f, 3.0f)); }, kOutline, look.outline);
    if (look.super) {
        canvas.fill([&](Vec2 p) { return circleDistance(at(p), Vec2(0, 0.48f), 0.09f) * s; }, look.glow, 0.03f,
                    look.outline);
        sparkle(canvas, Vec2(0.0f, -0.9f * s), 0.2f, Color(1, 1, 1, 0.95f));
    }
}

void drawGrinder(ShapeCanvas& canvas, const PartLook& look) {
    float s = look.size;
    // Gives 10 teeth at level 0 and 18 at level 4. The number must stay whole, or the tooth
    // pattern would break where atan2 jumps from pi to -pi.
    int teeth = 10 + 2 * look.extras;
    auto disc = [&](Vec2 p) {
        Vec2 q = p / s;
        float angle = std::atan2(q.y, q.x);
        // A triangle wave, 1 at a tooth's tip and 0 midway between two, which moves the rim
        // between radius 0.94 and 0.8.
        float tooth = std::abs(fract(angle / (2.0f * eng::kPi) * static_cast<float>(teeth)) - 0.5f) * 2.0f;
        // Beside a slanted tooth flank the radial gap is longer than the true distance; the factor
        // 0.85 shortens it.
        return (glm::length(q) - (0.8f + 0.14f * tooth)) * s * 0.85f;
    };
    if (look.super) canvas.glow(disc, look.glow, 0.22f);
    canvas.fill(
        disc,
        [&](Vec2 p) {
            Vec2 q = p / s;
            Color c = metalShade(look, q);
            // Lightens and darkens by up to 0.06, with one ring about every 0.15 of the radius.
            float rings = 0.06f * std::sin(glm::length(q) * 42.0f);
            return shaded(c, rings);
        },
        kOutline, look.outline);
    // The groove ring and the hub with its bolts.
    canvas.fill([&](Vec2 p) { return (std::abs(glm::length(p / s) - 0.56f) - 0.035f) * s; }, look.metalDark);
    // This ring covers radius 0.675 to 0.725, clear of the groove at 0.525 to 0.595.
    if (look.super)
        canvas.fill([&](Vec2 p) { return (std::abs(glm::length(p / s) - 0.7f) - 0.025f) * s; },
                    Color(1.0f, 0.55f, 0.15f, 1.0f));
    canvas.fill([&](Vec2 p) { return circleDistance(p / s, Vec2(0), 0.24f) * s; },
                [&](Vec2 p) { return shaded(metalShade(look, p / s), -0.45f); }, kOutline, look.outline);
    // Integer division adds a bolt at every second level: 3 at levels 0 and 1, 4 at 2 and 3, 5 at
    // level 4.
    int bolts = 3 + look.extras / 2;
    for (int i = 0; i < bolts; ++i) {
        float a = 2.0f * eng::kPi * static_cast<float>(i) / static_cast<float>(bolts);
        Vec2 c(std::cos(a) * 0.38f, std::sin(a) * 0.38f);
        canvas.fill([&](Vec2 p) { return circleDistance(p / s, c, 0.055f) * s; }, look.metalLight, 0.025f,
                    look.outline);
    }
    canvas.fill([&](Vec2 p) { return circleDistance(p / s, Vec2(0), 0.09f) * s; }, look.outline);
    if (look.super) sparkle(canvas, Vec2(0.62f, 0.62f) * s, 0.2f, Color(1, 1, 1, 0.95f));
}

void drawMagnet(ShapeCanvas& canvas, const PartLook& look) {
    float s = look.size;
    const Vec2 centre(0.0f, 0.12f);
    const float radius = 0.52f, half = 0.22f;
    auto horseshoe = [&](Vec2 p) {
        Vec2 q = p / s;
        // Below the centre the arc reports 10, far outside, so the minimum picks the legs there.
        // The legs reach up to -0.3 + 0.42 = 0.12, which is centre.y, so moving the centre means
        // moving them as well.
        float arc = q.y >= centre.y ? std::abs(glm::length(q - centre) - radius) - half : 10.0f;
        float legs = std::min(boxDistance(q, Vec2(-radius, -0.3f), Vec2(half, 0.42f)),
                              boxDistance(q, Vec2(radius, -0.3f), Vec2(half, 0.42f)));
        return std::min(arc, legs) * s;
    };
    auto tips = [&](Vec2 p) {
        Vec2 q = p / s;
        // Slightly wider than the legs and reaching a little lower, so the metal tips cover the
        // red ends.
        return std::min(boxDistance(q, Vec2(-radius, -0.6f), Vec2(half + 0.01f, 0.15f), 0.03f),
                        boxDistance(q, Vec2(radius, -0.6f), Vec2(half + 0.01f, 0.15f), 0.03f)) *
            s;
    };
    if (look.super) canvas.glow([&](Vec2 p) { return std::min(horseshoe(p), tips(p)); }, look.glow, 0.26f);
    const Color red(0.90f, 0.22f, 0.22f, 1.0f);
    canvas.fill(
        horseshoe,
        [&](Vec2 p) {
            Vec2 q = p / s;
            float t = std::clamp(0.5f + 0.5f * (-0.7f * q.x + 0.5f * q.y), 0.0f, 1.0f);
            return mix(shaded(red, -0.35f), shaded(red, 0.3f), t);
        },
        kOutline, look.outline);
    // A shine along the bend.
    canvas.fill(
        [&](Vec2 p) {
            Vec2 q = p / s;
            return q.y >= centre.y + 0.05f ? (std::abs(glm::length(q - centre) - radius - 0.08f) - 0.035f) * s : 10.0f;
        },
        Color(1.0f, 1.0f, 1.0f, 0.45f));
    canvas.fill(
        tips, [&](Vec2 p) { return metalShade(look, p / s); }, kOutline, look.outline);
    // Field sparks between the poles, one more per level.
    for (int i = 0; i < look.extras; ++i) {
        // Heights repeat after three sparks while the sides alternate. At level 4 the fourth spark
        // is back at -0.25, but on the right and further out, at x = 0.12 * 1.3 = 0.156.
        float y = -0.25f - 0.17f * static_cast<float>(i % 3);
        float x = (i % 2 == 0 ? -0.12f : 0.12f) * (1.0f + 0.3f * static_cast<float>(i / 3));
        sparkle(canvas, Vec2(x, y) * s, 0.1f, Color(1.0f, 0.93f, 0.45f, 1.0f));
    }
    if (look.super) {
        auto bolt = [&](Vec2 p) {
            Vec2 q = p / s;
            return std::min(triangleDistance(q, Vec2(0.08f, 0.2f), Vec2(-0.14f, -0.2f), Vec2(0.03f, -0.16f)),
                            triangleDistance(q, Vec2(-0.03f, -0.12f), Vec2(0.14f, -0.16f), Vec2(-0.06f, -0.7f))) *
                s;
        };
        canvas.fill(bolt, Color(1.0f, 0.92f, 0.3f, 1.0f), 0.03f, look.outline);
    }
}

void drawPropeller(ShapeCanvas& canvas, const PartLook& look) {
    float s = look.size;
    int blades = 3 + look.extras / 2;
    auto blade = [&](Vec2 p, int i) {
        // Blade 0 points straight up and the others follow at equal angles.
        float a = eng::kPi * 0.5f + 2.0f * eng::kPi * static_cast<float>(i) / static_cast<float>(blades);
        Vec2 c(std::cos(a) * 0.48f, std::sin(a) * 0.48f);
        // The extra 0.25 radians turns each blade off its spoke, which gives the propeller its
        // sense of rotation.
        return ellipseDistance(p / s, c, Vec2(0.46f, 0.17f), a + 0.25f) * s;
    };
    auto allBlades = [&](Vec2 p) {
        float d = 10.0f;
        for (int i = 0; i < blades; ++i) d = std::min(d, blade(p, i));
        return d;
    };
    auto guard = [&](Vec2 p) { return (std::abs(glm::length(p / s) - 0.92f) - 0.05f) * s; };
    if (look.super) canvas.glow([&](Vec2 p) { return std::min(allBlades(p), guard(p)); }, look.glow, 0.22f);
    // Each blade is filled by itself so that it has its own outline where blades meet; the joined
    // shape serves only the glow.
    for (int i = 0; i < blades; ++i)
        canvas.fill([&](Vec2 p) { return blade(p, i); },
                    [&](Vec2 p) {
                        Vec2 q = p / s;
                        Color c = metalShade(look, q);
                        // Beyond radius 0.8 the metal is mixed with 70% red, which marks the blade
                        // tips.
                        return glm::length(q) > 0.8f ? mix(c, Color(0.95f, 0.3f, 0.25f, 1.0f), 0.7f) : c;
                    },
                    kOutline, look.outline);
    if (look.super)
        canvas.fill(
            guard, [&](Vec2 p) { return metalShade(look, p / s); }, 0.03f, look.outline);
    canvas.fill([&](Vec2 p) { return circleDistance(p / s, Vec2(0), 0.22f) * s; },
                [&](Vec2 p) { return shaded(metalShade(look, p / s), -0.4f); }, kOutline, look.outline);
    canvas.fill([&](Vec2 p) { return circleDistance(p / s, Vec2(-0.04f, 0.04f), 0.09f) * s; }, look.metalLight);
    if (look.super) sparkle(canvas, Vec2(0.55f, 0.62f) * s, 0.18f, Color(1, 1, 1, 0.95f));
}

} // namespace

eng::Image makePartImage(PartKind kind, int level, bool super, int size) {
    ShapeCanvas canvas(size);
    PartLook look = partLook(level, super);
    switch (kind) {
        case PartKind::Drill:
            drawDrill(canvas, look);
            break;
        case PartKind::Grinder:
            drawGrinder(canvas, look);
            break;
        case PartKind::Magnet:
            drawMagnet(canvas, look);
            break;
        case PartKind::Propeller:
            drawPropeller(canvas, look);
            break;
    }
    return canvas.take();
}

eng::Image makeGhostImage(const eng::Image& picture) {
    eng::Image ghost = picture;
    for (int y = 0; y < ghost.height(); ++y)
        for (int x = 0; x < ghost.width(); ++x) {
            Color c = eng::toColor(ghost.pixel(x, y));
            // The target colour carries the pixel's own alpha, so the mix leaves alpha alone and
            // the next line sets it. Opaque black becomes (0.51, 0.6, 0.6) with alpha 0.6, and a
            // fully transparent pixel stays transparent.
            Color pale = mix(c, Color(0.85f, 1.0f, 1.0f, c.a), 0.6f);
            pale.a = c.a * 0.6f;
            ghost.setPixel(x, y, pale);
        }
    return ghost;
}

} // namespace game::art
