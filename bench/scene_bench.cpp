// Costs of the scene's object bookkeeping: unloading a whole level of scene
// objects at a scene load, and a frame of that level standing still.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/physics_system.h"

namespace {

// A component kind that scene-wide lookups ask for, so the scene keeps an index of it.
class LevelPiece final : public eng::Component {};

constexpr int kRoots = 40;
constexpr int kGroupsPerRoot = 4;
constexpr int kBlocksPerGroup = 30; // 40 + 160 + 4,800 = 5,000 objects

// Build index 0 is a level shaped like the game's: roots holding groups holding
// blocks, every object with a component and every third block with a collider
// (a static body of its own). Build index 1 is an empty scene.
bool buildLevel(eng::Scene& scene, int buildIndex) {
    if (buildIndex != 0) return true;
    for (int r = 0; r < kRoots; ++r) {
        eng::SceneObject* root = scene.createObject("Segment" + std::to_string(r));
        root->setPosition(eng::Vec3(0.0f, -10.0f * static_cast<float>(r), 0.0f));
        root->addComponent<LevelPiece>();
        for (int g = 0; g < kGroupsPerRoot; ++g) {
            eng::SceneObject* group = scene.createObject("Row" + std::to_string(g), root);
            group->setLocalPosition(eng::Vec3(0.0f, -2.0f * static_cast<float>(g), 0.0f));
            group->addComponent<LevelPiece>();
            for (int b = 0; b < kBlocksPerGroup; ++b) {
                eng::SceneObject* block = scene.createObject("Block" + std::to_string(b), group);
                block->setLocalPosition(eng::Vec3(static_cast<float>(b), 0.0f, 0.0f));
                block->addComponent<LevelPiece>();
                if (b % 3 == 0) block->addComponent<eng::BoxCollider2D>();
            }
        }
    }
    return true;
}

void BM_SceneUnload(benchmark::State& state) {
    eng::setLogToStderr(false);
    eng::Scene scene;
    scene.addSystem<eng::PhysicsSystem>();
    scene.setSceneBuilder(buildLevel);
    size_t unloaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.loadNow(0);
        benchmark::DoNotOptimize(scene.findComponents<LevelPiece>().size()); // the kind is indexed
        scene.runFrame(1.0f / 60.0f);
        unloaded = scene.objectCount();
        state.ResumeTiming();
        scene.loadNow(1);
    }
    if (scene.objectCount() != 0) state.SkipWithError("the level was not unloaded");
    state.counters["objects"] = static_cast<double>(unloaded);
    eng::setLogToStderr(true);
}
BENCHMARK(BM_SceneUnload)->Unit(benchmark::kMillisecond);

// The end of a frame in which every fifth block of the level was destroyed
// (960 blocks spread over every row): the rest of the level stays.
void BM_SceneDestroyScattered(benchmark::State& state) {
    eng::setLogToStderr(false);
    eng::Scene scene;
    scene.addSystem<eng::PhysicsSystem>();
    scene.setSceneBuilder(buildLevel);
    size_t destroyed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.loadNow(0);
        benchmark::DoNotOptimize(scene.findComponents<LevelPiece>().size());
        scene.runFrame(1.0f / 60.0f);
        size_t before = scene.objectCount();
        for (eng::SceneObject* root : scene.roots())
            for (eng::SceneObject* row : root->children())
                for (size_t b = 0; b < row->children().size(); b += 5) scene.destroy(row->children()[b]);
        state.ResumeTiming();
        scene.flushDestroyed();
        destroyed = before - scene.objectCount();
    }
    state.counters["destroyed"] = static_cast<double>(destroyed);
    eng::setLogToStderr(true);
}
BENCHMARK(BM_SceneDestroyScattered)->Unit(benchmark::kMicrosecond);

// One frame with one physics step of the same level while nothing moves: what
// the scene and the physics system spend finding what is shown and what moved.
void BM_LevelFrameAtRest(benchmark::State& state) {
    eng::setLogToStderr(false);
    eng::Scene scene;
    auto* physics = scene.addSystem<eng::PhysicsSystem>();
    scene.setSceneBuilder(buildLevel);
    scene.loadNow(0);
    scene.runFrame(0.02f);
    for (auto _ : state) scene.runFrame(0.02f);
    state.counters["staticBodies"] = static_cast<double>(physics->world().bodyCount());
    eng::setLogToStderr(true);
}
BENCHMARK(BM_LevelFrameAtRest)->Unit(benchmark::kMicrosecond);

} // namespace
