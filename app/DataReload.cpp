#include "app/DataReload.h"

#include "engine/core/assets.h"
#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"

namespace app {

// The three things scene data is read through: the asset set, the template library
// and the resource folder (language files, ad definitions).
struct DataReload::Libraries {
    std::unique_ptr<eng::Assets> assets;
    std::unique_ptr<eng::TemplateLibrary> templates;
    std::string resourceRoot;

    // Puts these in use and hands back the ones that were.
    Libraries swapIn() {
        Libraries was;
        was.assets = eng::Assets::replaceInstance(std::move(assets));
        was.templates = eng::TemplateLibrary::replaceInstance(std::move(templates));
        was.resourceRoot = eng::Resources::root();
        eng::Resources::setRoot(resourceRoot);
        return was;
    }
};

struct DataReload::Prepared {
    Content content;
    SceneDocuments scenes;
    Libraries libraries;
};

DataReload::DataReload(Content content, std::string startScene)
    : content_(std::move(content)), startScene_(std::move(startScene)) {}

DataReload::~DataReload() = default;

bool DataReload::prepare() {
    problems_.clear();
    prepared_.reset();

    // Read into empty libraries; the running ones step aside meanwhile (everything
    // here runs between two frames on the main thread, so nothing else looks).
    Libraries empty;
    empty.resourceRoot = eng::Resources::root();
    Libraries running = empty.swapIn();

    Content next;
    SceneDocuments scenes;
    bool good = loadContent(content_.dataRoot, next, problems_, running.assets.get());
    // Scenes and texts are checked even after other problems, so one reload lists them all.
    good = checkContent(next, problems_, &scenes) && good;
    if (good && !startScene_.empty() && !startWith(next, startScene_)) {
        problems_.push_back(
            {content_.dataRoot + "/scenes.json", "scenes", "lists no scene named '" + startScene_ + "'"});
        good = false;
    }

    Libraries read = running.swapIn();
    if (!good) {
        for (const eng::LoadError& e : problems_) eng::logError(e.text());
        eng::logError("The data has " + std::to_string(problems_.size()) +
                      " problem(s); the game goes on with the data it had");
        return false; // `read` goes, the running data never left
    }
    prepared_ = std::make_unique<Prepared>(Prepared{std::move(next), std::move(scenes), std::move(read)});
    return true;
}

bool DataReload::build(eng::Scene& scene, int buildIndex) {
    if (prepared_) {
        // The old scene is gone by now: what it held may go at the next install.
        retired_ = std::make_unique<Libraries>(prepared_->libraries.swapIn());
        content_ = std::move(prepared_->content);
        scenes_ = std::move(prepared_->scenes);
        prepared_.reset();
        eng::logDebug("Data read again from " + content_.dataRoot);
    }
    if (buildIndex < 0 || buildIndex >= static_cast<int>(content_.scenes.size())) return false;
    const std::string& file = content_.scenes[static_cast<size_t>(buildIndex)];
    std::vector<eng::LoadError> errors;
    auto kept = scenes_.find(file);
    if (kept != scenes_.end()) return eng::SceneLoader::loadSceneData(scene, kept->second, file, errors);
    // The first load of this scene: read as start-up always did, and kept if it is good.
    nlohmann::json document;
    std::string error;
    if (!eng::readJsonFile(file, document, error)) {
        eng::logError(file + ": " + error);
        return false;
    }
    if (!eng::SceneLoader::loadSceneData(scene, document, file, errors)) return false;
    scenes_.emplace(file, std::move(document));
    return true;
}

} // namespace app
