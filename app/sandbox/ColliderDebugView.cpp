/*
 * Hands the render system a callback that draws the physics system's outlines as thin lines in
 * screen space. onEnable installs the callback and onDisable takes it away; in between, the
 * visible flag alone decides whether it draws.
 */
#include "app/sandbox/ColliderDebugView.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/render_scene/render_system.h"

namespace sandbox {

namespace {

void drawSegment(eng::DrawTarget& target, eng::Vec2 a, eng::Vec2 b, eng::Color color) {
    eng::Vec2 d = b - a;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 0.5f) return;
    eng::UiRect line;
    // A flat bar is centred on the midpoint and then turned. From (10, 10) to (10, 50) it is 40
    // wide, sits at (-10, 28.5) and turns 90 degrees.
    eng::Vec2 mid = (a + b) * 0.5f;
    line.size = eng::Vec2(length, 3.0f);
    line.position = mid - line.size * 0.5f;
    line.fill = color;
    line.cornerRadius = 1.5f;
    line.rotationDegrees = std::atan2(d.y, d.x) * eng::kRadToDeg; // screen y is down: clockwise
    target.drawUiRect(line);
}

} // namespace

void ColliderDebugView::onEnable() {
    auto* render = scene().system<eng::RenderSystem>();
    auto* physics = scene().system<eng::PhysicsSystem>();
    if (!render || !physics) return;
    // The callback can be called after this component is gone, so it holds a Ref and tests it;
    // physics is a plain pointer and must outlive the callback.
    eng::Ref<ColliderDebugView> self(this);
    render->setOverlaySubmitter(
        [self, physics](eng::Scene&, eng::DrawTarget& target, const eng::Camera& camera, eng::Vec2) {
            if (!self || !self->visible) return;
            for (const eng::ShapeOutline& outline : physics->debugOutlines()) {
                // Being a trigger outranks the body type, so a dynamic trigger gets the trigger
                // colour.
                eng::Color color = outline.trigger               ? eng::Color(0.3f, 0.9f, 1.0f, 0.9f)
                    : outline.bodyType == eng::BodyType::Dynamic ? eng::Color(1.0f, 0.45f, 0.3f, 0.95f)
                                                                 : eng::Color(0.4f, 1.0f, 0.45f, 0.95f);
                size_t n = outline.points.size();
                // A closed outline of 4 points gives 4 segments, the last from point 3 back to
                // point 0; an open one gives 3. With no points the loop never runs, so the modulo
                // by n is not reached.
                for (size_t i = 0; i + 1 < n + (outline.closed ? 1 : 0); ++i) {
                    eng::Vec3 a = camera.worldToScreen(eng::Vec3(outline.points[i], 0.0f));
                    eng::Vec3 b = camera.worldToScreen(eng::Vec3(outline.points[(i + 1) % n], 0.0f));
                    drawSegment(target, eng::Vec2(a), eng::Vec2(b), color);
                }
            }
        });
}

void ColliderDebugView::onDisable() {
    if (auto* render = scene().system<eng::RenderSystem>()) render->setOverlaySubmitter({});
}

void ColliderDebugView::onFrame() {
    if (scene().input().keyPressed(eng::Key::C)) visible = !visible;
}

} // namespace sandbox
