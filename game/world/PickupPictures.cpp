/*
 * Draws each picture by filling shapes given as distance functions, back to front, so later fills
 * cover earlier ones. Shapes are joined by taking the smaller of two distances, which gives the
 * union a single outline. Coordinates are relative to the canvas, with y pointing up, so a picture
 * keeps its proportions at any size. registerPickupPictures makes the four painters available by
 * name.
 */
#include "game/world/PickupPictures.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/render/procedural_image.h"
#include "engine/render_scene/render_assets.h"
#include "game/workshop_art/ShapeCanvas.h"

namespace game {

using art::boxDistance;
using art::circleDistance;
using art::ShapeCanvas;
using art::triangleDistance;
using eng::Color;
using eng::Vec2;

namespace {

const Color kInk(0.16f, 0.12f, 0.2f, 1.0f);

} // namespace

eng::Image makeGemPickupImage(int size) {
    ShapeCanvas canvas(size);
    // An upper crown and a lower point, with lighter facets on the left.
    auto crown = [](Vec2 p) { return boxDistance(p, Vec2(0.0f, 0.38f), Vec2(0.62f, 0.2f), 0.04f); };
    // The point's top edge at 0.2 lies just above the crown's lower edge at 0.38 - 0.2 = 0.18, so
    // the two overlap and the gem has no gap.
    auto point = [](Vec2 p) { return triangleDistance(p, Vec2(-0.8f, 0.2f), Vec2(0.8f, 0.2f), Vec2(0.0f, -0.82f)); };
    auto gem = [crown, point](Vec2 p) { return std::min(crown(p), point(p)); };
    // The glow comes first, so the gem covers its inner part and only the rim shows.
    canvas.glow(gem, Color(0.5f, 0.95f, 1.0f, 0.6f), 0.18f);
    canvas.fill(
        gem,
        [](Vec2 p) {
            return art::mix(Color(0.2f, 0.75f, 0.95f, 1), Color(0.7f, 0.97f, 1.0f, 1), p.x < 0 ? 0.7f : 0.1f);
        },
        0.06f, kInk);
    canvas.fill([](Vec2 p) { return triangleDistance(p, Vec2(-0.3f, 0.2f), Vec2(0.3f, 0.2f), Vec2(0.0f, -0.6f)); },
                Color(0.9f, 1.0f, 1.0f, 0.45f));
    canvas.fill([](Vec2 p) { return circleDistance(p, Vec2(-0.3f, 0.42f), 0.07f); }, Color(1, 1, 1, 0.95f));
    return canvas.take();
}

eng::Image makeGasPickupImage(int size) {
    ShapeCanvas canvas(size);
    canvas.glow([](Vec2 p) { return circleDistance(p, Vec2(0.0f), 0.72f); }, Color(1.0f, 0.9f, 0.4f, 0.55f), 0.22f);
    // The can with its handle and spout.
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(0.38f, 0.66f), Vec2(0.1f, 0.16f), 0.04f); },
                Color(0.95f, 0.8f, 0.2f, 1), 0.05f, kInk);
    // Painted after the spout, whose foot at 0.5 it hides: the body reaches up to -0.08 + 0.66 =
    // 0.58.
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(-0.05f, -0.08f), Vec2(0.56f, 0.66f), 0.16f); },
                [](Vec2 p) {
                    return art::mix(Color(0.95f, 0.22f, 0.2f, 1), Color(0.75f, 0.1f, 0.12f, 1),
                                    p.x > 0.2f ? 0.8f : 0.0f);
                },
                0.06f, kInk);
    canvas.fill([](Vec2 p) { return boxDistance(p, Vec2(-0.2f, 0.42f), Vec2(0.22f, 0.07f), 0.05f); }, kInk);
    // A fuel drop on the side.
    auto drop = [](Vec2 p) {
        // The circle's top and the triangle's base overlap, so the outline runs round the whole
        // drop and not across it.
        return std::min(circleDistance(p, Vec2(-0.05f, -0.22f), 0.22f),
                        triangleDistance(p, Vec2(-0.24f, -0.14f), Vec2(0.14f, -0.14f), Vec2(-0.05f, 0.2f)));
    };
    canvas.fill(drop, Color(1.0f, 0.93f, 0.55f, 1), 0.035f, kInk);
    return canvas.take();
}

