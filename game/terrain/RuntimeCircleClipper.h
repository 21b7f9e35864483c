#pragma once
// Cuts the terrain under the player's finger: a circle where a touch begins, and
// a capsule from the last cut to the finger each time it has moved far enough.
// It follows each press and move of the frame in turn, so short taps cut too.
#include "engine/core/input_state.h"
#include "engine/core/scene_object.h"
#include "engine/render_scene/camera_component.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/IClip.h"
#include "game/terrain/TouchLineOverlapCheck.h"

namespace game {

class RuntimeCircleClipper : public eng::Component, public IClip {
public:
    using TouchLineOverlapCheck = game::TouchLineOverlapCheck;

    eng::Ref<DestructibleTerrain> terrain;
    float diameter = 1.2f;
    float radius = 0.6f;
    std::int32_t segmentCount = 10;
    float touchMoveDistance = 0.1f;
    eng::Vec2 currentTouchPoint{0.0f};
    eng::Vec2 previousTouchPoint{0.0f};
    eng::TouchPhase touchPhase = eng::TouchPhase::Stationary;
    TouchLineOverlapCheck touchLine;
    Polygon vertices;
    eng::Ref<eng::CameraComponent> mainCamera;
    float cameraZPos = 0.0f;

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;
    void onDestroy() override;
    void onFrame() override { UpdateTouch(); }

    void UpdateTouch();
    // One press, move or release of touch 0.
    void Follow(const eng::Touch& touch);
    void BuildVertices(eng::Vec2 center);
    void BuildVertices(eng::Vec2 begin, eng::Vec2 end);

    ClipBounds GetBounds() const override;
    const Polygon& GetVertices() override { return vertices; }
    bool CheckBlockOverlapping(eng::Vec2 p, float size) const override;

    // Cuts made so far (the sandbox pays for them).
    long cuts() const { return cuts_; }

private:
    eng::Vec2 touchToTerrain(eng::Vec2 screen) const;
    long cuts_ = 0;
};

} // namespace game
