// Costs of the headless rendering pieces that run every frame or every cut.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_image.h"
#include "engine/render/render_queue.h"

namespace {

// A terrain-block-sized mesh: a fan front face plus wall quads.
void BM_MeshRebuildWithNormals(benchmark::State& state) {
    // n is the number of points round the rim, 32 or 256 here; everything built below scales with
    // it.
    const auto n = static_cast<std::uint32_t>(state.range(0));
    eng::Mesh mesh;
    mesh.markDynamic();
    for (auto _ : state) {
        std::vector<eng::Vec3> vertices;
        std::vector<std::uint32_t> indices;
        // Sized so that neither vector grows while it is filled: n front vertices plus 4 per wall
        // make 5n, and 3(n - 2) fan indices plus 6 per wall make 9n - 6. For n = 32 that is 160
        // vertices and 282 indices.
        vertices.reserve(n * 5);
        indices.reserve(n * 9);
        for (std::uint32_t i = 0; i < n; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(n);
            vertices.emplace_back(std::cos(a), std::sin(a), 0.0f);
        }
        // The fan shares vertex 0, so 32 rim points give 30 triangles. Writing i + 1 < n keeps the
        // unsigned bound from wrapping, as n - 1 would for n = 0.
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            indices.insert(indices.end(), {0, i + 1, i});
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            // p and q are copies because the insert below writes into the vector they come from.
            // The modulo joins the last wall to the first rim point.
            const eng::Vec3 p = vertices[i], q = vertices[(i + 1) % n];
            const auto v = static_cast<std::uint32_t>(vertices.size());
            // Each wall gets four vertices of its own, shared with neither its neighbours nor the
            // front face; v is the index of the first of them.
            vertices.insert(vertices.end(), {p, p + eng::Vec3(0, 0, 1), q, q + eng::Vec3(0, 0, 1)});
            indices.insert(indices.end(), {v, v + 2, v + 1, v + 2, v + 3, v + 1});
        }
        mesh.clear();
        // The vectors are given away here, so each pass allocates and fills new ones, and that is
        // part of the time measured.
        mesh.setVertices(std::move(vertices));
        mesh.setTriangles(std::move(indices));
        mesh.recalculateNormals();
        benchmark::DoNotOptimize(mesh.normals().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeshRebuildWithNormals)->Arg(32)->Arg(256);

void BM_ParticleUpdate(benchmark::State& state) {
    eng::ParticleEmitterSettings s;
    s.burstCount = static_cast<int>(state.range(0));
    s.maxParticles = s.burstCount;
    // At 1/60 per update a lifetime of 1e6 takes about 60 million updates to run out, which keeps
    // the load steady while timing.
    s.lifetime = {1e6f, 1e6f};
    s.speed = {1.0f, 3.0f};
    s.coneHalfAngleDegrees = 60.0f;
    s.gravity = eng::Vec3(0, -9.8f, 0);
    eng::ParticleEmitter emitter(s);
    emitter.play();
    for (auto _ : state) {
        emitter.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(emitter.particles().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleUpdate)->Arg(1000);

void BM_RenderQueueSort(benchmark::State& state) {
    const eng::Mesh mesh;
    std::vector<eng::TextureRef> textures;
    for (int i = 0; i < 8; ++i) {
        textures.push_back(eng::Texture::create(eng::Image(1, 1)));
    }
    for (auto _ : state) {
        // A new queue for each pass: sorting one that is already in order would measure different
        // work. Filling it is timed too.
        eng::RenderQueue queue;
        for (int i = 0; i < state.range(0); ++i) {
            eng::MeshItem item;
            item.mesh = &mesh;
            // 7 and 8 share no factor, so the index runs 0, 7, 6, 5 and on through all eight
            // textures, and neighbouring items never have the same one. With the three sort orders
            // the pattern repeats after 24 items.
            item.material.texture = textures[static_cast<std::size_t>(i * 7 % 8)];
            item.sortOrder = i % 3;
            queue.addMesh(std::move(item));
        }
        queue.sort();
        benchmark::DoNotOptimize(queue.opaque().data());
    }
}
BENCHMARK(BM_RenderQueueSort)->Arg(500);

void BM_NoiseTexture(benchmark::State& state) {
    for (auto _ : state) {
        auto image = eng::makeNoiseImage(128, 128, 8, eng::FbmSettings{}, eng::Color(0, 0, 0, 1), eng::Color(1));
        benchmark::DoNotOptimize(image.bytes().data());
    }
}
BENCHMARK(BM_NoiseTexture);

} // namespace
