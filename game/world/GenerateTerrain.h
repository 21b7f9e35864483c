#pragma once
// The chain of terrain segments below the workshop. On start it lays the first
// two segments of the stored stage and tells the depth meter where that stage
// begins; every generation trigger the machine enters appends one segment 11
// metres below the last and drops the oldest, and near the depth where the next
// biome begins it places a barrier instead, which stops generation until the
// barrier is cleared. After the fifth biome the stages are drawn at random.
#include <cstdint>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"
#include "game/world/TerrainDepthSource.h"

namespace game {

class GenerateTerrain : public eng::Component {
public:
    static constexpr float kSegmentX = -4.5f;
    static constexpr float kSegmentZ = -1.0f;
    static constexpr float kSegmentStep = 11.0f;
    static constexpr float kFirstSegmentY = -10.0f;
    static constexpr float kTopBackgroundY = 1.0f;

    std::vector<eng::Ref<eng::SceneObject>> terrainGO; // segments and barriers, top to bottom
    std::vector<eng::Ref<eng::SceneObject>> prefabBack; // background pieces not yet removed, oldest first
    std::vector<eng::TemplateRef> terrainPrefab;
    std::vector<eng::TemplateRef> barrierPrefab;
    std::vector<eng::TemplateRef> terrainPrefabRandom;
    std::vector<eng::TemplateRef> barrierPrefabRandom;
    std::vector<eng::TemplateRef> backgroundPrefab;
    // D[k]: the depth at which stage k begins, D[5] where random mode begins. A
    // fresh run with the starting parts gets about 120 m down; the first barrier
    // (30 m before the next stage) lies more than twice as deep, and each stage
    // asks for a longer run than the last, so every biome takes a few runs and
    // upgrades to reach.
    std::vector<std::int32_t> depthChangeTerrain{0, 300, 700, 1200, 1800, 2500};
    std::int32_t numberToChangeRandom = 600; // metres of one random-mode stage
    bool gramado = false, gelo = false, praia = false, vulcanico = false, extraTerrestrial = false;
    bool canGenerateBarrier = false;
    bool cangenerate = false;
    bool generateNowRandom = false;
    std::int32_t numberMoment = 0;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

    void generateNewTerrain();
    void newTerrain();
    void generateNewTerrainFromBarrier();
    void tryToChangeTerrain();

    // The depth meter; absent reads as depth 0.
    TerrainDepthSource* depthScript() const;
    void setDepthScript(eng::Component* meter);

private:
    bool randomMode() const;
    std::int32_t storedStage() const; // "LevelStage", checked to lie in 0..4
    std::int32_t depthOf(std::int32_t stage) const; // D[stage], 0 past the end of the list
    float depthNow() const;
    const eng::Template* templateAt(const std::vector<eng::TemplateRef>& list, const char* listName,
                                    std::int32_t index) const;
    eng::SceneObject* spawnAt(const eng::Template* templ, float y);
    eng::SceneObject* spawnKeepingTemplatePosition(const eng::Template* templ);
    void spawnOpeningPair(const eng::Template* templ);
    float lastSegmentY() const;
    void trimOldest();
    void placeBarrier(const eng::Template* barrier);
    void placeBackgroundBelowBarrier(const eng::Template* background);
    std::int32_t drawRandomStage(std::int32_t current);
    // One biome's test of the normal mode: returns true when it placed the barrier.
    bool tryStageBarrier(bool flag, std::int32_t stage, std::int32_t begunIn);

    eng::Ref<eng::Component> depthScript_;
};

} // namespace game
