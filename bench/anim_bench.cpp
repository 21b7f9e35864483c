// Frame cost of many animators and tweens, as on a busy workshop screen.
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace {

// Builds a looping clip whose three tracks all end at 0.5 s. The scale comes back to 1 there and
// joins its start smoothly, while the rotation and the position jump back from their last key.
eng::AnimClip makePulseClip() {
    eng::AnimClip clip;
    clip.loop = true;
    eng::AnimTrack scale;
    scale.property = "scale";
    scale.keys = {{0.0f, {1, 1, 1}, {}}, {0.25f, {1.3f, 1.3f, 1.3f}, {}}, {0.5f, {1, 1, 1}, {}}};
    eng::AnimTrack spin;
    spin.property = "rotation";
    spin.keys = {{0.0f, {0, 0, 0}, {}}, {0.5f, {0, 0, 90}, {}}};
    eng::AnimTrack slide;
    // Must match the name of the child that BM_AnimatorFrame creates under each card.
    slide.path = "Icon";
    slide.property = "position";
    slide.keys = {{0.0f, {0, 0, 0}, {}}, {0.5f, {0, 1, 0}, {}}};
    clip.tracks = {scale, spin, slide};
    return clip;
}

// Times one scene frame with the given number of animators, each on a card with one child.
void BM_AnimatorFrame(benchmark::State& state) {
    eng::setLogToStderr(false);
    eng::Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        eng::SceneObject* o = scene.createObject("Card");
        scene.createObject("Icon", o);
        auto* a = o->addComponent<eng::Animator>();
        a->states = {{"Idle", "", 1.0f}, {"Pulse", "pulse", 1.0f}};
        a->transitions = {{"", "Pulse", {{"Moving", true}}, false, 1.0f}};
        a->clips = {{"pulse", makePulseClip()}};
        a->setBool("Moving", true);
    }
    // One frame runs before the timing starts, so work done only on the first frame is not
    // measured.
    scene.runFrame(0.016f);
    for (auto _ : state) scene.runFrame(0.016f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000);

void BM_FollowTweens(benchmark::State& state) {
    eng::Scene scene;
    const int count = static_cast<int>(state.range(0));
    eng::SceneObject* magnet = scene.createObject("Magnet");
    std::vector<eng::SceneObject*> ores;
    for (int i = 0; i < count; ++i) ores.push_back(scene.createObject("Ore"));
    for (auto _ : state) {
        // Putting the ores back and starting new tweens is setup, so the clock stands still for
        // it.
        state.PauseTiming();
        for (eng::SceneObject* ore : ores) {
            ore->setLocalPosition(eng::Vec3(0));
            eng::tweenFollow(*ore, *magnet, 1.0f);
        }
        state.ResumeTiming();
        // Ten steps of 0.1 s cover the 1.0 given to each tween, and the magnet moves before every
        // step so the target keeps changing.
        for (int f = 0; f < 10; ++f) {
            magnet->setLocalPosition(magnet->localPosition() + eng::Vec3(0, -0.1f, 0));
            scene.runFrame(0.1f);
        }
    }
    // Counts one ore in one frame as an item: 200 ores make 2000 items per iteration.
    state.SetItemsProcessed(state.iterations() * count * 10);
}
BENCHMARK(BM_FollowTweens)->Arg(200);

} // namespace
