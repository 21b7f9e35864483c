#pragma once
// Places, once, a gem and one power-up pickup (gas refill or fast drill) at
// random spots of a terrain segment, each by its own chance. Every pickup
// carries a circle clip that opens its pocket in this segment's terrain.
#include <cstdint>

#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/colliders_2d.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/DiamondPlacer.h"

namespace game {

class GenerateDiamonds : public DiamondPlacer {
public:
    eng::TemplateRef prefabDiamond;
    eng::TemplateRef prefabGas;
    eng::TemplateRef prefabDrillFast;
    eng::Ref<DestructibleTerrain> terrain;
    eng::Ref<eng::BoxCollider2D> areaToSpawn;
    std::int32_t percentageToSpawn = 0;
    std::int32_t percentageToSpawnGas = 0;
    eng::Vec2 cubeSize{0.0f}; // the area's size, then the last drawn position
    eng::Ref<eng::SceneObject> parentOB;

    void describe(eng::FieldVisitor& v) override;
    void DiamondNow() override;

private:
    eng::Vec2 drawPosition();
    eng::SceneObject* spawnPickup(const eng::TemplateRef& pickup, eng::Vec2 at);
};

} // namespace game
