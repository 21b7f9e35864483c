// The game scene starting in the stage a player has reached: the run's ground,
// the stage's banner behind the workshop and the depth offset, played through
// the real scene from a stored "LevelStage".
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/world/GenerateTerrain.h"
#include "tests/support/scene_driver.h"

using namespace game;

namespace {

// Null when the scene has no tagged controller or it carries no generator, so callers assert on
// the result before using it.
GenerateTerrain* generatorOf(drive::SceneDriver& d) {
    eng::SceneObject* controller = d.scene().findWithTag("GameController");
    return controller ? controller->getComponent<GenerateTerrain>() : nullptr;
}

drive::DriverOptions storedStage(int stage) {
    drive::DriverOptions o;
    // Captured by value: the driver calls this after storedStage() has returned, when the
    // parameter is gone.
    o.beforeLoad = [stage] { Stores::preferences().setInt(kLevelStageKey, stage); };
    return o;
}

TEST(StartStage, EachStoredStageStartsInItsBiomeAtItsDepth) {
    const char* const biomes[] = {"Grass", "Ice", "Beach", "Volcanic", "Alien"};
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE(biomes[stage]);
        // A new driver each time round, so every stage loads its own scene from its own stored
        // value.
        drive::SceneDriver game(storedStage(stage));
        ASSERT_TRUE(game.loaded());
        GenerateTerrain* gen = generatorOf(game);
        ASSERT_NE(gen, nullptr);
        ASSERT_EQ(gen->terrainGO.size(), 2u);
        for (const auto& segment : gen->terrainGO) EXPECT_EQ(segment->name(), std::string("Segment") + biomes[stage]);
        if (stage == 0) {
            EXPECT_TRUE(gen->prefabBack.empty()) << "the grass biome opens under the workshop's own sky";
        } else {
            ASSERT_EQ(gen->prefabBack.size(), 1u);
            EXPECT_EQ(gen->prefabBack[0]->name(), std::string("Background") + biomes[stage]);
        }
        ASSERT_NE(gen->depthScript(), nullptr) << "the depth meter is wired to the generator";
        float depth = gen->depthScript()->currentDepth();
        // The depth must fall in the first metre of the stage: for a stage beginning at 200 m,
        // 200.0 up to but not including 201.0 passes.
        EXPECT_GE(depth, static_cast<float>(gen->depthChangeTerrain[static_cast<size_t>(stage)]));
        EXPECT_LT(depth, static_cast<float>(gen->depthChangeTerrain[static_cast<size_t>(stage)]) + 1.0f)
            << "the machine stands on the stage's surface";
        EXPECT_EQ(game.storedInt(std::string(kChangeLevelBaseKey)), stage);
    }
}

TEST(StartStage, AnEditedStageBeyondTheBiomesStartsOnGrassWithOneErrorLog) {
    eng::LogCapture logs;
    // The five biomes use stages 0 to 4, so 9 has no ground of its own.
    drive::SceneDriver game(storedStage(9));
    ASSERT_TRUE(game.loaded());
    GenerateTerrain* gen = generatorOf(game);
    ASSERT_NE(gen, nullptr);
    ASSERT_EQ(gen->terrainGO.size(), 2u);
    EXPECT_EQ(gen->terrainGO[0]->name(), "SegmentGrass");
    int stageErrors = 0;
    // Counts only errors naming both the key and the bad value, so unrelated log lines cannot
    // change the result.
    for (const eng::LogLine& line : logs.lines())
        if (line.level == eng::LogLevel::Error && line.text.find("\"LevelStage\" 9") != std::string::npos)
            ++stageErrors;
    EXPECT_EQ(stageErrors, 1);
    // The bad stage is expected to be replaced in the store too. The fallback of -1 tells a
    // missing key from a stored 0.
    EXPECT_EQ(game.storedInt(std::string(kLevelStageKey), -1), 0);
}

} // namespace
