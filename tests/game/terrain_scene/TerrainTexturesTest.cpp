#include "game/terrain/TerrainTextures.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace game;

namespace {

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

// The ground pictures are part of the game's look: a faster generator must draw
// exactly the same pixels. The hashes were taken from the first, plain version.
TEST(TerrainTexturesTest, EveryGroundPictureIsExactlyTheOneTheGameHasAlwaysShown) {
    struct Case {
        GroundLook look;
        int size;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {GroundLook::Sand, 512, 5112166268475894958ull},   {GroundLook::Rock, 512, 11744006458506313434ull},
        {GroundLook::Silver, 512, 6320300427466115504ull}, {GroundLook::Gold, 512, 15919203044670734759ull},
        {GroundLook::Sand, 100, 18293292423024904379ull},  {GroundLook::Gold, 37, 5813353397071287310ull},
    };
    for (const Case& c : cases) {
        eng::Image image = makeGroundImage(c.look, c.size);
        ASSERT_EQ(image.width(), c.size);
        EXPECT_EQ(fnv1a(image.bytes()), c.hash) << "look " << static_cast<int>(c.look) << " size " << c.size;
    }
}
