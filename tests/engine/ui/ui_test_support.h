#pragma once
// Shared pieces of the UI tests: a scene with a canvas and the event system,
// element builders, a pointer driven through Scene::runFrame, and a draw target
// that keeps what it was given.
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render_scene/draw_target.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_view.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_event_system.h"

namespace ui_test {

struct KeptDraws final : eng::DrawTarget {
    struct Item {
        enum class Kind { Rect, Image, Text } kind;
        eng::UiRect rect;
        eng::UiImage image;
        eng::UiText text;
    };
    std::vector<Item> items;
    void drawMesh(const eng::Mesh&, const eng::Material&, const eng::Mat4&, int) override {}
    void drawSprite(const eng::SpriteDraw&) override {}
    void drawParticles(const eng::ParticleEmitter&, const eng::ParticleLook&) override {}
    void drawUiRect(const eng::UiRect& r) override { items.push_back({Item::Kind::Rect, r, {}, {}}); }
    void drawUiImage(const eng::UiImage& i) override { items.push_back({Item::Kind::Image, {}, i, {}}); }
    void drawText(const eng::UiText& t) override { items.push_back({Item::Kind::Text, {}, {}, t}); }
    void pushUiClip(eng::Vec4) override {}
    void popUiClip() override {}
};

// A scene whose canvas spans a 540 x 960 screen (scale 0.5 of the 1080 x 1920 reference).
struct UiScene {
    eng::Scene scene;
    eng::UiEventSystem* events = nullptr;
    eng::SceneObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;

    UiScene() {
        events = scene.addSystem<eng::UiEventSystem>();
        events->setScreenSize({540.0f, 960.0f});
        canvasObject = scene.createObject("Canvas");
        canvas = canvasObject->addComponent<eng::Canvas>();
        canvas->setScreenSize({540.0f, 960.0f});
    }

    // An element pinned to the canvas's top-left corner: x, y, w, h in canvas units.
    eng::SceneObject* box(const std::string& name, eng::Vec4 xywh, eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = scene.createObject(name, parent ? parent : canvasObject);
        auto* layout = o->addComponent<eng::RectLayout>();
        layout->anchorMin = layout->anchorMax = layout->pivot = eng::Vec2(0.0f);
        layout->offset = {xywh.x, xywh.y};
        layout->size = {xywh.z, xywh.w};
        o->addComponent<eng::ImageView>();
        return o;
    }

    // Screen pixel of a canvas-unit point (the canvas scale is 0.5).
    static eng::Vec2 px(float x, float y) { return {x * 0.5f, y * 0.5f}; }

    void frame() { scene.runFrame(1.0f / 60.0f); }
    void press(eng::Vec2 pixel) {
        scene.input().beginFrame();
        scene.input().pointerDown(pixel);
        frame();
    }
    void moveTo(eng::Vec2 pixel) {
        scene.input().beginFrame();
        scene.input().pointerMove(pixel);
        frame();
    }
    void release(eng::Vec2 pixel) {
        scene.input().beginFrame();
        scene.input().pointerMove(pixel);
        scene.input().pointerUp(pixel);
        frame();
    }
    // Press at a, move in steps to b, release at b.
    void dragPath(eng::Vec2 a, eng::Vec2 b, int steps = 4) {
        press(a);
        for (int i = 1; i <= steps; ++i) moveTo(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
        release(b);
    }
    void tap(eng::Vec2 pixel) {
        press(pixel);
        release(pixel);
    }
};

} // namespace ui_test
