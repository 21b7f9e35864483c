/*
 * Replays the frame's events of touch 0 and cuts the terrain for each press or sufficiently long
 * move. Each cut stores the phase, the points and the outline first, then calls ExecuteClip, which
 * reads them back through the IClip methods. The previous point moves on only after the cut,
 * because the capsule's bounds still need it.
 */
#include "game/terrain/RuntimeCircleClipper.h"

#include "engine/core/scene.h"
#include "engine/render_scene/render_system.h"
#include "game/terrain/ClipOutlines.h"
#include "game/terrain/TouchUtility.h"

namespace game {

void RuntimeCircleClipper::describe(eng::FieldVisitor& v) {
    v("terrain", terrain);
    v("diameter", diameter);
    v("segmentCount", segmentCount, kFewestCircleSegments, kMostCircleSegments);
    v("touchMoveDistance", touchMoveDistance);
}

void RuntimeCircleClipper::onCreate() {
    mainCamera = eng::CameraComponent::findMain(scene());
    // Negated later as the distance to the z = 0 plane: a camera at z = -10 gives 10.
    cameraZPos = mainCamera ? mainCamera->object().position().z : 0.0f;
    // Derived here from the described diameter, replacing the field's default.
    radius = diameter * 0.5f;
    TouchUtility::Bind(*this);
}

void RuntimeCircleClipper::onDestroy() { TouchUtility::Unbind(*this); }

// Needs terrain to be set, which UpdateTouch checks. Without a main camera the screen coordinates
// are taken as world coordinates.
eng::Vec2 RuntimeCircleClipper::touchToTerrain(eng::Vec2 screen) const {
    eng::Vec2 viewport(540.0f, 960.0f);
    if (auto* render = scene().system<eng::RenderSystem>()) viewport = render->screenSize();
    eng::Vec3 world = mainCamera ? mainCamera->screenToWorld(screen, -cameraZPos, viewport) : eng::Vec3(screen, 0.0f);
    return eng::Vec2(world.x, world.y) - terrain->GetPositionOffset();
}

void RuntimeCircleClipper::UpdateTouch() {
    if (!terrain) return;
    // Every press and move of touch 0 this frame, in order: a finger that went
    // down and up within one frame still cuts its circle.
    bool touched = false;
    for (const eng::Touch& event : TouchUtility::TouchEvents()) {
        if (event.fingerId != 0) continue;
        touched = true;
        Follow(event);
    }
    // With no event for touch 0, only the phase is taken over; nothing is cut.
    if (!touched && TouchUtility::TouchCount() >= 1) touchPhase = TouchUtility::GetTouch(0).phase;
}

void RuntimeCircleClipper::Follow(const eng::Touch& touch) {
    touchPhase = touch.phase;
    if (touchPhase == eng::TouchPhase::Began) {
        currentTouchPoint = touchToTerrain(touch.position);
        BuildVertices(currentTouchPoint);
        terrain->ExecuteClip(*this);
        ++cuts_;
        previousTouchPoint = currentTouchPoint;
    } else if (touchPhase == eng::TouchPhase::Moved) {
        currentTouchPoint = touchToTerrain(touch.position);
        eng::Vec2 d = currentTouchPoint - previousTouchPoint;
        // Squared lengths avoid a root. A short move leaves previousTouchPoint alone, so slow
        // drags add up: with a threshold of 0.1, steps of 0.04 in one direction cut at the third,
        // 0.12 from the last cut.
        if (d.x * d.x + d.y * d.y <= touchMoveDistance * touchMoveDistance) return;
        BuildVertices(previousTouchPoint, currentTouchPoint);
        terrain->ExecuteClip(*this);
        ++cuts_;
        previousTouchPoint = currentTouchPoint;
    }
}

void RuntimeCircleClipper::BuildVertices(eng::Vec2 center) {
    BuildCircleOutline(center, radius, segmentCount, vertices);
}

void RuntimeCircleClipper::BuildVertices(eng::Vec2 begin, eng::Vec2 end) {
    // The line is kept because CheckBlockOverlapping tests cells against it while the phase is
    // Moved.
    touchLine = BuildCapsuleOutline(begin, end, radius, segmentCount, vertices);
}

// Chooses by phase, as CheckBlockOverlapping does, so both describe the shape last built; other
// phases give a zero box and touch no cell.
ClipBounds RuntimeCircleClipper::GetBounds() const {
    switch (touchPhase) {
        case eng::TouchPhase::Began:
            return CircleBounds(currentTouchPoint, radius);
        case eng::TouchPhase::Moved:
            return CapsuleBounds(previousTouchPoint, currentTouchPoint, radius);
        default:
            return ClipBounds{};
    }
}

bool RuntimeCircleClipper::CheckBlockOverlapping(eng::Vec2 p, float size) const {
    switch (touchPhase) {
        case eng::TouchPhase::Began:
            return CircleOverlapsCell(currentTouchPoint, radius, p, size);
        case eng::TouchPhase::Moved:
            return touchLine.Overlaps(p, radius, size);
        default:
            return false;
    }
}

} // namespace game
