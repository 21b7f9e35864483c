/*
 * Turns F5 or a changed file into a data reload during the input phase. reloadData has DataReload
 * read and check the files; good data leads to a scene load request, whose builder call puts it in
 * use, and bad data to the problem list. The system and the scene builder share one DataReload,
 * which is how the prepared data gets from one to the other.
 */
#include "app/DataReloadSystem.h"

#include <chrono>

#include "app/DataProblemsPanel.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render_scene/render_system.h"

namespace app {

// Without `watch` the optional stays empty and only F5 reloads.
DataReloadSystem::DataReloadSystem(std::shared_ptr<DataReload> reload, bool watch) : reload_(std::move(reload)) {
    if (watch) watcher_.emplace(reload_->content().dataRoot);
}

void DataReloadSystem::processInput(eng::Scene& scene) {
    eng::InputState& input = scene.input();
    if (input.keyPressed(eng::Key::Escape) && dataProblemsPanel(scene)) {
        closeDataProblems(scene);
        input.consumePress(eng::Key::Escape); // this Esc was for the list, not for the game
    }
    // Time on the real clock: a paused game still notices a saved file.
    bool changed = watcher_ && watcher_->poll(scene.time().realSeconds);
    if (changed) eng::logDebug("A file under " + reload_->content().dataRoot + " changed; reading the data again");
    // The watcher was polled above even if F5 is down, so a key press and a saved file in one
    // frame cause a single reload.
    if (input.keyPressed(eng::Key::F5) || changed) reloadData(scene);
}

bool DataReloadSystem::reloadData(eng::Scene& scene) {
    const auto started = std::chrono::steady_clock::now();
    const bool good = reload_->prepare();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    eng::logDebug("Data read and checked in " + std::to_string(ms.count()) + " ms");
    if (!good) {
        auto* render = scene.system<eng::RenderSystem>();
        showDataProblems(scene, reload_->problems(), reload_->content().dataRoot,
                         render ? render->screenSize() : eng::Vec2(540.0f, 960.0f));
        return false;
    }
    closeDataProblems(scene);
    // A negative index means no listed scene is current; the first one is loaded then.
    scene.requestLoad(scene.currentBuildIndex() < 0 ? 0 : scene.currentBuildIndex());
    return true;
}

// Replaces the scene's earlier builder. `content` must already have the start scene at index 0:
// DataReload applies `startScene` only to lists it reads later.
DataReloadSystem* enableDataReload(eng::Scene& scene, const Content& content, const std::string& startScene,
                                   bool watch) {
    auto reload = std::make_shared<DataReload>(content, startScene);
    scene.setSceneBuilder([reload](eng::Scene& s, int index) { return reload->build(s, index); });
    return scene.addSystem<DataReloadSystem>(reload, watch);
}

} // namespace app
