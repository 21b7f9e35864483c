/*
 * Draws the debris chunks and offers them to the engine as generated images. registerRunArt
 * installs a callback that reads a kind and a size from JSON and passes them to makeDebrisImage.
 * That looks up the kind's colours, fills a wavy lump described by a distance function, and paints
 * the highlights over the ores last, so they lie on top of the body.
 */
#include "game/run/DebrisPictures.h"

#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render_scene/render_assets.h"
#include "game/workshop_art/ShapeCanvas.h"

namespace game {

namespace {

using art::Color;
using art::Vec2;

struct DebrisLook {
    Color body;
    Color outline;
    bool glint;
};

DebrisLook lookOf(DebrisKind kind) {
    switch (kind) {
        case DebrisKind::Sand:
            return {Color(0.86f, 0.70f, 0.45f, 1.0f), Color(0.45f, 0.33f, 0.18f, 1.0f), false};
        case DebrisKind::Rock:
            return {Color(0.52f, 0.50f, 0.50f, 1.0f), Color(0.22f, 0.21f, 0.22f, 1.0f), false};
        case DebrisKind::Silver:
            return {Color(0.80f, 0.84f, 0.90f, 1.0f), Color(0.32f, 0.36f, 0.44f, 1.0f), true};
        case DebrisKind::Gold:
            return {Color(1.00f, 0.80f, 0.22f, 1.0f), Color(0.55f, 0.36f, 0.05f, 1.0f), true};
    }
    return {Color(1.0f), Color(0.0f), false};
}

// A lump: a round body whose edge wanders in and out with the angle, turned a
// little per kind so the chunks do not all look stamped.
float lumpDistance(Vec2 p, float turn) {
    const float angle = std::atan2(p.y, p.x) + turn;
    // The three waves add up to at most 0.19, so the edge stays between 0.47 and 0.85 from the
    // centre, and a negative result means inside. Whole-number multiples of the angle let the
    // outline close without a step where atan2 jumps from pi to -pi.
    const float edge = 0.66f + 0.10f * std::sin(3.0f * angle + 0.6f) + 0.06f * std::sin(5.0f * angle + 2.1f) +
        0.03f * std::sin(9.0f * angle);
    return std::sqrt(p.x * p.x + p.y * p.y) - edge;
}

} // namespace

eng::Image makeDebrisImage(DebrisKind kind, int size) {
    const DebrisLook look = lookOf(kind);
    // The enum's order sets the turn: sand 0, rock 0.35, silver 0.70 and gold 1.05 radians.
    const float turn = 0.35f * static_cast<float>(static_cast<int>(kind));
    art::ShapeCanvas canvas(size);
    // Scaling the point up shrinks the lump: an edge at 0.85 lands at about 0.77 on the canvas.
    auto lump = [turn](Vec2 p) { return lumpDistance(p * 1.1f, turn); };
    // Lit from the upper left: brighter toward it, darker toward the lower right.
    canvas.fill(
        lump, [&](Vec2 p) { return art::shaded(look.body, 0.22f * (p.y - p.x)); }, 0.09f, look.outline);
    if (look.glint) {
        canvas.fill([](Vec2 p) { return art::ellipseDistance(p, Vec2(-0.22f, 0.22f), Vec2(0.22f, 0.08f), 0.7f); },
                    Color(1.0f, 1.0f, 0.95f, 0.9f));
        canvas.glow([](Vec2 p) { return art::circleDistance(p, Vec2(0.3f, -0.15f), 0.05f); },
                    Color(1.0f, 1.0f, 1.0f, 0.8f), 0.18f);
    }
    return canvas.take();
}

void registerRunArt() {
    eng::registerImageGenerator("debris", [](const nlohmann::json& d) {
        static const std::array<std::pair<const char*, DebrisKind>, 4> kinds = {{{"sand", DebrisKind::Sand},
                                                                                 {"rock", DebrisKind::Rock},
                                                                                 {"silver", DebrisKind::Silver},
                                                                                 {"gold", DebrisKind::Gold}}};
        // A missing kind quietly means rock; a name that matches no entry also ends as rock, but
        // is logged first.
        const std::string name = d.value("kind", std::string("rock"));
        for (const auto& [kindName, kind] : kinds)
            if (name == kindName) return makeDebrisImage(kind, d.value("size", 64));
        eng::logError("debris picture: unknown kind '" + name + "', drawn as rock");
        return makeDebrisImage(DebrisKind::Rock, d.value("size", 64));
    });
}

} // namespace game
