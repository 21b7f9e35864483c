/*
 * Draws the ground, cave wall and banner pictures of the biomes and offers them to scene data by
 * name. A registered generator turns the name into an enum value, bounds the size and calls the
 * matching make function. That function lays a noise or gradient base and puts speckles, stripes
 * or discs over it, so later calls cover earlier ones. Colours and seeds are fixed in the code,
 * and the description chooses only the name and the size.
 */
#include "game/world/BiomeTextures.h"

#include <algorithm>
#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/procedural_image.h"
#include "engine/render_scene/render_assets.h"

namespace game {

namespace {

using eng::Color;

// Used when a description gives no size. It is also the size at which the ground's speckle radii
// are written.
constexpr int kGroundSize = 512;

eng::Image noise(int size, int cells, std::uint32_t seed, Color low, Color high, int octaves = 5) {
    eng::FbmSettings fbm;
    fbm.octaves = octaves;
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

// A disc of the given diameter centred at (cx, cy), clipped to the picture.
void disc(eng::Image& image, float cx, float cy, float diameter, Color fill) {
    // The fraction is dropped, so a diameter below 2 draws nothing. The corner is worked out from
    // the full diameter: at 512 the beach sun is 112 pixels wide with its corner at (343, 56).
    int d = static_cast<int>(diameter);
    if (d < 2) return;
    eng::blendOnto(image, eng::makeCircle(d, fill), static_cast<int>(cx - diameter * 0.5f),
                   static_cast<int>(cy - diameter * 0.5f));
}

Color rgb(float r, float g, float b, float a = 1.0f) { return Color(r, g, b, a); }

} // namespace

std::optional<Biome> biomeNamed(std::string_view name) {
    // Built on the first call and kept. The keys are views of string literals, which live as long
    // as the program; views of temporary strings would dangle.
    static const std::map<std::string_view, Biome> names = {{"grass", Biome::Grass},
                                                            {"ice", Biome::Ice},
                                                            {"beach", Biome::Beach},
                                                            {"volcanic", Biome::Volcanic},
                                                            {"alien", Biome::Alien}};
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

std::optional<BiomeGround> biomeGroundNamed(std::string_view name) {
    // The name "ice" is in both tables and means the ground here, not the biome. Grass has no
    // entry, so asking for it gives nothing.
    static const std::map<std::string_view, BiomeGround> names = {{"snow", BiomeGround::Snow},
                                                                  {"ice", BiomeGround::Ice},
                                                                  {"beach_sand", BiomeGround::BeachSand},
                                                                  {"sandstone", BiomeGround::Sandstone},
                                                                  {"ash", BiomeGround::Ash},
                                                                  {"basalt", BiomeGround::Basalt},
                                                                  {"alien_soil", BiomeGround::AlienSoil},
                                                                  {"alien_rock", BiomeGround::AlienRock}};
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

eng::Image makeBiomeGroundImage(BiomeGround ground, int size) {
    // Only the radii are scaled. At size 256 a radius of 1.6 becomes 0.8 while the counts stay, so
    // speckles cover the same share of the picture at any size.
    float k = static_cast<float>(size) / 512.0f; // speckle sizes follow the resolution
    switch (ground) {
        case BiomeGround::Snow: {
            // Each layer has a seed of its own, here 51 to 53, so that one layer does not repeat
            // the pattern of another. A new layer needs an unused number.
            eng::Image img = noise(size, 16, 51, rgb(0.82f, 0.89f, 0.97f), rgb(0.98f, 0.99f, 1.0f));
            speckle(img, 500, 0.6f * k, 1.6f * k, rgb(0.7f, 0.8f, 0.95f, 0.5f), 52);
            speckle(img, 300, 0.5f * k, 1.2f * k, rgb(1.0f, 1.0f, 1.0f, 0.9f), 53);
            return img;
        }
        case BiomeGround::Ice: {
            eng::Image img = noise(size, 10, 61, rgb(0.38f, 0.66f, 0.9f), rgb(0.66f, 0.87f, 0.99f));
            // The wide, see-through patches go down before the small white glints; the other way
            // round they would veil them.
            speckle(img, 120, 4.0f * k, 10.0f * k, rgb(0.85f, 0.95f, 1.0f, 0.45f), 62);
            speckle(img, 220, 1.0f * k, 2.2f * k, rgb(1.0f, 1.0f, 1.0f, 0.8f), 63);
            return img;
        }
        case BiomeGround::BeachSand: {
            eng::Image img = noise(size, 24, 71, rgb(0.94f, 0.84f, 0.58f), rgb(1.0f, 0.95f, 0.76f));
            speckle(img, 700, 0.6f * k, 1.3f * k, rgb(0.85f, 0.7f, 0.45f, 0.5f), 72);
            speckle(img, 60, 2.5f * k, 4.5f * k, rgb(1.0f, 0.78f, 0.75f, 0.85f), 73); // shell bits
            speckle(img, 40, 2.0f * k, 3.5f * k, rgb(1.0f, 1.0f, 1.0f, 0.85f), 74);
            return img;
        }
        case BiomeGround::Sandstone: {
            eng::Image img = noise(size, 12, 81, rgb(0.72f, 0.42f, 0.28f), rgb(0.9f, 0.6f, 0.4f));
            // One stripe colour has alpha 0 and the other 0.18, so the bands only tint the noise
            // below and leave it visible.
            eng::Image bands =
                eng::makeStripes(size, size, 18.0f * k, 0.0f, rgb(1, 1, 1, 0.0f), rgb(0.6f, 0.3f, 0.2f, 0.18f));
            eng::blendOnto(img, bands, 0, 0);
            // Speckled after the bands, so the grains are not striped.
            speckle(img, 160, 1.5f * k, 4.0f * k, rgb(0.55f, 0.3f, 0.2f, 0.5f), 82);
            return img;
        }
        case BiomeGround::Ash: {
            eng::Image img = noise(size, 20, 91, rgb(0.2f, 0.18f, 0.18f), rgb(0.38f, 0.34f, 0.33f));
            speckle(img, 600, 0.6f * k, 1.5f * k, rgb(0.5f, 0.46f, 0.44f, 0.5f), 92);
            speckle(img, 90, 1.0f * k, 2.4f * k, rgb(1.0f, 0.45f, 0.1f, 0.85f), 93); // embers
            return img;
        }
        case BiomeGround::Basalt: {
            eng::Image img = noise(size, 10, 101, rgb(0.1f, 0.08f, 0.09f), rgb(0.26f, 0.2f, 0.2f));
            speckle(img, 90, 4.0f * k, 9.0f * k, rgb(0.95f, 0.3f, 0.05f, 0.75f), 102); // lava pockets
            // Smaller and brighter than the pockets and drawn after them, so a spot that lands on
            // a pocket shows up as a hot core.
            speckle(img, 140, 1.5f * k, 3.5f * k, rgb(1.0f, 0.75f, 0.2f, 0.9f), 103);
            return img;
        }
        case BiomeGround::AlienSoil: {
            eng::Image img = noise(size, 18, 111, rgb(0.36f, 0.18f, 0.52f), rgb(0.58f, 0.34f, 0.76f));
            speckle(img, 400, 0.8f * k, 1.8f * k, rgb(0.75f, 0.55f, 0.95f, 0.5f), 112);
            speckle(img, 80, 1.5f * k, 3.5f * k, rgb(0.45f, 1.0f, 0.55f, 0.9f), 113); // glowing spores
            return img;
        }
        case BiomeGround::AlienRock: {
            eng::Image img = noise(size, 10, 121, rgb(0.08f, 0.26f, 0.3f), rgb(0.16f, 0.46f, 0.5f));
            speckle(img, 120, 3.0f * k, 8.0f * k, rgb(0.3f, 0.95f, 0.85f, 0.6f), 122);
            speckle(img, 160, 1.0f * k, 2.0f * k, rgb(0.85f, 1.0f, 0.95f, 0.9f), 123);
            return img;
        }
    }
    // Each enumerator returns from its own case, so only a value outside the enum gets here. A
    // ground added without a case would come out plain white.
    return eng::Image(size, size, Color(1.0f));
}

eng::Image makeCaveWallImage(Biome biome, int size) {
    struct Shades {
        Color low, high;
        std::uint32_t seed;
    };
    // The rows stand in the order of the Biome enum, whose value is the index below. Reordering
    // the enum would swap the colours without any error, and a sixth biome would need a sixth row,
    // or the lookup would read past the end.
    static constexpr std::array<Shades, 5> kShades = {{
        {Color(0.22f, 0.14f, 0.08f, 1), Color(0.36f, 0.24f, 0.14f, 1), 131}, // grass: brown earth
        {Color(0.16f, 0.28f, 0.44f, 1), Color(0.3f, 0.46f, 0.64f, 1), 132}, // ice: deep blue
        {Color(0.5f, 0.38f, 0.22f, 1), Color(0.66f, 0.52f, 0.32f, 1), 133}, // beach: wet sand
        {Color(0.3f, 0.05f, 0.03f, 1), Color(0.58f, 0.13f, 0.05f, 1), 134}, // volcanic: glowing red
        {Color(0.1f, 0.04f, 0.18f, 1), Color(0.22f, 0.1f, 0.34f, 1), 135}, // alien: violet night
    }};
    const Shades& s = kShades[static_cast<size_t>(biome)];
    // With 8 cells and 4 octaves the wall is coarser than the grounds, which use 10 to 24 cells
    // and 5 octaves.
    eng::Image img = noise(size, 8, s.seed, s.low, s.high, 4);
    // The wall's radii are written for its usual 256 pixels, not the ground's 512. At 512 the
    // alien specks grow to 1.2 to 2.8.
    float k = static_cast<float>(size) / 256.0f;
    if (biome == Biome::Alien) speckle(img, 60, 0.6f * k, 1.4f * k, rgb(0.9f, 0.95f, 1.0f, 0.9f), 136);
    if (biome == Biome::Volcanic) speckle(img, 30, 2.0f * k, 5.0f * k, rgb(1.0f, 0.4f, 0.05f, 0.5f), 137);
    return img;
}

eng::Image makeStageBannerImage(Biome biome, int size) {
    // Disc positions and diameters below are fractions of the side, with y counted down from the
    // top.
    float s = static_cast<float>(size);
    switch (biome) {
        case Biome::Grass: {
            eng::Image img = eng::makeLinearGradient(size, size, rgb(0.99f, 0.95f, 0.75f), rgb(0.45f, 0.75f, 0.98f));
            // Hills are discs centred below the picture, so only their caps show. This one tops
            // out at 1.05 - 0.45 = 0.6 of the height, and the next one is drawn in front of it.
            disc(img, 0.2f * s, 1.05f * s, 0.9f * s, rgb(0.36f, 0.72f, 0.3f));
            disc(img, 0.8f * s, 1.1f * s, 1.0f * s, rgb(0.3f, 0.64f, 0.26f));
            return img;
        }
        case Biome::Ice: {
            eng::Image img = eng::makeLinearGradient(size, size, rgb(0.9f, 0.97f, 1.0f), rgb(0.55f, 0.78f, 0.96f));
            disc(img, 0.25f * s, 1.1f * s, 1.0f * s, rgb(0.96f, 0.98f, 1.0f));
            disc(img, 0.85f * s, 1.15f * s, 0.9f * s, rgb(0.85f, 0.93f, 1.0f));
            for (int i = 0; i < 7; ++i) // icicles hanging from the top
                disc(img, (0.07f + 0.14f * static_cast<float>(i)) * s, 0.0f, 0.12f * s, rgb(0.75f, 0.9f, 1.0f, 0.95f));
            // Drawn last, so flakes also fall in front of the hills and icicles. The radii are in
            // pixels and do not follow the size.
            speckle(img, 90, 1.0f, 2.5f, rgb(1, 1, 1, 0.9f), 141); // snowflakes
            return img;
        }
        case Biome::Beach: {
            eng::Image img = eng::makeLinearGradient(size, size, rgb(0.2f, 0.72f, 0.85f), rgb(0.56f, 0.86f, 1.0f));
            disc(img, 0.78f * s, 0.22f * s, 0.22f * s, rgb(1.0f, 0.88f, 0.3f)); // the sun
            // The two dunes top out at 0.65 and 0.8 of the height, well below the sun, whose lower
            // edge is at 0.33.
            disc(img, 0.3f * s, 1.2f * s, 1.1f * s, rgb(0.98f, 0.88f, 0.58f));
            disc(img, 0.9f * s, 1.25f * s, 0.9f * s, rgb(0.95f, 0.82f, 0.52f));
            return img;
        }
        case Biome::Volcanic: {
            eng::Image img = eng::makeLinearGradient(size, size, rgb(0.95f, 0.42f, 0.1f), rgb(0.3f, 0.06f, 0.05f));
            disc(img, 0.3f * s, 1.2f * s, 1.1f * s, rgb(0.18f, 0.1f, 0.1f));
            disc(img, 0.85f * s, 1.25f * s, 0.9f * s, rgb(0.24f, 0.12f, 0.1f));
            // Scattered after the mountains so that sparks fly in front of them too.
            speckle(img, 70, 1.5f, 4.0f, rgb(1.0f, 0.7f, 0.2f, 0.85f), 151); // sparks
            return img;
        }
        case Biome::Alien: {
            eng::Image img = eng::makeLinearGradient(size, size, rgb(0.35f, 0.12f, 0.5f), rgb(0.06f, 0.03f, 0.16f));
            // Stars come before the discs, unlike the snow and sparks, so that the planets and the
            // ground hide those behind them.
            speckle(img, 160, 0.8f, 2.0f, rgb(1, 1, 1, 0.95f), 161); // stars
            disc(img, 0.72f * s, 0.28f * s, 0.3f * s, rgb(0.45f, 0.95f, 0.6f)); // a green planet
            disc(img, 0.25f * s, 0.18f * s, 0.1f * s, rgb(1.0f, 0.6f, 0.9f));
            // A single wide disc whose cap starts at 0.65 of the height makes the horizon.
            disc(img, 0.5f * s, 1.25f * s, 1.2f * s, rgb(0.2f, 0.5f, 0.55f));
            return img;
        }
    }
    // Not reached by the five biomes; it gives a stray value a blank white picture.
    return eng::Image(size, size, Color(1.0f));
}

void registerBiomeTextures() {
    eng::registerImageGenerator("biome_ground", [](const nlohmann::json& def) {
        std::string name = def.value("ground", std::string());
        std::optional<BiomeGround> g = biomeGroundNamed(name);
        if (!g) {
            eng::logError("biome_ground: unknown ground '" + name + "'");
            // A tiny magenta square makes a misspelt name easy to see in the scene, while loading
            // goes on.
            return eng::Image(4, 4, Color(1.0f, 0.0f, 1.0f, 1.0f));
        }
        // Keeps a description from asking for an empty or huge picture: 0 becomes 16 and 100000
        // becomes 2048.
        int size = std::clamp(def.value("size", kGroundSize), 16, 2048);
        return makeBiomeGroundImage(*g, size);
    });
    // The cave wall and the banner differ only in name, draw function and usual size, so one
    // helper registers both.
    auto byBiome = [](const char* generator, eng::Image (*make)(Biome, int), int usualSize) {
        // Captured by value because the generator outlives this call. The name is kept as a bare
        // pointer, so callers must pass a string literal or something that lives as long.
        eng::registerImageGenerator(generator, [generator, make, usualSize](const nlohmann::json& def) {
            std::string name = def.value("biome", std::string());
            std::optional<Biome> b = biomeNamed(name);
            if (!b) {
                eng::logError(std::string(generator) + ": unknown biome '" + name + "'");
                return eng::Image(4, 4, Color(1.0f, 0.0f, 1.0f, 1.0f));
            }
            return make(*b, std::clamp(def.value("size", usualSize), 16, 2048));
        });
    };
    // The sizes repeat the defaults in the header, since default arguments do not apply when a
    // function is called through a pointer. Change both together.
    byBiome("cave_wall", &makeCaveWallImage, 256);
    byBiome("stage_banner", &makeStageBannerImage, 512);
}

} // namespace game
