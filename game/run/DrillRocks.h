#pragma once
// The machine's drill (or grinder). While the machine is driven and the drill
// touches a block, it cuts its circle out of every terrain piece it has entered,
// as often as the cooldown of the kind last touched allows (sand has its own,
// rock, silver and gold share one). Each cut pays by that kind, plays a drilling
// sound, and every sixth ready frame throws out a piece of debris of the kind.
// Fast drilling halves the intervals it resets to and changes its look.
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/render_scene/mesh_components.h"
#include "engine/render_scene/particle_effect.h"
#include "engine/render_scene/sprite_renderer.h"
#include "game/audio/AudioManager.h"
#include "game/money/MoneyScript.h"
#include "game/run/MachineMovement.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/IClip.h"

namespace game {

class DrillRocks : public eng::Component, public IClip {
public:
    static constexpr int kTerrainSlots = 4;
    // Pay per cut by the kind last touched.
    static constexpr std::int32_t kPaySand = 10, kPayRock = 20, kPaySilver = 30, kPayGold = 50;
    // Ready frames per debris piece.
    static constexpr std::int32_t kFramesPerDebris = 6;

    eng::Ref<MachineMovement> machineMov;
    std::vector<eng::Ref<DestructibleTerrain>> terrain; // always four slots; a destroyed terrain frees its slot
    float diameter = 1.2f;
    float radius = 1.2f;
    float secondsToDrillAgainSand = 0.0f;
    float secondsToDrillAgainRock = 0.0f;
    float secondsToDrillSaveSand = 0.0f;
    float secondsToDrillSaveRock = 0.0f;
    std::int32_t segmentCount = 10;
    eng::Vec2 currentTouchPoint{0.0f}; // terrain-local centre of the circle last built
    eng::Ref<eng::Collider2D> colliderDrill;
    bool canDrill = true;
    eng::Ref<eng::Animator> _drillAnimator; // flag "Girar": spinning
    std::vector<eng::Ref<eng::ParticleEffect>> particleDestruction; // 0 sand, 1 rock, silver and gold
    eng::Ref<eng::SceneObject> spawnPosition;
    eng::Ref<eng::SceneObject> drillPosition;
    bool touching = false;
    bool instantiateNow = false;
    std::int32_t spawnDetrito = 0;
    bool isSand = false, isRock = false, isSilver = false, isGold = false;
    std::int32_t isTouching = 0; // the terrain slot filled last; debris comes only from its cut
    eng::Ref<MoneyScript> money;
    eng::Ref<AudioManager> audioMan;
    Polygon vertices;
    std::vector<eng::TemplateRef> prefabBlock; // debris: 0 sand, 1 rock, 2 silver, 3 gold
    bool powerUp = false; // handed over to the fast-drilling owner
    std::vector<eng::AssetRef<eng::Material>> materialsToChange; // 0 normal, 1 fast drilling
    eng::Ref<eng::MeshRenderer> thisMeshRenderer;
    eng::Ref<eng::ParticleEffect> particleSuperDrill;
    // Drills drawn by a sprite show fast drilling as a tint instead of a material.
    eng::Ref<eng::SpriteRenderer> thisSpriteRenderer;
    eng::Color superDrillTint{1.0f, 0.55f, 0.2f, 1.0f};

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(const eng::Collision& other) override;
    void onCollisionBegin(const eng::Collision& other) override;
    void onCollisionContinue(const eng::Collision& other) override;
    void onCollisionEnd(const eng::Collision& other) override;

    void BuildVertices(eng::Vec2 center);

    ClipBounds GetBounds() const override;
    const Polygon& GetVertices() override { return vertices; }
    bool CheckBlockOverlapping(eng::Vec2 p, float size) const override;

    void isSuperDrill();
    void isNotSuperDrill();

private:
    // Sets the kind flags from a block's tag; false for any other tag.
    bool takeKind(const std::string& tag);
    bool anyRockKind() const { return isRock || isSilver || isGold; }
    bool ready() const;
    void cutEveryTerrain();
    void spawnDebris();
    void payAndSound();
    eng::Vec2 drillPoint() const;
    eng::Color normalTint_{1.0f}; // the sprite's own colour, kept while the fast-drilling tint shows
    bool superLook_ = false;
};

} // namespace game
