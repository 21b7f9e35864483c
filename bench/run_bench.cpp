// The game scene during a run, headless: one frame of the machine drilling
// down through the ground (physics steps, the drill's cuts, segment generation,
// the labels and gauge, the walk that hands the world and UI to a recorded draw
// target), and one reload of the whole game scene, as the end of every run does.
#include <benchmark/benchmark.h>

#include <functional>

#include "app/Bootstrap.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render_scene/render_system.h"
#include "engine/ui/slider.h"
#include "game/run/MachineMovement.h"
#include "game/run_flow/ClickPlayBTN.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"
#include "game/save/Stores.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const app::Content* gameContent() {
    static app::Content content;
    static bool loaded = [] {
        std::vector<eng::LoadError> errors;
        return app::loadContent(app::defaultDataRoot(), content, errors);
    }();
    return loaded ? &content : nullptr;
}

// The starting drill and propeller mounted, the tutorial done.
void storeMountedStart() {
    auto& p = game::Stores::preferences();
    for (auto [slot, tool] : {std::pair{0, 0}, std::pair{4, 3}}) {
        p.setInt(game::slotHasKey(slot), 1);
        p.setInt(game::toolOfSlotKey(slot), tool);
        p.setInt(game::superToolKey(slot), 0);
    }
    for (const char* part : {"Drill", "Propeler"}) {
        p.setInt(game::itemAmountKey(part), 0);
        p.setInt(game::itemAmountTotalKey(part), 1);
    }
    Volmar::SaveSystem::SaveData<int>(std::string(game::kTutorialPartsKey), 4);
}

eng::SceneObject* findNamed(eng::SceneObject* o, const std::string& name) {
    if (o->name() == name) return o;
    for (eng::SceneObject* c : o->children())
        if (eng::SceneObject* f = findNamed(c, name)) return f;
    return nullptr;
}

template <class T>
T* componentOn(eng::Scene& scene, const std::string& name) {
    for (eng::SceneObject* root : scene.roots())
        if (eng::SceneObject* f = findNamed(root, name)) return f->getComponent<T>();
    return nullptr;
}

struct HeadlessGame {
    eng::Scene scene;
    eng::RecordingTarget target;
    eng::RenderSystem* render = nullptr;

    explicit HeadlessGame(const app::Content& content) {
        app::prepareScene(scene, content);
        render = scene.system<eng::RenderSystem>();
        render->setScreenSize(eng::Vec2(540, 960));
        render->setHeadlessTarget(&target);
    }
    ~HeadlessGame() { render->setHeadlessTarget(nullptr); }
    void frame(eng::Vec2 stick = {0.0f, 0.0f}) {
        target.clear();
        scene.input().beginFrame();
        scene.input().stick = stick;
        scene.runFrame(kFrame);
    }
    // Loads the scene, presses Play and drives until the drill is into the ground.
    bool startDrilling() {
        if (!scene.loadNow(0)) return false;
        for (int i = 0; i < 40; ++i) frame();
        auto* play = componentOn<game::ClickPlayBTN>(scene, "Play Button");
        if (!play) return false;
        play->pressPlay();
        for (int i = 0; i < 180; ++i) frame({0.0f, -1.0f});
        return true;
    }
};

void BM_RunFrame(benchmark::State& state) {
    eng::setLogToStderr(false);
    const app::Content* content = gameContent();
    if (!content) {
        state.SkipWithError("the game data did not load");
        return;
    }
    game::Stores::openInMemory();
    storeMountedStart();
    eng::rng().seed(1);
    HeadlessGame game(*content);
    if (!game.startDrilling()) {
        state.SkipWithError("the run did not start");
        return;
    }
    auto* machine = componentOn<game::MachineMovement>(game.scene, "Machine");
    long frames = 0;
    for (auto _ : state) {
        // A full tank keeps the machine drilling; every ten seconds of game time
        // the run starts afresh so it stays in the first, rocky stretch.
        if (machine && machine->_fuelSlider) machine->_fuelSlider->setValue(machine->maxValueFuel);
        game.frame({0.0f, -1.0f});
        if (++frames % 600 == 0) {
            state.PauseTiming();
            game.startDrilling();
            machine = componentOn<game::MachineMovement>(game.scene, "Machine");
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(game.scene.objectCount());
    game::Stores::close();
    eng::setLogToStderr(true);
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GameSceneLoad(benchmark::State& state) {
    eng::setLogToStderr(false);
    const app::Content* content = gameContent();
    if (!content) {
        state.SkipWithError("the game data did not load");
        return;
    }
    game::Stores::openInMemory();
    storeMountedStart();
    eng::rng().seed(1);
    HeadlessGame game(*content);
    game.scene.loadNow(0);
    for (auto _ : state) {
        game.scene.loadNow(0);
        game.frame(); // the load's start callbacks: slots restore their parts, the ground is generated
    }
    state.counters["objects"] = static_cast<double>(game.scene.objectCount());
    game::Stores::close();
    eng::setLogToStderr(true);
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
