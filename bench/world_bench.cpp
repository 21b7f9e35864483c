// Laying one terrain segment of the run as the generator does when the machine
// enters a trigger: a 9 x 11 piece built block by block (meshes and edge
// colliders in a live physics world), then torn down with its blocks. Block edge
// 0.5 is what the shipped segments use; edge 1 is the coarser grid for a ratio.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/physics_system.h"
#include "game/terrain/DestructibleTerrain.h"

namespace {

void BM_SegmentLay(benchmark::State& state) {
    eng::setLogToStderr(false);
    eng::rng().seed(5);
    const float blockSize = static_cast<float>(state.range(0)) / 10.0f;
    eng::Scene scene;
    scene.addSystem<eng::PhysicsSystem>();
    scene.runFrame(0.02f);
    for (auto _ : state) {
        eng::SceneObject* o = scene.createObject("Segment");
        o->setPosition(eng::Vec3(-4.5f, -21.0f, -1.0f));
        auto* terrain = o->addComponent<game::DestructibleTerrain>();
        terrain->blockSize = blockSize;
        terrain->resolutionX = static_cast<int>(9.0f / blockSize);
        terrain->resolutionY = static_cast<int>(11.0f / blockSize);
        scene.runPendingStarts();
        benchmark::DoNotOptimize(terrain->blocks.data());
        scene.destroy(o);
        scene.flushDestroyed();
    }
    state.counters["blocks"] =
        static_cast<double>(static_cast<int>(9.0f / blockSize) * static_cast<int>(11.0f / blockSize));
}
BENCHMARK(BM_SegmentLay)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
