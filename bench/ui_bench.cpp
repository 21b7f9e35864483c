// Per-frame costs of the UI: laying out and submitting a workshop-sized tree,
// and finding what is under the pointer.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/render_scene/draw_target.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_painter.h"

namespace {

// Cards in a grid, each a panel with an icon, a title and a price label.
void buildWorkshop(eng::Scene& scene, int cards) {
    eng::SceneObject* root = scene.createObject("Canvas");
    root->addComponent<eng::Canvas>()->setScreenSize({1080, 1920});
    for (int i = 0; i < cards; ++i) {
        eng::SceneObject* card = scene.createObject("Card", root);
        auto* layout = card->addComponent<eng::RectLayout>();
        // With both anchors and the pivot at zero, a card has no stretch, so its place comes from
        // `offset` and its extent from `size` alone.
        layout->anchorMin = layout->anchorMax = layout->pivot = eng::Vec2(0.0f);
        // The integer division picks the row and the remainder picks one of four columns. Card 5
        // lands in column 1, row 1, at offset (260, 300). Cards are 240 by 280, which leaves gaps
        // of 20, and the fourth column ends at 1020, inside the 1080 wide canvas.
        layout->offset = {static_cast<float>(i % 4) * 260.0f, static_cast<float>(i / 4) * 300.0f};
        layout->size = {240, 280};
        auto* panel = card->addComponent<eng::ImageView>();
        panel->cornerRadius = 24;
        panel->shadowColor = eng::Color(0, 0, 0, 0.3f);
        for (int part = 0; part < 3; ++part) {
            eng::SceneObject* child = scene.createObject("Part", card);
            auto* childLayout = child->addComponent<eng::RectLayout>();
            // The casts keep the division fractional; in integers, parts 0 and 1 would both start
            // at 0. Part 1 is anchored from 1/3 to 2/3 of the card's height.
            childLayout->anchorMin = {0.0f, static_cast<float>(part) / 3.0f};
            childLayout->anchorMax = {1.0f, static_cast<float>(part + 1) / 3.0f};
            childLayout->size = eng::Vec2(0.0f);
            if (part == 0)
                child->addComponent<eng::ImageView>();
            else
                child->addComponent<eng::Label>()->text = part == 1 ? "Drill" : "1500";
        }
    }
}

// Counts the rects, images and texts it receives and draws nothing, so the timing covers layout
// and submission without a renderer's cost. The count runs on across iterations.
struct NullTarget final : eng::DrawTarget {
    int items = 0;
    void drawMesh(const eng::Mesh&, const eng::Material&, const eng::Mat4&, int) override {}
    void drawSprite(const eng::SpriteDraw&) override {}
    void drawParticles(const eng::ParticleEmitter&, const eng::ParticleLook&) override {}
    void drawUiRect(const eng::UiRect&) override { ++items; }
    void drawUiImage(const eng::UiImage&) override { ++items; }
    void drawText(const eng::UiText&) override { ++items; }
    void pushUiClip(eng::Vec4) override {}
    void popUiClip() override {}
};

// The tree is built before the timed loop, so only the repeated submission is measured.
void BM_SubmitUi(benchmark::State& state) {
    eng::Scene scene;
    buildWorkshop(scene, static_cast<int>(state.range(0)));
    NullTarget target;
    for (auto _ : state) {
        eng::submitUi(scene, target, {1080, 1920});
        benchmark::DoNotOptimize(target.items);
    }
    // The factor 4 stands for the panel and its three parts: 8 cards count as 32 items per
    // iteration, whatever number of draw calls they cause.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_SubmitUi)->Arg(8)->Arg(64);

void BM_PickUnderPointer(benchmark::State& state) {
    eng::Scene scene;
    buildWorkshop(scene, static_cast<int>(state.range(0)));
    eng::UiEventSystem events;
    // Scene, event system and point stay the same throughout, so each iteration repeats one
    // identical query.
    for (auto _ : state) benchmark::DoNotOptimize(events.pick(scene, {500, 700}));
}
BENCHMARK(BM_PickUnderPointer)->Arg(8)->Arg(64);

} // namespace
