/*
 * Makes the sandbox's components and pictures available by name. One function ties component types
 * to strings in the registry it is given; the other registers generators that paint each picture
 * in code, by blending simple shapes over one another. The generators ignore their JSON argument,
 * so each name stands for one fixed picture.
 */
#include "app/sandbox/SandboxContent.h"

#include <nlohmann/json.hpp>

#include "app/sandbox/BodySpawner.h"
#include "app/sandbox/ColliderDebugView.h"
#include "app/sandbox/SandboxHud.h"
#include "engine/core/component_registry.h"
#include "engine/render/procedural_image.h"
#include "engine/render_scene/render_assets.h"

namespace sandbox {

// The names are written out by hand, so renaming a class does not change the string it is
// registered under.
void registerSandboxComponents(eng::ComponentRegistry& registry) {
    registry.add<BodySpawner>("BodySpawner");
    registry.add<ColliderDebugView>("ColliderDebugView");
    registry.add<CarvePayout>("CarvePayout");
    registry.add<CarveGate>("CarveGate");
    registry.add<DrillSizeSlider>("DrillSizeSlider");
    registry.add<JoystickSteer>("JoystickSteer");
    registry.add<DraggableGem>("DraggableGem");
    registry.add<GemChest>("GemChest");
}

void registerSandboxTextures() {
    using eng::Color;
    eng::registerImageGenerator("crate", [](const nlohmann::json&) {
        eng::Image img =
            eng::makeRoundedRect(128, 128, 18, Color(0.85f, 0.52f, 0.2f, 1), 10, Color(0.45f, 0.24f, 0.08f, 1));
        eng::Image band = eng::makeRoundedRect(96, 22, 8, Color(0.62f, 0.34f, 0.12f, 1));
        // The offsets centre the band: (128 - 96) / 2 = 16 across and (128 - 22) / 2 = 53 down.
        eng::blendOnto(img, band, 16, 53);
        return img;
    });
    eng::registerImageGenerator("ball", [](const nlohmann::json&) {
        eng::Image img = eng::makeCircle(128, Color(0.25f, 0.62f, 0.95f, 1), 9, Color(0.1f, 0.28f, 0.55f, 1));
        eng::Image shine = eng::makeCircle(40, Color(1, 1, 1, 0.55f));
        // Off centre on purpose as a highlight: the middle of the 40 pixel spot falls at (50, 46),
        // not at (64, 64).
        eng::blendOnto(img, shine, 30, 26);
        return img;
    });
    eng::registerImageGenerator("gem", [](const nlohmann::json&) {
        // Starts from a transparent canvas so that the 112 pixel disc keeps a clear margin of 8 on
        // every side.
        eng::Image img(128, 128, Color(0.0f));
        eng::Image body = eng::makeCircle(112, Color(0.2f, 0.85f, 0.95f, 1), 8, Color(0.05f, 0.45f, 0.6f, 1));
        eng::blendOnto(img, body, 8, 8);
        eng::blendOnto(img, eng::makeCircle(36, Color(1, 1, 1, 0.7f)), 34, 28);
        return img;
    });
    eng::registerImageGenerator("coin", [](const nlohmann::json&) {
        eng::Image img = eng::makeCircle(96, Color(1.0f, 0.78f, 0.2f, 1), 8, Color(0.78f, 0.5f, 0.08f, 1));
        // Centred, since (96 - 40) / 2 = 28.
        eng::blendOnto(img, eng::makeCircle(40, Color(1.0f, 0.9f, 0.5f, 1)), 28, 28);
        return img;
    });
    eng::registerImageGenerator("backdrop", [](const nlohmann::json&) {
        eng::FbmSettings fbm;
        // A fixed seed makes the noise come out the same each time.
        fbm.seed = 77;
        fbm.octaves = 5;
        return eng::makeNoiseImage(256, 256, 8, fbm, Color(0.2f, 0.15f, 0.12f, 1), Color(0.36f, 0.28f, 0.22f, 1));
    });
}

} // namespace sandbox
