#pragma once
// The biomes' pictures, made in code: ground for the blocks of each biome (the
// grass biome uses the plain ground pictures), the cave wall seen through the
// tunnels, and the banner that opens a stage. Ground and cave wall tile
// seamlessly, like the plain ground pictures.
#include <optional>
#include <string_view>

#include "engine/render/image.h"

namespace game {

enum class Biome { Grass, Ice, Beach, Volcanic, Alien };
enum class BiomeGround { Snow, Ice, BeachSand, Sandstone, Ash, Basalt, AlienSoil, AlienRock };

// "grass", "ice", "beach", "volcanic", "alien"; nothing for any other name.
std::optional<Biome> biomeNamed(std::string_view name);
// "snow", "ice", "beach_sand", "sandstone", "ash", "basalt", "alien_soil", "alien_rock".
std::optional<BiomeGround> biomeGroundNamed(std::string_view name);

eng::Image makeBiomeGroundImage(BiomeGround ground, int size = 512);
eng::Image makeCaveWallImage(Biome biome, int size = 256);
eng::Image makeStageBannerImage(Biome biome, int size = 512);

// Registers the generators "biome_ground" ({"ground": name}), "cave_wall" and
// "stage_banner" ({"biome": name}); the ground pictures of the usual size are
// drawn on threads of their own so the scene load finds them ready.
void registerBiomeTextures();

} // namespace game
