/*
 * Paints the four ground pictures as a noise base with layers of speckles on top, and registers
 * one generator for each under its asset name. Each layer has its own fixed seed, so layers of one
 * picture do not share a pattern. The image is built only when a generator is called, at the size
 * its definition asks for.
 */
#include "game/terrain/TerrainTextures.h"

#include <nlohmann/json.hpp>

#include "engine/render/procedural_image.h"
#include "engine/render_scene/render_assets.h"

namespace game {

namespace {

using eng::Color;

// The octave count is the same for all looks; they differ in cell count, seed and the two end
// colours.
eng::Image noiseBase(int size, int cells, std::uint32_t seed, Color low, Color high) {
    eng::FbmSettings fbm;
    fbm.octaves = 5;
    fbm.seed = seed;
    return eng::makeNoiseImage(size, size, cells, fbm, low, high);
}

void speckle(eng::Image& image, int count, float minR, float maxR, Color color, std::uint32_t seed) {
    eng::SpeckleSettings s;
    s.count = count;
    s.minRadius = minR;
    s.maxRadius = maxR;
    s.color = color;
    s.seed = seed;
    eng::addSpeckles(image, s);
}

} // namespace

eng::Image makeGroundImage(GroundLook look, int size) {
    // At 1024 pixels k is 2, so a 4 pixel radius becomes 8. The counts stay fixed, which keeps the
    // covered share of the picture about the same at each size.
    float k = static_cast<float>(size) / 512.0f; // speckle sizes follow the resolution
    switch (look) {
        case GroundLook::Sand: {
            eng::Image img = noiseBase(size, 24, 11, Color(0.78f, 0.58f, 0.33f, 1), Color(0.93f, 0.76f, 0.49f, 1));
            speckle(img, 900, 0.6f * k, 1.4f * k, Color(0.62f, 0.44f, 0.24f, 0.55f), 12);
            speckle(img, 500, 0.5f * k, 1.2f * k, Color(1.0f, 0.9f, 0.68f, 0.5f), 13);
            speckle(img, 40, 2.0f * k, 4.0f * k, Color(0.66f, 0.5f, 0.32f, 0.6f), 14);
            return img;
        }
        case GroundLook::Rock: {
            eng::Image img = noiseBase(size, 12, 21, Color(0.27f, 0.25f, 0.26f, 1), Color(0.5f, 0.47f, 0.45f, 1));
            speckle(img, 160, 2.0f * k, 6.0f * k, Color(0.2f, 0.18f, 0.19f, 0.55f), 22);
            speckle(img, 220, 1.0f * k, 2.5f * k, Color(0.62f, 0.6f, 0.58f, 0.45f), 23);
            return img;
        }
        case GroundLook::Silver: {
            eng::Image img = noiseBase(size, 12, 31, Color(0.3f, 0.33f, 0.38f, 1), Color(0.52f, 0.56f, 0.62f, 1));
            // The ore layers are fully opaque and go from large, darker spots to small, bright
            // ones. Their order matters: drawn last, the large spots would hide the glints.
            speckle(img, 220, 3.5f * k, 8.0f * k, Color(0.74f, 0.79f, 0.86f, 1.0f), 32);
            speckle(img, 160, 1.8f * k, 3.5f * k, Color(0.88f, 0.92f, 0.97f, 1.0f), 34);
            speckle(img, 220, 0.8f * k, 1.8f * k, Color(1.0f, 1.0f, 1.0f, 1.0f), 33);
            return img;
        }
        case GroundLook::Gold: {
            eng::Image img = noiseBase(size, 12, 41, Color(0.36f, 0.27f, 0.17f, 1), Color(0.55f, 0.42f, 0.26f, 1));
            speckle(img, 260, 4.0f * k, 9.0f * k, Color(0.92f, 0.66f, 0.1f, 1.0f), 42);
            speckle(img, 200, 2.0f * k, 4.0f * k, Color(1.0f, 0.84f, 0.3f, 1.0f), 44);
            speckle(img, 240, 0.8f * k, 1.8f * k, Color(1.0f, 0.97f, 0.75f, 1.0f), 43);
            return img;
        }
    }
    // Reached only for a value outside the enumerators; it gives a picture of one plain colour.
    return eng::Image(size, size, Color(1.0f));
}

void registerTerrainTextures() {
    struct Entry {
        const char* name;
        GroundLook look;
    };
    for (Entry e : {Entry{"ground_sand", GroundLook::Sand}, Entry{"ground_rock", GroundLook::Rock},
                    Entry{"ground_silver", GroundLook::Silver}, Entry{"ground_gold", GroundLook::Gold}}) {
        // The generator outlives this loop, so it captures its own copy of the look. It falls back
        // to 512 when the definition has no "size"; the definition must be a JSON object, since
        // value() throws on other types.
        GroundLook look = e.look;
        eng::registerImageGenerator(
            e.name, [look](const nlohmann::json& def) { return makeGroundImage(look, def.value("size", 512)); });
    }
}

} // namespace game
