/*
 * Finds the data folder, fills the engine's shared registries from it and wires a scene's systems
 * together. defaultDataRoot gives the path that loadContent reads; the Content it fills then feeds
 * checkContent, startWith and prepareScene. Component kinds, assets and templates go into
 * process-wide instances, while Content carries just the root and the scene list. startWith has to
 * run before prepareScene, whose scene builder keeps its own copy of that list.
 */
#include "app/Bootstrap.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "app/sandbox/SandboxContent.h"
#include "engine/ads/ads_answer_system.h"
#include "engine/anim/anim_assets.h"
#include "engine/audio_scene/audio_assets.h"
#include "engine/audio_scene/audio_system.h"
#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/json_input.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_list.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/render/renderer.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/render_assets.h"
#include "engine/render_scene/render_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_painter.h"
#include "game/content/GameComponents.h"
#include "game/lang/LanguageFile.h"
#include "game/terrain/TerrainComponents.h"
#include "game/terrain/TerrainTextures.h"

namespace fs = std::filesystem;

namespace app {

// The relative path starts at the executable's folder, and lexically_normal folds ".." without
// touching the disk: "/opt/game/bin/run" with "../share/game" gives "/opt/game/share/game". An
// empty executable or relative path skips the installed folder, and buildTime comes back as given,
// whether or not it exists.
std::string findDataRoot(const fs::path& executable, const std::string& installedRelative,
                         const std::string& buildTime) {
    // An installed game carries its data beside it; a folder without the scene list is
    // someone else's (or a half-removed install) and is not taken.
    if (!executable.empty() && !installedRelative.empty()) {
        fs::path installed = (executable.parent_path() / installedRelative).lexically_normal();
        std::error_code ec;
        // With an error_code a missing or unreadable folder does not throw; it counts as having no
        // scene list.
        if (fs::is_regular_file(installed / "scenes.json", ec)) return installed.string();
    }
    return buildTime;
}

std::string defaultDataRoot() {
#ifdef DRILL_DATA_DIR
    const std::string buildTime = DRILL_DATA_DIR;
#else
    const std::string buildTime = "data";
#endif
#ifdef DRILL_INSTALLED_DATA_DIR
    const std::string installedRelative = DRILL_INSTALLED_DATA_DIR;
#else
    const std::string installedRelative;
#endif
    // The real file behind any symlink, so a link in another bin folder still finds the data.
    std::error_code ec;
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    // Where /proc/self/exe cannot be read, the empty path makes findDataRoot fall back to the
    // build-time folder.
    if (ec) executable.clear();
    return findDataRoot(executable, installedRelative, buildTime);
}

// Problems are appended and loading goes on after a bad file, so one run lists them together. The
// result looks at the whole list, so `errors` must come in empty for true to be possible.
bool loadContent(const std::string& dataRoot, Content& content, std::vector<eng::LoadError>& errors,
                 const eng::Assets* previous) {
    content.dataRoot = dataRoot;
    // Process-wide: checkContent finds the language files through this root, and
    // DataReload::prepare has to put the old one back after its trial read.
    eng::Resources::setRoot(dataRoot + "/resources");

    auto& registry = eng::ComponentRegistry::instance();
    eng::registerPhysicsComponents(registry);
    eng::registerRenderComponents(registry);
    eng::registerAudioComponents(registry);
    eng::registerAnimComponents(registry);
    eng::registerUiComponents(registry);
    game::registerGameComponents(registry);
    sandbox::registerSandboxComponents(registry);

    eng::registerRenderAssets(dataRoot);
    eng::registerAudioAssets(dataRoot);
    game::registerGameContent();
    sandbox::registerSandboxTextures();

    std::error_code ec;
    std::vector<fs::path> assetFiles;
    for (auto& entry : fs::directory_iterator(dataRoot + "/assets", ec))
        if (entry.path().extension() == ".json") assetFiles.push_back(entry.path());
    // Directory order is unspecified; sorting makes the load order, and the order of the reported
    // problems, repeatable.
    std::sort(assetFiles.begin(), assetFiles.end());
    for (auto& p : assetFiles) {
        std::string error;
        if (!eng::Assets::instance().addDefinitionFile(p.string(), error)) errors.push_back({p.string(), "/", error});
    }

    // Every picture the templates use is made in code; make them all at once on
    // every core before the templates are checked (which loads what they use).
    if (previous) eng::Assets::instance().adoptUnchanged(*previous, "texture");
    eng::Assets::instance().loadAllInParallel("texture");

    auto& templates = eng::TemplateLibrary::instance();
    templates.loadFolder(dataRoot + "/templates", errors);
    templates.validate(errors);

    eng::readSceneList(dataRoot, content.scenes, errors);
    return errors.empty();
}

bool checkContent(const Content& content, std::vector<eng::LoadError>& errors, SceneDocuments* read) {
    // DataReload::prepare passes a list that loadContent may already have added to, so the result
    // is judged by growth: 2 entries before and 2 after still means true.
    const size_t before = errors.size();
    for (const std::string& file : content.scenes) {
        nlohmann::json document;
        std::string error;
        if (!eng::readJsonFile(file, document, error)) {
            errors.push_back({file, "/", error});
            continue;
        }
        eng::SceneLoader::checkSceneData(document, file, errors);
        // Moved only after the check has used it. A scene with problems is stored too, while a
        // file that could not be read has no entry; DataReload::prepare drops the whole map if
        // anything was wrong.
        if (read) (*read)[file] = std::move(document);
    }

    const fs::path languages = fs::path(eng::Resources::root()) / "Languages";
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(languages, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            errors.push_back({file.string(), "/", "cannot be read"});
            continue;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A fresh set for each file: two languages may share a key, and only a repeat inside one
        // file counts.
        std::set<std::string> keys;
        // The first callback answers whether a key was already seen, the second records a new one;
        // the texts themselves are dropped.
        game::LanguageParseResult result = game::parseLanguageText(
            text, [&](const std::string& key) { return keys.count(key) != 0; },
            [&](std::string key, std::string) { keys.insert(std::move(key)); });
        if (!result.ok)
            errors.push_back({file.string(), result.duplicateKey,
                              "this key appears twice; the game would stop reading the file there"});
    }
    return errors.size() == before;
}

// Compares the stem exactly, case included: "scenes/workshop.json" answers to "workshop". If two
// folders hold files of the same name, the first in the list wins.
int sceneIndex(const Content& content, const std::string& name) {
    for (size_t i = 0; i < content.scenes.size(); ++i)
        if (fs::path(content.scenes[i]).stem() == name) return static_cast<int>(i);
    return -1;
}

bool startWith(Content& content, const std::string& name) {
    int index = sceneIndex(content, name);
    if (index < 0) return false;
    // With workshop, arena, sandbox, starting with "sandbox" gives sandbox, arena, workshop: arena
    // keeps index 1. A scene already at 0 swaps with itself. A second call works on the swapped
    // order, not on the file's.
    std::swap(content.scenes[0], content.scenes[static_cast<size_t>(index)]);
    return true;
}

namespace {
// Tells the UI the drawable size before it reads the frame's pointer input.
// Added before the UI system, so its input phase runs first.
class ScreenSizeSync final : public eng::SceneSystem {
public:
    // Both systems are looked up when a frame runs, not when this one is added, so RenderSystem
    // may join later. Both must be there by the first frame, as neither result is tested for null.
    void processInput(eng::Scene& scene) override {
        scene.system<eng::UiEventSystem>()->setScreenSize(scene.system<eng::RenderSystem>()->screenSize());
    }
};
} // namespace

// The order of the addSystem calls is part of the design, since input phases run in that order.
// The two callbacks hold plain pointers to systems of this scene, so they must not be called once
// those systems are gone.
void prepareScene(eng::Scene& scene, const Content& content) {
    scene.addSystem<eng::AdsAnswerSystem>(); // the advertising service answers at the start of a frame
    scene.addSystem<eng::AudioSystem>();
    scene.addSystem<ScreenSizeSync>();
    auto* ui = scene.addSystem<eng::UiEventSystem>();
    scene.addSystem<eng::FocusNavigator>();
    auto* physics = scene.addSystem<eng::PhysicsSystem>();
    auto* render = scene.addSystem<eng::RenderSystem>();
    // A press that no UI takes goes to the collider under it, on the plane of the ground.
    ui->setWorldPicker([&scene, physics, render](eng::Vec2 pixel) -> eng::SceneObject* {
        // Looked up for each press, because a scene load can replace the camera. Without one, the
        // press hits nothing.
        eng::CameraComponent* camera = eng::CameraComponent::findMain(scene);
        if (!camera) return nullptr;
        eng::Vec3 world = camera->screenToPlane(pixel, 0.0f, render->screenSize());
        return physics->pickAt(eng::Vec2(world));
    });
    render->setUiSubmitter([render](eng::Scene& s, eng::DrawTarget& target, const eng::Camera&, eng::Vec2 size) {
        eng::TextMeasurer* measurer = render->renderer() ? &render->renderer()->fonts() : nullptr;
        eng::submitUi(s, target, size, measurer);
    });
    // Copied into the builder, so it does not depend on how long the caller's Content lives; later
    // changes to that list are not seen.
    std::vector<std::string> scenes = content.scenes;
    scene.setSceneBuilder([scenes](eng::Scene& s, int index) {
        if (index < 0 || index >= static_cast<int>(scenes.size())) return false;
        std::vector<eng::LoadError> errors;
        return eng::SceneLoader::loadSceneFile(s, scenes[static_cast<size_t>(index)], errors);
    });
}

} // namespace app
