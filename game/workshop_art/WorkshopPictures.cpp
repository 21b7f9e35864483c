/*
 * Draws the workshop's pictures by stacking simple shapes on a canvas. Each function joins
 * distances into silhouettes, fills them from back to front and moves the finished image out as
 * its last step, since the canvas has no picture left after that. Shapes are placed in -1..1 units
 * with y up, so the same numbers serve any size. The backdrop is the exception: it may be wider
 * than high, which the square canvas cannot be, so it works on an image in pixels.
 */
#include "game/workshop_art/WorkshopPictures.h"

#include <cmath>

#include "engine/render/procedural_image.h"
#include "game/workshop_art/ShapeCanvas.h"

namespace game::art {

namespace {
const Color kInk(0.16f, 0.10f, 0.12f, 1.0f);

// Brightens towards the upper left and darkens towards the lower right. At (-1, 1) the sum is
// 0.45, cut to 0.3 so that corners do not wash out.
Color lit(Color base, Vec2 p) { return shaded(base, std::clamp(-0.25f * p.x + 0.2f * p.y, -0.3f, 0.3f)); }
} // namespace

eng::Image makeHandImage(int size) {
    ShapeCanvas canvas(size);
    const Color skin(1.0f, 0.96f, 0.92f, 1.0f);
    auto shade = [&](Vec2 p) { return lit(skin, p); };
    auto hand = [](Vec2 p) {
        float palm = boxDistance(p, Vec2(0.05f, -0.42f), Vec2(0.36f, 0.34f), 0.2f);
        float index = capsuleDistance(p, Vec2(-0.1f, -0.2f), Vec2(-0.1f, 0.78f), 0.13f);
        float middle = capsuleDistance(p, Vec2(0.12f, -0.25f), Vec2(0.14f, 0.05f), 0.12f);
        float ring = capsuleDistance(p, Vec2(0.3f, -0.3f), Vec2(0.34f, -0.02f), 0.11f);
        float thumb = capsuleDistance(p, Vec2(-0.32f, -0.45f), Vec2(-0.52f, -0.12f), 0.12f);
        // The smallest distance joins the parts into one shape, so the ink runs round the whole
        // hand and not between palm and fingers.
        return std::min({palm, index, middle, ring, thumb});
    };
    // The halo is also painted at full strength inside the shape, so it goes first and the fill
    // covers it.
    canvas.glow(hand, Color(0.0f, 0.0f, 0.0f, 0.25f), 0.08f);
    canvas.fill(hand, shade, 0.05f, kInk);
    // Knuckle creases.
    canvas.fill([](Vec2 p) { return capsuleDistance(p, Vec2(0.06f, -0.12f), Vec2(0.4f, -0.18f), 0.012f); }, kInk);
    // The cuff comes after the hand because its top edge meets the palm's bottom at y -0.76 and
    // has to hide the ink there.
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(0.05f, -0.86f), Vec2(0.34f, 0.1f), 0.05f); },
                Color(0.2f, 0.6f, 0.95f, 1.0f), 0.04f, kInk);
    return canvas.take();
}

eng::Image makeArrowImage(int size) {
    ShapeCanvas canvas(size);
    auto arrow = [](Vec2 p) {
        float shaft = boxDistance(p, Vec2(0.0f, 0.3f), Vec2(0.22f, 0.55f), 0.08f);
        float head = triangleDistance(p, Vec2(-0.7f, -0.1f), Vec2(0.0f, -0.9f), Vec2(0.7f, -0.1f));
        // Taking 0.04 off the distance grows the head and rounds its corners. The tip moves from
        // -0.9 to -0.94, and the 0.06 outline then ends right at the picture's edge.
        return std::min(shaft, head - 0.04f);
    };
    canvas.fill(
        arrow, [](Vec2 p) { return mix(Color(1.0f, 0.62f, 0.1f, 1), Color(1.0f, 0.9f, 0.3f, 1), 0.5f + p.y * 0.5f); },
        0.06f, kInk);
    return canvas.take();
}

