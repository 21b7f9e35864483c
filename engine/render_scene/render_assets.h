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

#include <functional>
#include <string>

namespace eng {

// Pictures made in code, by name; a texture definition {"generator": "name"} uses one.
using ImageGenerator = std::function<Image(const nlohmann::json& definition)>;
void registerImageGenerator(const std::string& name, ImageGenerator generator);

// Registers the loaders of "texture", "sprite" and "material". Texture files are
// read relative to dataRoot:
//   texture:  {"file": "textures/x.png"} or {"generator": "sand", ...}, plus "wrap": "repeat"|"clamp",
//             "filter": "linear"|"nearest"
//   sprite:   {"texture": "name", "rect": [u0, v0, u1, v1], "pivot": [x, y], "pixelsPerUnit": 100}
//   material: {"shader": "lit"|"unlit"|"sprite", "texture": "name", "color": "#rrggbb",
//              "textureScale": [x, y], "transparent": false}
void registerRenderAssets(const std::string& dataRoot);

// Components: "Camera", "MeshHolder", "MeshRenderer", "SpriteRenderer", "ParticleEffect".
class ComponentRegistry;
void registerRenderComponents(ComponentRegistry& registry);

} // namespace eng
