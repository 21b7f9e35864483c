#pragma once
// Cuts one circle out of a terrain once, when its object starts: a pickup
// clears its own pocket this way.
#include "engine/core/scene_object.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/IClip.h"

namespace game {

class AwakeCircleClipper : public eng::Component, public IClip {
public:
    eng::Ref<DestructibleTerrain> terrain;
    float diameter = 1.2f;
    float radius = 0.6f;
    std::int32_t segmentCount = 10;
    eng::Vec2 clipPosition{0.0f};

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    ClipBounds GetBounds() const override;
    const Polygon& GetVertices() override;
    bool CheckBlockOverlapping(eng::Vec2 p, float size) const override;

private:
    Polygon vertices_;
};

} // namespace game
