#include "app/Bootstrap.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/sandbox/SandboxContent.h"
#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/render_scene/render_assets.h"
#include "engine/render_scene/render_system.h"
#include "game/terrain/TerrainComponents.h"
#include "game/terrain/TerrainTextures.h"

namespace fs = std::filesystem;

namespace app {

std::string defaultDataRoot() {
#ifdef DRILL_DATA_DIR
    return DRILL_DATA_DIR;
#else
    return "data";
#endif
}

bool loadContent(const std::string& dataRoot, Content& content, std::vector<eng::LoadError>& errors) {
    content.dataRoot = dataRoot;
    eng::Resources::setRoot(dataRoot + "/resources");

    auto& registry = eng::ComponentRegistry::instance();
    eng::registerPhysicsComponents(registry);
    eng::registerRenderComponents(registry);
    game::registerTerrainComponents(registry);
    sandbox::registerSandboxComponents(registry);

    eng::registerRenderAssets(dataRoot);
    game::registerTerrainTextures();
    sandbox::registerSandboxTextures();

    std::error_code ec;
    std::vector<fs::path> assetFiles;
    for (auto& entry : fs::directory_iterator(dataRoot + "/assets", ec))
        if (entry.path().extension() == ".json") assetFiles.push_back(entry.path());
    std::sort(assetFiles.begin(), assetFiles.end());
    for (auto& p : assetFiles) {
        std::string error;
        if (!eng::Assets::instance().addDefinitionFile(p.string(), error)) errors.push_back({p.string(), "/", error});
    }

    auto& templates = eng::TemplateLibrary::instance();
    templates.loadFolder(dataRoot + "/templates", errors);
    templates.validate(errors);

    std::ifstream in(dataRoot + "/scenes.json");
    auto list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.contains("scenes") || !list["scenes"].is_array()) {
        errors.push_back({dataRoot + "/scenes.json", "/", "must hold {\"scenes\": [\"file\", ...]}"});
    } else {
        for (auto& s : list["scenes"]) content.scenes.push_back(dataRoot + "/" + s.get<std::string>());
    }
    return errors.empty();
}

void prepareScene(eng::Scene& scene, const Content& content) {
    scene.addSystem<eng::PhysicsSystem>();
    scene.addSystem<eng::RenderSystem>();
    std::vector<std::string> scenes = content.scenes;
    scene.setSceneBuilder([scenes](eng::Scene& s, int index) {
        if (index < 0 || index >= static_cast<int>(scenes.size())) return false;
        std::vector<eng::LoadError> errors;
        return eng::SceneLoader::loadSceneFile(s, scenes[static_cast<size_t>(index)], errors);
    });
}

} // namespace app
