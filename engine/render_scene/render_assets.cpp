/*
 * Teaches the asset store to build textures, sprites and materials from JSON definitions, and
 * registers the render components. Sprites and materials fetch their textures by name through the
 * same store, so a failure there travels up with the texture's name added to the message. Loaders
 * report trouble by filling the error string and returning null. Image generators live in one
 * process-wide table, and a generator must be in it before a texture that uses it is loaded.
 */
#include "engine/render_scene/render_assets.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/color_text.h"
#include "engine/core/component_registry.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/mesh_components.h"
#include "engine/render_scene/particle_effect.h"
#include "engine/render_scene/sprite_renderer.h"

using nlohmann::json;

namespace eng {

namespace {

// Built on first use, so registration works even from another file's static initialisers.
std::map<std::string, ImageGenerator>& generators() {
    static std::map<std::string, ImageGenerator> all;
    return all;
}

// Accepts three or four numbers, or a hex string; [1, 0.5, 0] gets alpha 1. A list holding
// something other than numbers throws, which the registered loaders catch.
bool readColor(const json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
        return true;
    }
    return j.is_string() && parseHexColor(j.get<std::string>(), out);
}

// A "file" entry wins over a generator. Without either entry, the asset's own name is looked up as
// the generator. Unrecognised wrap or filter words keep the default settings.
std::shared_ptr<void> loadTexture(const std::string& dataRoot, const std::string& name, const json& def,
                                  std::string& error) {
    TextureSettings settings;
    if (def.value("wrap", "clamp") == "repeat") settings.wrap = TextureWrap::Repeat;
    if (def.value("filter", "linear") == "nearest") settings.filter = TextureFilter::Nearest;
    if (def.contains("file")) {
        std::string path = dataRoot + "/" + def["file"].get<std::string>();
        auto image = Image::loadPng(path);
        if (!image) {
            error = "cannot read " + path;
            return nullptr;
        }
        return Texture::create(std::move(*image), settings);
    }
    std::string generator = def.value("generator", name);
    auto it = generators().find(generator);
    if (it == generators().end()) {
        error = "no file and no picture generator named '" + generator + "'";
        return nullptr;
    }
    // The generator receives the whole definition, so it can read parameters of its own from it.
    return Texture::create(it->second(def), settings);
}

std::shared_ptr<void> loadSprite(const std::string& name, const json& def, std::string& error) {
    auto sprite = std::make_shared<Sprite>();
    // Without a "texture" entry the sprite uses the texture that shares its name.
    std::string textureName = def.value("texture", name);
    std::string textureError;
    // The store returns untyped pointers; the cast holds because the "texture" loader produces
    // Texture objects.
    sprite->texture = std::static_pointer_cast<Texture>(Assets::instance().get("texture", textureName, textureError));
    if (!sprite->texture) {
        error = "texture '" + textureName + "': " + textureError;
        return nullptr;
    }
    // A rect or pivot of the wrong shape is ignored and the default stays, whereas non-numeric
    // elements throw and fail the sprite.
    if (auto r = def.find("rect"); r != def.end() && r->is_array() && r->size() == 4)
        sprite->uvRect = Vec4((*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>());
    if (auto p = def.find("pivot"); p != def.end() && p->is_array() && p->size() == 2)
        sprite->pivot = Vec2((*p)[0].get<float>(), (*p)[1].get<float>());
    sprite->pixelsPerUnit = def.value("pixelsPerUnit", 100.0f);
    return sprite;
}

// A missing shader means "lit", but an unknown one fails the load rather than being replaced.
std::shared_ptr<void> loadMaterial(const json& def, std::string& error) {
    auto material = std::make_shared<Material>();
    std::string shader = def.value("shader", "lit");
    if (shader == "lit")
        material->shader = ShaderKind::Lit;
    else if (shader == "unlit")
        material->shader = ShaderKind::Unlit;
    else if (shader == "sprite")
        material->shader = ShaderKind::Sprite;
    else {
        error = "unknown shader '" + shader + "'";
        return nullptr;
    }
    if (def.contains("texture")) {
        std::string textureName = def["texture"].get<std::string>();
        std::string textureError;
        material->texture =
            std::static_pointer_cast<Texture>(Assets::instance().get("texture", textureName, textureError));
        if (!material->texture) {
            error = "texture '" + textureName + "': " + textureError;
            return nullptr;
        }
    }
    // Leaving the colour out keeps the material's default; a colour that is present but unreadable
    // fails the load.
    if (def.contains("color") && !readColor(def["color"], material->color)) {
        error = "'color' must be #rrggbb[aa] or a list of numbers";
        return nullptr;
    }
    if (auto s = def.find("textureScale"); s != def.end() && s->is_array() && s->size() == 2)
        material->textureScale = Vec2((*s)[0].get<float>(), (*s)[1].get<float>());
    material->transparent = def.value("transparent", false);
    return material;
}

} // namespace

// Registering a name again replaces the earlier generator, though textures already built from it
// do not change.
void registerImageGenerator(const std::string& name, ImageGenerator generator) {
    generators()[name] = std::move(generator);
}

void registerRenderAssets(const std::string& dataRoot) {
    Assets& assets = Assets::instance();
    // The data root is captured by value because the loader is kept and called after this function
    // has returned. The catch turns malformed definitions into an error message, so one bad entry
    // does not throw through the store.
    assets.registerKind("texture", [dataRoot](const std::string& name, const json& def, std::string& error) {
        try {
            return loadTexture(dataRoot, name, def, error);
        } catch (const json::exception& e) {
            error = e.what();
            return std::shared_ptr<void>();
        }
    });
    assets.registerKind("sprite", [](const std::string& name, const json& def, std::string& error) {
        try {
            return loadSprite(name, def, error);
        } catch (const json::exception& e) {
            error = e.what();
            return std::shared_ptr<void>();
        }
    });
    assets.registerKind("material", [](const std::string&, const json& def, std::string& error) {
        try {
            return loadMaterial(def, error);
        } catch (const std::exception& e) {
            error = e.what();
            return std::shared_ptr<void>();
        }
    });
}

// The registered names are not always the class names: CameraComponent goes in as "Camera".
void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<CameraComponent>("Camera");
    registry.add<MeshHolder>("MeshHolder");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<ParticleEffect>("ParticleEffect");
}

} // namespace eng
