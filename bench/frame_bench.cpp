// One whole frame of the sandbox scene, headless: input and UI events, physics
// steps, every component's frame, timed sequences, and the walk that hands the
// world and the UI to a draw target (recorded instead of drawn).
#include <benchmark/benchmark.h>

#include "app/Bootstrap.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render_scene/render_system.h"
#include "game/save/Stores.h"

namespace {

void BM_SandboxFrame(benchmark::State& state) {
    eng::setLogToStderr(false);
    static app::Content content;
    static bool loaded = [] {
        std::vector<eng::LoadError> errors;
        return app::loadContent(app::defaultDataRoot(), content, errors);
    }();
    if (!loaded) {
        state.SkipWithError("the game data did not load");
        return;
    }
    game::Stores::openInMemory();
    eng::rng().seed(1);
    eng::Scene scene;
    app::prepareScene(scene, content);
    eng::RecordingTarget target;
    auto* render = scene.system<eng::RenderSystem>();
    render->setScreenSize(eng::Vec2(540, 960));
    render->setHeadlessTarget(&target);
    scene.loadNow(0);
    for (int i = 0; i < 120; ++i) scene.runFrame(1.0f / 60.0f); // settle: bodies at rest, fade gone
    for (auto _ : state) {
        target.clear();
        scene.input().beginFrame();
        scene.runFrame(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    render->setHeadlessTarget(nullptr);
    game::Stores::close();
    eng::setLogToStderr(true);
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond);

} // namespace
