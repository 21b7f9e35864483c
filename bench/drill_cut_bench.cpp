// The drill's real cut: a 10-point circle of radius 1.2 moving down through a
// 10 x 10 grid of block size 1 with a slight sideways sway, cutting every 0.05
// units of travel, through DestructibleTerrain::ExecuteClip with block meshes and
// edge colliders rebuilt in a live physics world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/physics_system.h"
#include "game/terrain/ClipOutlines.h"
#include "game/terrain/DestructibleTerrain.h"

namespace {

class DrillCircle : public game::IClip {
public:
    eng::Vec2 center{5.0f, 10.5f};
    float radius = 1.2f;
    mutable long cellsAccepted = 0; // counted by the const overlap test
    game::ClipBounds GetBounds() const override { return game::CircleBounds(center, radius); }
    const game::Polygon& GetVertices() override {
        game::BuildCircleOutline(center, radius, 10, outline_);
        return outline_;
    }
    bool CheckBlockOverlapping(eng::Vec2 p, float size) const override {
        bool hit = game::CircleOverlapsCell(center, radius, p, size);
        if (hit) ++cellsAccepted;
        return hit;
    }

private:
    game::Polygon outline_;
};

struct World {
    eng::Scene scene;
    game::DestructibleTerrain* terrain = nullptr;
    World() {
        eng::rng().seed(3);
        scene.addSystem<eng::PhysicsSystem>();
        eng::SceneObject* o = scene.createObject("Terrain");
        terrain = o->addComponent<game::DestructibleTerrain>();
        terrain->blockSize = 1.0f;
        terrain->simplifyEpsilonPercent = 2.0f;
        scene.runFrame(0.02f);
    }
    double meanVertices() const {
        size_t points = 0, blocks = 0;
        for (auto& b : terrain->blocks) {
            for (auto& ring : b->Polygons()) points += ring.size();
            ++blocks;
        }
        return blocks ? static_cast<double>(points) / static_cast<double>(blocks) : 0.0;
    }
};

void BM_DrillCut(benchmark::State& state) {
    eng::setLogToStderr(false);
    auto world = std::make_unique<World>();
    DrillCircle drill;
    float depth = 0.0f;
    long cuts = 0, cellsAccepted = 0;
    double meanVertices = 0.0;
    for (auto _ : state) {
        drill.center = eng::Vec2(5.0f + 0.4f * std::sin(depth * 2.0f), 10.5f - depth);
        world->terrain->ExecuteClip(drill);
        ++cuts;
        depth += 0.05f;
        if (depth > 11.5f) { // through the whole grid: start again on fresh ground
            state.PauseTiming();
            meanVertices = world->meanVertices();
            cellsAccepted += drill.cellsAccepted;
            drill.cellsAccepted = 0;
            world = std::make_unique<World>();
            depth = 0.0f;
            state.ResumeTiming();
        }
    }
    cellsAccepted += drill.cellsAccepted;
    if (meanVertices == 0.0) meanVertices = world->meanVertices();
    state.counters["cells_per_cut"] = static_cast<double>(cellsAccepted) / static_cast<double>(cuts);
    state.counters["mean_vertices_per_block"] = meanVertices;
    eng::setLogToStderr(true);
}
BENCHMARK(BM_DrillCut)->Unit(benchmark::kMicrosecond);

} // namespace