eng::Image makeMachineImage(int size) {
    ShapeCanvas canvas(size);
    const Color hull(1.0f, 0.76f, 0.16f, 1.0f);
    const Color trim(0.95f, 0.45f, 0.16f, 1.0f);
    const Color steel(0.55f, 0.58f, 0.64f, 1.0f);
    // Exhaust pipe and roof hatch behind the hull.
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(0.42f, 0.84f), Vec2(0.08f, 0.14f), 0.04f); },
                [&](Vec2 p) { return lit(steel, p); }, 0.04f, kInk);
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(-0.12f, 0.84f), Vec2(0.24f, 0.08f), 0.06f); },
                [&](Vec2 p) { return lit(trim, p); }, 0.04f, kInk);
    // Side rails the hull is bolted to.
    for (float x : {-0.74f, 0.74f})
        canvas.fill([x](Vec2 p) { return boxDistance(p, Vec2(x, -0.05f), Vec2(0.08f, 0.56f), 0.06f); },
                    [&](Vec2 p) { return lit(steel, p); }, 0.04f, kInk);
    // Painted over the pipe, hatch and rails to hide where they join: the pipe starts at y 0.70,
    // below the hull's top at 0.8.
    auto body = [](Vec2 p) { return boxDistance(p, Vec2(0.0f, 0.0f), Vec2(0.68f, 0.8f), 0.3f); };
    canvas.fill(
        body, [&](Vec2 p) { return lit(hull, p); }, 0.05f, kInk);
    // Hazard band.
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(0.0f, -0.52f), Vec2(0.62f, 0.11f), 0.04f); },
                [&](Vec2 p) {
                    // Slanted stripes that repeat every 0.25 units along x: a remainder of 0.3 is
                    // ink, 0.7 is trim. Without the abs, negative remainders would all count as
                    // ink.
                    float band = std::fmod(std::abs(p.x * 4.0f + p.y * 4.0f), 1.0f);
                    return band < 0.5f ? kInk : trim;
                });
    // Cab window with a shine.
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(0.0f, 0.32f), Vec2(0.44f, 0.28f), 0.18f); },
                [](Vec2 p) {
                    Color glass(0.45f, 0.85f, 1.0f, 1.0f);
                    // A slanted line splits the glass, and the part to its left is lightened by
                    // 35%.
                    return p.x + p.y * 0.6f < -0.05f ? shaded(glass, 0.35f) : glass;
                },
                0.045f, kInk);
    // Headlights and rivets.
    for (float x : {-0.44f, 0.44f})
        canvas.fill([x](Vec2 p) { return circleDistance(p, Vec2(x, -0.17f), 0.09f); }, Color(1.0f, 0.97f, 0.75f, 1),
                    0.035f, kInk);
    for (float x : {-0.52f, 0.52f})
        for (float y : {0.62f, -0.74f})
            canvas.fill([x, y](Vec2 p) { return circleDistance(p, Vec2(x, y), 0.035f); }, shaded(hull, -0.35f));
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(0.0f, -0.17f), Vec2(0.16f, 0.05f), 0.05f); }, kInk);
    return canvas.take();
}

eng::Image makeSocketImage(bool propeller, int size) {
    ShapeCanvas canvas(size);
    Color base = propeller ? Color(0.3f, 0.62f, 1.0f, 1.0f) : Color(1.0f, 0.55f, 0.2f, 1.0f);
    canvas.fill([](Vec2 p) { return circleDistance(p, Vec2(0), 0.86f); }, Color(0.1f, 0.08f, 0.12f, 0.35f));
    // A dashed ring reads as "something goes here".
    canvas.fill(
        [](Vec2 p) {
            // A band from radius 0.73 to 0.87.
            float ring = std::abs(glm::length(p) - 0.8f) - 0.07f;
            float angle = std::atan2(p.y, p.x) / (2.0f * eng::kPi) * 12.0f;
            // The angle counts 12 steps a turn. Within 0.18 of a whole step the distance grows by
            // 1, which puts the point outside the shape and leaves a gap of 0.36 * 30 = 10.8
            // degrees. The jump of atan2 from 6 to -6 falls inside a gap.
            float gap = std::abs(angle - std::round(angle)) < 0.18f ? 1.0f : 0.0f;
            return ring + gap;
        },
        base);
    canvas.fill(
        [](Vec2 p) {
            // Both bars are one shape because the white is see-through: two fills would raise the
            // alpha at the crossing from 0.8 to 0.96.
            return std::min(boxDistance(p, Vec2(0), Vec2(0.3f, 0.07f), 0.05f),
                            boxDistance(p, Vec2(0), Vec2(0.07f, 0.3f), 0.05f));
        },
        Color(1.0f, 1.0f, 1.0f, 0.8f));
    return canvas.take();
}

eng::Image makeWorkshopBackdrop(int width, int height) {
    eng::Image image = eng::makeLinearGradient(width, height, Color(0.62f, 0.86f, 1.0f, 1.0f),
                                               Color(0.33f, 0.62f, 0.95f, 1.0f), 90.0f);
    eng::SpeckleSettings spots;
    spots.count = 14;
    // Spot sizes follow the width, about 10 to 26 pixels at 256, while their number stays the
    // same.
    spots.minRadius = static_cast<float>(width) * 0.04f;
    spots.maxRadius = static_cast<float>(width) * 0.1f;
    spots.color = Color(1.0f, 1.0f, 1.0f, 0.16f);
    spots.seed = 7;
    eng::addSpeckles(image, spots);
    return image;
}

eng::Image makeStarImage(int size) {
    ShapeCanvas canvas(size);
    auto star = [](Vec2 p) {
        float angle = std::atan2(p.y, p.x) + eng::kPi * 0.5f;
        // Runs from 1 at a tip to 0 in a notch, five times a turn. The + 10 keeps the value given
        // to fmod positive, as the angle can be as low as -pi/2.
        float spike = std::abs(std::fmod(angle / (2.0f * eng::kPi) * 5.0f + 10.0f, 1.0f) - 0.5f) * 2.0f;
        // Squaring makes the arms slimmer: halfway, the edge lies at 0.53 and not 0.64. A
        // difference along the radius overstates the distance to a slanted edge, so it is scaled
        // by 0.7.
        return (glm::length(p) - (0.42f + 0.44f * spike * spike)) * 0.7f;
    };
    canvas.glow(star, Color(1.0f, 0.9f, 0.4f, 0.6f), 0.15f);
    canvas.fill(
        star, [](Vec2 p) { return mix(Color(1.0f, 0.62f, 0.1f, 1), Color(1.0f, 0.92f, 0.35f, 1), 0.5f + p.y); }, 0.05f,
        kInk);
    return canvas.take();
}

} // namespace game::art
