#include "game/world/GenerateDiamonds.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/terrain/AwakeCircleClipper.h"

namespace game {

void GenerateDiamonds::describe(eng::FieldVisitor& v) {
    v("prefabDiamond", prefabDiamond);
    v("prefabGas", prefabGas);
    v("prefabDrillFast", prefabDrillFast);
    v("terrain", terrain);
    v("areaToSpawn", areaToSpawn);
    v("percentageToSpawn", percentageToSpawn);
    v("percentageToSpawnGas", percentageToSpawnGas);
    v("parentOB", parentOB);
}

eng::Vec2 GenerateDiamonds::drawPosition() {
    eng::Vec2 area = areaToSpawn ? areaToSpawn->size : eng::Vec2(0.0f);
    cubeSize = area;
    // Kept off the area's edges: 2 from the left, 2.5 from the right, 1 from the
    // bottom, 1.5 from the top. The draws come in this order, x first.
    float x = eng::rng().range(2.0f, cubeSize.x - 2.5f);
    float y = eng::rng().range(1.0f, cubeSize.y - 1.5f);
    cubeSize = eng::Vec2(x, y);
    return cubeSize;
}

eng::SceneObject* GenerateDiamonds::spawnPickup(const eng::TemplateRef& pickup, eng::Vec2 at) {
    if (!pickup) return nullptr;
    eng::SceneObject* parent = parentOB.get();
    eng::SceneObject* o = scene().spawn(*pickup, parent, eng::Vec3(0.0f));
    if (!o) return nullptr;
    o->setLocalPosition(eng::Vec3(at.x, at.y, 0.0f));
    o->setLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Before the clip's start, which cuts the pocket into whatever terrain it holds.
    if (auto* pocket = o->getComponentInChildren<AwakeCircleClipper>()) pocket->terrain = terrain;
    return o;
}

void GenerateDiamonds::DiamondNow() {
    // A chance of p spawns on draws 0..p of 0..100, so even 0 spawns once in 101.
    if (eng::rng().range(0, 101) <= percentageToSpawn) spawnPickup(prefabDiamond, drawPosition());
    if (eng::rng().range(0, 101) <= percentageToSpawnGas) {
        eng::Vec2 at = drawPosition();
        bool fast = eng::rng().range(0, 2) == 1;
        spawnPickup(fast ? prefabDrillFast : prefabGas, at);
    }
}

} // namespace game
