// Costs of the physics world on terrain-like scenes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

using eng::BodyId;
using eng::BodyType;
using eng::PhysicsWorld;
using eng::ShapeId;
using eng::Vec2;

// An arc of `segments` segments around a cell corner, like a drill cut's outline.
std::vector<Vec2> cutOutline(Vec2 centre, float radius, int segments, float phase) {
    std::vector<Vec2> points;
    for (int i = 0; i <= segments; ++i) {
        const float turn = phase + 0.5f * eng::kPi * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(centre + radius * Vec2{std::cos(turn), std::sin(turn)});
    }
    return points;
}

void BM_EdgeReplace8Segments(benchmark::State& state) {
    PhysicsWorld world;
    const BodyId block = world.createBody({});
    // Two slightly different outlines in turn, so every call does real work.
    const std::vector<Vec2> outlines[2] = {cutOutline({0.0f, 0.0f}, 0.5f, 8, 0.0f),
                                           cutOutline({0.0f, 0.0f}, 0.45f, 8, 0.05f)};
    const ShapeId edge = world.addEdge(block, outlines[0]);
    // A body resting against it, as the machine usually is when a cut lands.
    const BodyId machine = world.createBody({.type = BodyType::Dynamic, .position = {0.2f, 0.2f}});
    world.addCircle(machine, 0.2f);
    world.step(0.02f);
    int which = 0;
    for (auto _ : state) {
        which ^= 1;
        benchmark::DoNotOptimize(world.setEdgePoints(edge, outlines[which]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EdgeReplace8Segments);

void BM_PhysicsStep400Edges(benchmark::State& state) {
    PhysicsWorld world;
    const BodyId terrain = world.createBody({});
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column) {
            const Vec2 corner{static_cast<float>(column), -static_cast<float>(row)};
            world.addEdge(terrain, cutOutline(corner, 0.5f, 4, 0.0f));
        }
    const BodyId machine =
        world.createBody({.type = BodyType::Dynamic, .position = {10.0f, -10.0f}, .gravityScale = 0.0f});
    world.addBox(machine, {0.4f, 0.3f});
    world.setContactHandler([](const eng::ContactEvent& event) { benchmark::DoNotOptimize(&event); });
    int tick = 0;
    for (auto _ : state) {
        // Drives around in a circle through the grid's outlines.
        const float heading = 0.05f * static_cast<float>(tick++);
        world.setLinearVelocity(machine, 3.0f * Vec2{std::cos(heading), std::sin(heading)});
        world.step(0.02f);
    }
    benchmark::DoNotOptimize(world.position(machine));
}
BENCHMARK(BM_PhysicsStep400Edges);

} // namespace