eng::Image makeFastDrillPickupImage(int size) {
    ShapeCanvas canvas(size);
    canvas.glow([](Vec2 p) { return circleDistance(p, Vec2(0.0f), 0.74f); }, Color(0.5f, 0.8f, 1.0f, 0.6f), 0.22f);
    canvas.fill([](Vec2 p) { return circleDistance(p, Vec2(0.0f), 0.74f); }, Color(0.2f, 0.5f, 0.95f, 1), 0.06f, kInk);
    auto bolt = [](Vec2 p) {
        // The upper triangle ends at -0.06 and the lower one starts at 0.06, so they share a band
        // in the middle and read as one bolt.
        return std::min(triangleDistance(p, Vec2(0.12f, 0.62f), Vec2(-0.36f, -0.06f), Vec2(0.08f, -0.06f)),
                        triangleDistance(p, Vec2(-0.1f, 0.06f), Vec2(0.34f, 0.06f), Vec2(-0.12f, -0.62f)));
    };
    canvas.fill(bolt, Color(1.0f, 0.86f, 0.2f, 1), 0.045f, kInk);
    return canvas.take();
}

eng::Image makeBarrierWallImage(int size) {
    // Hazard stripes on a steel plate with rivets: clearly not ground to drill.
    eng::Image img = eng::makeStripes(size, size, static_cast<float>(size) / 8.0f, 45.0f, Color(0.98f, 0.78f, 0.1f, 1),
                                      Color(0.16f, 0.14f, 0.18f, 1));
    // The plate gets its own canvas because the stripes are already a finished image. It reaches
    // only 0.8 from the centre, which leaves the stripes visible as a border once it is blended
    // on.
    ShapeCanvas plate(size);
    plate.fill([](Vec2 p) { return boxDistance(p, Vec2(0.0f), Vec2(0.8f, 0.8f), 0.08f); },
               Color(0.52f, 0.56f, 0.62f, 1), 0.05f, kInk);
    // One rivet per corner; 0.62 + 0.07 = 0.69 keeps them inside the plate's edge.
    for (float x : {-0.62f, 0.62f})
        for (float y : {-0.62f, 0.62f})
            plate.fill([x, y](Vec2 p) { return circleDistance(p, Vec2(x, y), 0.07f); }, Color(0.78f, 0.8f, 0.86f, 1),
                       0.03f, kInk);
    plate.fill([](Vec2 p) { return boxDistance(p, Vec2(0.0f), Vec2(0.46f, 0.1f), 0.05f); }, kInk);
    eng::Image top = plate.take();
    eng::blendOnto(img, top, 0, 0);
    return img;
}

void registerPickupPictures() {
    struct Entry {
        const char* name;
        eng::Image (*make)(int);
        // A function pointer does not carry default arguments, so the default size is stored
        // beside it.
        int usualSize;
    };
    for (Entry e : {Entry{"pickup_gem", &makeGemPickupImage, 128}, Entry{"pickup_gas", &makeGasPickupImage, 128},
                    Entry{"pickup_drill_fast", &makeFastDrillPickupImage, 128},
                    Entry{"barrier_wall", &makeBarrierWallImage, 256}}) {
        // The entry is captured by value because the generator outlives this loop. A size outside
        // 16..1024 is pulled to the nearer limit, so 4096 gives 1024 and 4 gives 16.
        eng::registerImageGenerator(e.name, [e](const nlohmann::json& def) {
            return e.make(std::clamp(def.value("size", e.usualSize), 16, 1024));
        });
    }
}

} // namespace game
