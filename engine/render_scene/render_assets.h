#pragma once
// Asset kinds of the rendering module, as named in scene data:
//   "texture"  -> eng::Texture   (a PNG under data/, or a picture made in code)
//   "sprite"   -> eng::Sprite    (a texture rectangle with a pivot and pixels per unit)
//   "material" -> eng::Material  (shader, texture, colour)
#include "engine/core/assets.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace eng {

template <>
struct AssetTraits<Texture> {
    static constexpr const char* kind = "texture";
};
template <>
struct AssetTraits<Sprite> {
    static constexpr const char* kind = "sprite";
};
template <>
struct AssetTraits<Material> {
    static constexpr const char* kind = "material";
};

} // namespace eng
