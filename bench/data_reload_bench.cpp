// F5 in the workshop: every data file read and checked again, then the scene
// reloaded with it, against a plain reload of the same scene (what every run's end
// costs). Their ratio is what the designer's loop adds to a reload.
#include <benchmark/benchmark.h>

#include "app/Bootstrap.h"
#include "app/DataReloadSystem.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render_scene/draw_target.h"
#include "engine/render_scene/render_system.h"
#include "game/save/Stores.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Workshop {
    eng::Scene scene;
    eng::RecordingTarget target;
    app::DataReloadSystem* reload = nullptr;

    explicit Workshop(const app::Content& content) {
        app::prepareScene(scene, content);
        reload = app::enableDataReload(scene, content, "", false);
        auto* render = scene.system<eng::RenderSystem>();
        render->setScreenSize(eng::Vec2(540, 960));
        render->setHeadlessTarget(&target);
    }
    ~Workshop() { scene.system<eng::RenderSystem>()->setHeadlessTarget(nullptr); }
    void frame() {
        target.clear();
        scene.input().beginFrame();
        scene.runFrame(kFrame);
    }
};

const app::Content* workshopContent() {
    static app::Content content;
    static bool loaded = [] {
        std::vector<eng::LoadError> errors;
        return app::loadContent(app::defaultDataRoot(), content, errors);
    }();
    return loaded ? &content : nullptr;
}

// arg 0: the scene reloaded alone; arg 1: the data read and checked first.
void BM_WorkshopReload(benchmark::State& state) {
    eng::setLogToStderr(false);
    const app::Content* content = workshopContent();
    if (!content) {
        state.SkipWithError("the game data did not load");
        return;
    }
    const bool readData = state.range(0) == 1;
    game::Stores::openInMemory();
    {
        Workshop game(*content);
        game.scene.loadNow(0);
        game.frame();
        for (auto _ : state) {
            if (readData) {
                if (!game.reload->reloadData(game.scene)) state.SkipWithError("the data has problems");
            } else {
                game.scene.requestLoad(0);
            }
            game.frame(); // the load at its end
            game.frame(); // and its start callbacks
        }
    }
    game::Stores::close();
    eng::setLogToStderr(true);
}
BENCHMARK(BM_WorkshopReload)
    ->ArgName("readData")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
