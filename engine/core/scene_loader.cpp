// Scene files: reading one, building its objects, and bringing the scene to life only
// when it has no problem at all (otherwise every problem is logged and nothing starts).
#include "engine/core/scene_loader.h"

#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/core/object_builder.h"
#include "engine/core/scene.h"
#include "engine/core/scene_build_context.h"

using nlohmann::json;

namespace eng {
namespace {
// Loading is all or nothing: the objects are built dormant, and only when the error list has not
// grown are they activated; otherwise they are destroyed again. Callers may pass a list that
// already holds problems, so each step remembers the size at its start and logs or counts from
// there. The check functions share the same build but use a throwaway scene, log nothing and never
// activate.
void logAll(const std::vector<LoadError>& errors, size_t from) {
    for (size_t i = from; i < errors.size(); ++i) logError(errors[i].text());
}
} // namespace

std::vector<SceneObject*> SceneLoader::build(Scene& scene, const json& objects, SceneObject* parent,
                                             const std::string& file, std::vector<LoadError>& errors) {
    // While the guard lives, addComponent runs no onCreate or onEnable. It ends on return, before
    // loadSceneData calls activate.
    Scene::BuildGuard guard(scene);
    BuildContext ctx(scene, file, errors);
    return buildObjects(ctx, objects, parent);
}

bool SceneLoader::loadSceneData(Scene& scene, const json& document, const std::string& file,
                                std::vector<LoadError>& errors) {
    size_t before = errors.size();
    if (!document.is_object() || !document.contains("objects")) {
        errors.push_back({file, "/", "a scene file must be an object with an \"objects\" list"});
        logAll(errors, before);
        return false;
    }
    auto roots = build(scene, document["objects"], nullptr, file, errors);
    if (errors.size() > before) {
        logAll(errors, before);
        for (SceneObject* r : roots) scene.destroy(r);
        // destroy leaves the removal to the end of the frame; flushing here removes the half-built
        // objects before the caller gets false.
        scene.flushDestroyed();
        // With 2 problems on entry and 5 now, this reports 3.
        logError(file + ": " + std::to_string(errors.size() - before) + " problem(s); the scene was not started");
        return false;
    }
    scene.activate(roots);
    return true;
}

bool SceneLoader::loadSceneFile(Scene& scene, const std::string& path, std::vector<LoadError>& errors) {
    json document;
    std::string error;
    if (!readJsonFile(path, document, error)) {
        errors.push_back({path, "/", error});
        // Logs just the problem added above, not those the caller already had.
        logAll(errors, errors.size() - 1);
        return false;
    }
    return loadSceneData(scene, document, path, errors);
}

bool SceneLoader::checkSceneFile(const std::string& path, std::vector<LoadError>& errors) {
    json document;
    std::string error;
    if (!readJsonFile(path, document, error)) {
        errors.push_back({path, "/", error});
        return false;
    }
    return checkSceneData(document, path, errors);
}

bool SceneLoader::checkSceneData(const json& document, const std::string& file, std::vector<LoadError>& errors) {
    const size_t before = errors.size();
    if (!document.is_object() || !document.contains("objects")) {
        errors.push_back({file, "/", "a scene file must be an object with an \"objects\" list"});
        return false;
    }
    // Paths such as "/Root/Child" are looked up in this empty scene, so they find only objects of
    // the file itself.
    Scene scratch;
    for (SceneObject* root : build(scratch, document["objects"], nullptr, file, errors)) scratch.destroy(root);
    scratch.flushDestroyed();
    return errors.size() == before;
}

} // namespace eng
