#include "app/DataReloadSystem.h"

#include "app/DataProblemsPanel.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace app {

DataReloadSystem::DataReloadSystem(std::shared_ptr<DataReload> reload, bool watch) : reload_(std::move(reload)) {
    if (watch) watcher_.emplace(reload_->content().dataRoot);
}

void DataReloadSystem::processInput(eng::Scene& scene) {
    const eng::InputState& input = scene.input();
    if (input.keyPressed(eng::Key::Escape) && dataProblemsPanel(scene)) closeDataProblems(scene);
    // Time on the real clock: a paused game still notices a saved file.
    bool changed = watcher_ && watcher_->poll(scene.time().realSeconds);
    if (changed) eng::logDebug("A file under " + reload_->content().dataRoot + " changed; reading the data again");
    if (input.keyPressed(eng::Key::F5) || changed) reloadData(scene);
}

bool DataReloadSystem::reloadData(eng::Scene& scene) {
    if (!reload_->prepare()) {
        showDataProblems(scene, reload_->problems(), reload_->content().dataRoot);
        return false;
    }
    closeDataProblems(scene);
    scene.requestLoad(scene.currentBuildIndex() < 0 ? 0 : scene.currentBuildIndex());
    return true;
}

DataReloadSystem* enableDataReload(eng::Scene& scene, const Content& content, const std::string& startScene,
                                   bool watch) {
    auto reload = std::make_shared<DataReload>(content, startScene);
    scene.setSceneBuilder([reload](eng::Scene& s, int index) { return reload->build(s, index); });
    return scene.addSystem<DataReloadSystem>(reload, watch);
}

} // namespace app
