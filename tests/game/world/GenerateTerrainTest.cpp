/*
 * Runs the terrain generator without a game around it and checks the chain of segments, barriers
 * and background pieces it lays downwards. The fixture gives it named templates, in-memory stores
 * and a depth set by hand, so a chain can be read back as text such as "Seg0@-10". A typical test
 * stores a stage first, then calls start, which reads it, and then triggers at rising depths. Once
 * a barrier is placed generation stops until newTerrain advances the stage, and after the fifth
 * biome the generator goes over to random stages. The remaining tests cover damaged stored values,
 * short lists and the plain helper functions for stage choice and thresholds.
 */
#include "game/world/GenerateTerrain.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/world/StageRules.h"

using namespace game;
using eng::SceneObject;

namespace {

// The depth meter as the generator sees it: a depth the test sets by hand.
class FixedDepth : public eng::Component, public TerrainDepthSource {
public:
    float depth = 0.0f;
    // Starts at -1 so that a test can tell "set to 0" from "never set".
    std::int32_t plusDepth = -1;
    void setPlusDepth(std::int32_t metres) override { plusDepth = metres; }
    float currentDepth() const override { return depth; }
};

// Plain named templates, so a spawned object tells which list entry it came from.
const eng::TemplateRef& namedTemplate(const std::string& name) {
    // Handing out references is sound because std::map never moves its elements when others are
    // added. The template pointer is looked up again on each call.
    static std::map<std::string, eng::TemplateRef> refs;
    auto& library = eng::TemplateLibrary::instance();
    if (!library.find(name)) library.add(name, nlohmann::json{{"name", name}}, "test");
    eng::TemplateRef& ref = refs[name];
    ref.name = name;
    ref.templ = library.find(name);
    return ref;
}

std::vector<eng::TemplateRef> listOf(const std::string& prefix) {
    std::vector<eng::TemplateRef> list;
    // One entry per stage, with the stage number as both index and name ending, so "Seg3" in a
    // layout proves that index 3 was used.
    for (int k = 0; k < kStageCount; ++k) list.push_back(namedTemplate(prefix + std::to_string(k)));
    return list;
}

class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        // The generator reads and writes its stage through the stores, so they must be open before
        // anything starts. TearDown closes them again.
        Stores::openInMemory();
        eng::rng().seed(7);
        SceneObject* controller = scene.createObject("GameController");
        controller->setTag("GameController");
        gen = controller->addComponent<GenerateTerrain>();
        gen->terrainPrefab = listOf("Seg");
        gen->barrierPrefab = listOf("Barrier");
        gen->terrainPrefabRandom = listOf("RandSeg");
        gen->barrierPrefabRandom = listOf("RandBarrier");
        gen->backgroundPrefab = listOf("Back");
        // Entry s is the depth where stage s begins and entry s + 1 where the next one does. The
        // sixth entry, 500, ends the last biome and becomes the first random stage's place. Random
        // stages are 50 long.
        gen->depthChangeTerrain = {0, 100, 200, 300, 400, 500};
        gen->numberToChangeRandom = 50;
        meter = scene.createObject("Depth")->addComponent<FixedDepth>();
        gen->setDepthScript(meter);
    }
    void TearDown() override { Stores::close(); }

    // Tests that need a stored stage must write it before this call, since the generator picks it
    // up as it starts.
    void start() {
        scene.runPendingStarts();
        scene.flushDestroyed();
    }
    // Flushes afterwards so that entries the generator dropped are really gone from the scene when
    // a test looks.
    void trigger(float depth) {
        meter->depth = depth;
        gen->generateNewTerrain();
        scene.flushDestroyed();
    }
    // "Seg0@-10" for each live entry of the list, top to bottom.
    static std::string layout(const std::vector<eng::Ref<SceneObject>>& list) {
        std::string out;
        for (const auto& ref : list) {
            if (!out.empty()) out += " ";
            SceneObject* o = ref.get();
            // A list entry whose object has been destroyed shows up as text instead of crashing
            // the test, so a stale reference makes the comparison fail readably.
            if (!o) {
                out += "<gone>";
                continue;
            }
            out += o->name() + "@" + std::to_string(static_cast<int>(o->position().y));
        }
        return out;
    }
    // The default of -99 is a value no test stores, so a key that was never written cannot pass
    // for a real stage.
    int prefsInt(std::string_view key) { return Stores::preferences().getInt(key, -99); }

    eng::Scene scene;
    GenerateTerrain* gen = nullptr;
    FixedDepth* meter = nullptr;
};

TEST_F(Generator, FirstEverStartLaysTwoGrassSegmentsAndStoresStageZero) {
    start();
    // Segments are 11 apart, the first at -10. Stage 0 is the only one that starts without a
    // background piece.
    EXPECT_EQ(layout(gen->terrainGO), "Seg0@-10 Seg0@-21");
    EXPECT_TRUE(gen->prefabBack.empty());
    EXPECT_EQ(prefsInt(kLevelStageKey), 0);
    EXPECT_EQ(prefsInt(kChangeLevelBaseKey), 0);
    EXPECT_EQ(meter->plusDepth, 0);
    EXPECT_TRUE(gen->gramado);
    for (const auto& ref : gen->terrainGO) {
        EXPECT_FLOAT_EQ(ref->position().x, -4.5f);
        EXPECT_FLOAT_EQ(ref->position().z, -1.0f);
    }
}

TEST_F(Generator, AStoredStageStartsInItsBiomeUnderItsBackgroundPiece) {
    struct Case {
        int stage;
        const char* segment;
        bool GenerateTerrain::*flag;
    };
    for (Case c : {Case{1, "Seg1", &GenerateTerrain::gelo}, Case{2, "Seg2", &GenerateTerrain::praia},
                   Case{3, "Seg3", &GenerateTerrain::vulcanico}, Case{4, "Seg4", &GenerateTerrain::extraTerrestrial}}) {
        SCOPED_TRACE(c.stage);
        // Each case needs a fresh scene and generator because the start runs once per component.
        // The stores are shared, so the stage is overwritten before each start.
        eng::Scene local;
        auto* g = local.createObject("GameController")->addComponent<GenerateTerrain>();
        g->terrainPrefab = listOf("Seg");
        g->backgroundPrefab = listOf("Back");
        g->depthChangeTerrain = {0, 100, 200, 300, 400, 500};
        auto* m = local.createObject("Depth")->addComponent<FixedDepth>();
        g->setDepthScript(m);
        Stores::preferences().setInt(kLevelStageKey, c.stage);
        local.runPendingStarts();
        EXPECT_EQ(layout(g->terrainGO), std::string(c.segment) + "@-10 " + c.segment + "@-21");
        // The piece sits at y 1, 11 above the first segment.
        EXPECT_EQ(layout(g->prefabBack), "Back" + std::to_string(c.stage) + "@1");
        EXPECT_TRUE(g->*c.flag);
        EXPECT_FALSE(g->gramado);
        // The meter is set to the depth where the stage begins, for example 300 for stage 3.
        EXPECT_EQ(m->plusDepth, c.stage * 100);
        EXPECT_EQ(prefsInt(kChangeLevelBaseKey), c.stage);
    }
}

TEST_F(Generator, TheFirstTriggerRemovesTheBackgroundPieceAndAppendsBelowTheLastSegment) {
    Stores::preferences().setInt(kLevelStageKey, 2);
    start();
    trigger(5.0f);
    EXPECT_TRUE(gen->prefabBack.empty());
    EXPECT_EQ(scene.findByPath("/Back2"), nullptr) << "the background piece is destroyed";
    EXPECT_EQ(layout(gen->terrainGO), "Seg2@-10 Seg2@-21 Seg2@-32");
}

TEST_F(Generator, TriggersKeepThreeSegmentsByDestroyingTheOldest) {
    start();
    trigger(5.0f);
    // The chain may hold three segments. The first trigger fills it up from two; from the second
    // on, each appended segment costs the topmost one.
    trigger(15.0f);
    EXPECT_EQ(layout(gen->terrainGO), "Seg0@-21 Seg0@-32 Seg0@-43");
    trigger(25.0f);
    EXPECT_EQ(layout(gen->terrainGO), "Seg0@-32 Seg0@-43 Seg0@-54");
    EXPECT_EQ(scene.roots().size(), 2u + 3u) << "controller, depth meter and three segments";
}

TEST_F(Generator, ABarrierComesThirtyMetresBeforeTheNextStageAndStopsGeneration) {
    // Run began in stage 1 (ice), the next stage begins at 200.
    Stores::preferences().setInt(kLevelStageKey, 1);
    start();
    // One metre short of the threshold the trigger is an ordinary one and adds the third segment.
    trigger(169.0f);
    EXPECT_FALSE(gen->canGenerateBarrier);
    EXPECT_EQ(layout(gen->terrainGO), "Seg1@-10 Seg1@-21 Seg1@-32");
    // The stage ends at 200, so the barrier is due at 200 - 30 = 170. It takes the place of the
    // segment this trigger would have laid, and the oldest entry stays, which makes four.
    trigger(170.0f);
    EXPECT_TRUE(gen->canGenerateBarrier);
    EXPECT_EQ(layout(gen->terrainGO), "Seg1@-10 Seg1@-21 Seg1@-32 Barrier1@-43");
    // The next stage's background hangs 22 below the barrier: -43 - 22 = -65.
    EXPECT_EQ(layout(gen->prefabBack), "Back2@-65");
    trigger(180.0f);
    trigger(250.0f);
    EXPECT_EQ(layout(gen->terrainGO), "Seg1@-10 Seg1@-21 Seg1@-32 Barrier1@-43") << "nothing more until cleared";
}

TEST_F(Generator, BarrierThresholdsByStageAndWhereTheRunBegan) {
    // The depth just short of and at the threshold; entered-this-run stages wait
    // until 10 metres before the next one and then drop their oldest entry.
    struct Case {
        int stage, begunIn;
        float justShort, at;
        const char* barrier;
        const char* background;
        size_t entriesAfter;
    };
    // Stage 1 ends at 200. A run begun in it meets the barrier at 170, one that came from stage 0
    // at 190. Stage 0 uses 30 metres in both rows, whatever the stored base says.
    const Case cases[] = {
        {0, 0, 69.9f, 70.0f, "Barrier0", "Back1", 4},   {0, 3, 69.9f, 70.0f, "Barrier0", "Back1", 4},
        {1, 1, 169.9f, 170.0f, "Barrier1", "Back2", 4}, {1, 0, 189.9f, 190.0f, "Barrier1", "Back2", 3},
        {2, 2, 269.9f, 270.0f, "Barrier2", "Back3", 4}, {2, 1, 289.9f, 290.0f, "Barrier2", "Back3", 3},
        {3, 3, 369.9f, 370.0f, "Barrier3", "Back4", 4}, {3, 0, 389.9f, 390.0f, "Barrier3", "Back4", 3},
        {4, 4, 469.9f, 470.0f, "Barrier4", nullptr, 4}, {4, 2, 489.9f, 490.0f, "Barrier4", nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " begun in " + std::to_string(c.begunIn));
        // The generator is never started here, so the biome flags, the chain and both stored
        // stages are set by hand for each row.
        gen->gramado = c.stage == 0, gen->gelo = c.stage == 1, gen->praia = c.stage == 2;
        gen->vulcanico = c.stage == 3, gen->extraTerrestrial = c.stage == 4;
        gen->canGenerateBarrier = false;
        // The objects are destroyed through the list before it is cleared; afterwards nothing here
        // would still refer to them.
        for (auto& r : gen->terrainGO) scene.destroy(r.get());
        for (auto& r : gen->prefabBack) scene.destroy(r.get());
        scene.flushDestroyed();
        gen->terrainGO.clear();
        gen->prefabBack.clear();
        for (int i = 0; i < 3; ++i)
            gen->terrainGO.emplace_back(
                scene.spawn(*namedTemplate("Seg9").templ, nullptr, {-4.5f, -10.0f - 11.0f * i, -1}));
        Stores::preferences().setInt(kLevelStageKey, c.stage);
        Stores::preferences().setInt(kChangeLevelBaseKey, c.begunIn);

        // tryToChangeTerrain is called directly so that no ordinary segment joins the chain, and
        // the entry count shows the barrier's effect alone.
        meter->depth = c.justShort;
        gen->tryToChangeTerrain();
        EXPECT_FALSE(gen->canGenerateBarrier);
        ASSERT_EQ(gen->terrainGO.size(), 3u);

        meter->depth = c.at;
        gen->tryToChangeTerrain();
        scene.flushDestroyed();
        EXPECT_TRUE(gen->canGenerateBarrier);
        ASSERT_EQ(gen->terrainGO.size(), c.entriesAfter);
        SceneObject* barrier = gen->terrainGO.back().get();
        EXPECT_EQ(barrier->name(), c.barrier);
        EXPECT_FLOAT_EQ(barrier->position().y, -43.0f) << "11 below the last segment";
        ASSERT_EQ(gen->prefabBack.size(), 1u);
        EXPECT_FLOAT_EQ(gen->prefabBack[0]->position().y, -65.0f) << "22 below the barrier";
        if (c.background) {
            EXPECT_EQ(gen->prefabBack[0]->name(), c.background);
        }
    }
}

TEST_F(Generator, ClearingABarrierAdvancesTheStoredStageAndPlacesTheNewStageBelowItsBackground) {
    start(); // grass
    trigger(5.0f);
    trigger(70.0f); // barrier 0 below Seg0@-32
    ASSERT_EQ(layout(gen->terrainGO), "Seg0@-10 Seg0@-21 Seg0@-32 Barrier0@-43");
    // The clearing action's order.
    gen->newTerrain();
    gen->generateNewTerrainFromBarrier();
    gen->generateNewTerrainFromBarrier();
    scene.flushDestroyed();
    EXPECT_EQ(prefsInt(kLevelStageKey), 1);
    EXPECT_TRUE(gen->gelo);
    EXPECT_FALSE(gen->gramado);
    EXPECT_FALSE(gen->canGenerateBarrier);
    // The first new segment goes 11 below the background at -65, to -76, and the second follows at
    // -87. Each of the two calls also drops the oldest entry, so the chain stays at four.
    EXPECT_EQ(layout(gen->terrainGO), "Seg0@-32 Barrier0@-43 Seg1@-76 Seg1@-87");
    EXPECT_EQ(layout(gen->prefabBack), "Back1@-65");
    // Normal generation resumes: the background piece goes, the next segment follows the last.
    trigger(90.0f);
    EXPECT_TRUE(gen->prefabBack.empty());
    EXPECT_EQ(layout(gen->terrainGO), "Barrier0@-43 Seg1@-76 Seg1@-87 Seg1@-98");
}

TEST_F(Generator, StageAdvanceTable) {
    struct Case {
        bool GenerateTerrain::*from;
        bool GenerateTerrain::*to; // null: random mode begins
        int storedAfter;
    };
    // Stands for the stage drawn when the last barrier was placed. Only the final row reads it,
    // which is why that row stores 2.
    gen->numberMoment = 2;
    // The row for the last biome must stay last, because it switches the generator to random mode
    // and the checks after the loop build on that.
    const Case cases[] = {
        {&GenerateTerrain::gramado, &GenerateTerrain::gelo, 1},
        {&GenerateTerrain::gelo, &GenerateTerrain::praia, 2},
        {&GenerateTerrain::praia, &GenerateTerrain::vulcanico, 3},
        {&GenerateTerrain::vulcanico, &GenerateTerrain::extraTerrestrial, 4},
        {&GenerateTerrain::extraTerrestrial, nullptr, 2},
    };
    for (const Case& c : cases) {
        gen->gramado = gen->gelo = gen->praia = gen->vulcanico = gen->extraTerrestrial = false;
        gen->*c.from = true;
        gen->canGenerateBarrier = true;
        gen->newTerrain();
        EXPECT_EQ(prefsInt(kLevelStageKey), c.storedAfter);
        EXPECT_FALSE(gen->*c.from);
        if (c.to) {
            EXPECT_TRUE(gen->*c.to);
        }
        EXPECT_FALSE(gen->canGenerateBarrier);
    }
    EXPECT_TRUE(Stores::saveFile().load<bool>(kRandomTerrainsKey, false));
    // The first random stage begins where the last biome ends, at the sixth depth entry.
    EXPECT_EQ(Stores::saveFile().load<std::int32_t>(kNumberNewSavePlaceKey, 0), 500);
    // In random mode every clearing moves the next stage's start on by its length.
    gen->numberMoment = 3;
    gen->newTerrain();
    // 500 + 50 = 550, while the stored stage follows numberMoment, now 3.
    EXPECT_EQ(Stores::saveFile().load<std::int32_t>(kNumberNewSavePlaceKey, 0), 550);
    EXPECT_EQ(prefsInt(kLevelStageKey), 3);
}

TEST_F(Generator, RandomModeStartsAtTheStoredPlaceWithRandomSegments) {
    Stores::preferences().setInt(kLevelStageKey, 3);
    Stores::saveFile().save<bool>(kRandomTerrainsKey, true);
    Stores::saveFile().save<std::int32_t>(kNumberNewSavePlaceKey, 650);
    start();
    EXPECT_EQ(layout(gen->terrainGO), "RandSeg3@-10 RandSeg3@-21");
    EXPECT_EQ(layout(gen->prefabBack), "Back3@1");
    // In random mode the meter starts at the stored place, 650, and not at stage 3's table entry
    // of 300.
    EXPECT_EQ(meter->plusDepth, 650);
    EXPECT_EQ(prefsInt(kChangeLevelBaseKey), 3);
    // The stage comes from the stored number alone in this mode; none of the biome flags is
    // raised.
    EXPECT_FALSE(gen->gramado || gen->gelo || gen->praia || gen->vulcanico || gen->extraTerrestrial);
}

TEST_F(Generator, RandomModeBarrierComesAtTheStageEndAndTrimsTheOldest) {
    Stores::preferences().setInt(kLevelStageKey, 1);
    Stores::saveFile().save<bool>(kRandomTerrainsKey, true);
    Stores::saveFile().save<std::int32_t>(kNumberNewSavePlaceKey, 400);
    start();
    trigger(405.0f);
    EXPECT_EQ(layout(gen->terrainGO), "RandSeg1@-10 RandSeg1@-21 RandSeg1@-32");
    eng::LogCapture logs;
    // The stage runs from 400 to 450 and the barrier comes 30 before its end, at 420. Just short
    // of that, this trigger still appends -43 and drops -10.
    trigger(419.9f); // R = 50, N = 400: the barrier waits for 420
    EXPECT_FALSE(gen->canGenerateBarrier);
    trigger(420.0f);
    EXPECT_TRUE(gen->canGenerateBarrier);
    EXPECT_TRUE(logs.contains(eng::LogLevel::Debug, "-370"));
    // The segment trimmed, then the barrier trimmed the oldest again.
    EXPECT_EQ(layout(gen->terrainGO), "RandSeg1@-32 RandSeg1@-43 RandBarrier1@-54");
    ASSERT_EQ(gen->prefabBack.size(), 1u);
    // The barrier belongs to the stage that ends, the background to the stage drawn next, and that
    // must differ from the current one.
    EXPECT_EQ(gen->prefabBack[0]->name(), "Back" + std::to_string(gen->numberMoment));
    EXPECT_NE(gen->numberMoment, 1);
    gen->newTerrain();
    // The place moves on by one stage length, 400 + 50, and not to the depth where the barrier was
    // met.
    EXPECT_EQ(Stores::saveFile().load<std::int32_t>(kNumberNewSavePlaceKey, 0), 450);
    EXPECT_EQ(prefsInt(kLevelStageKey), gen->numberMoment);
}

TEST_F(Generator, ShorterRandomThresholdWhenGeneratingNow) {
    Stores::preferences().setInt(kLevelStageKey, 0);
    Stores::saveFile().save<bool>(kRandomTerrainsKey, true);
    Stores::saveFile().save<std::int32_t>(kNumberNewSavePlaceKey, 400);
    // With this flag the stage length is left out of the threshold: 400 - 30 = 370 instead of 420.
    gen->generateNowRandom = true;
    start();
    trigger(369.9f);
    EXPECT_FALSE(gen->canGenerateBarrier);
    trigger(370.0f);
    EXPECT_TRUE(gen->canGenerateBarrier);
}

TEST_F(Generator, AStoredStageOutsideTheBiomesLogsOnceAndStartsInTheFirst) {
    for (bool random : {false, true}) {
        // One value below the range, one just past it, and the largest int, where adding 1 for the
        // next stage would overflow.
        for (int stored : {-1, 5, 2147483647}) {
            SCOPED_TRACE(std::to_string(stored) + (random ? " random" : " normal"));
            eng::Scene local;
            auto* g = local.createObject("GameController")->addComponent<GenerateTerrain>();
            g->terrainPrefab = listOf("Seg");
            g->terrainPrefabRandom = listOf("RandSeg");
            g->backgroundPrefab = listOf("Back");
            g->depthChangeTerrain = {0, 100, 200, 300, 400, 500};
            Stores::preferences().setInt(kLevelStageKey, stored);
            Stores::saveFile().save<bool>(kRandomTerrainsKey, random);
            eng::LogCapture logs;
            local.runPendingStarts();
            // A further generation step after the start must not log again, which holds because
            // the start has put the stage right.
            g->generateNewTerrain();
            EXPECT_EQ(logs.count(eng::LogLevel::Error), 1);
            ASSERT_EQ(logs.lines().size(), 1u);
            EXPECT_NE(logs.lines()[0].text.find("\"LevelStage\" " + std::to_string(stored)), std::string::npos)
                << logs.lines()[0].text;
            const char* seg = random ? "RandSeg0" : "Seg0";
            EXPECT_EQ(layout(g->terrainGO), std::string(seg) + "@-10 " + seg + "@-21 " + seg + "@-32");
            // The repaired stage is written back too, so a later start would no longer meet the
            // bad number.
            EXPECT_EQ(prefsInt(kLevelStageKey), 0);
            EXPECT_EQ(prefsInt(kChangeLevelBaseKey), 0);
        }
    }
}

// Stage 3 lies past the end of each of these lists. A missing entry has to be logged and skipped,
// because indexing there would be undefined behaviour.
TEST_F(Generator, ShortTemplateListsAndDepthsAreLoggedNeverIndexed) {
    gen->terrainPrefab.resize(2);
    gen->barrierPrefab.clear();
    gen->backgroundPrefab.clear();
    gen->depthChangeTerrain = {0, 100};
    Stores::preferences().setInt(kLevelStageKey, 3);
    eng::LogCapture logs;
    start();
    EXPECT_TRUE(gen->terrainGO.empty()) << "no template for stage 3: nothing to lay";
    // The value is 0 and not the initial -1, so the meter was still set although stage 3 has no
    // depth entry.
    EXPECT_EQ(meter->plusDepth, 0);
    EXPECT_GE(logs.count(eng::LogLevel::Error), 3);
    trigger(100.0f); // and the chain stays empty rather than failing
    EXPECT_TRUE(gen->terrainGO.empty());
}

TEST_F(Generator, AfterTheLastBiomeTheNextStageIsDrawnFromAllButItself) {
    Stores::preferences().setInt(kLevelStageKey, 4);
    start();
    std::map<int, int> drawn;
    const int rounds = 2500;
    for (int i = 0; i < rounds; ++i) {
        gen->canGenerateBarrier = false;
        // A run begun in the last biome gets its barrier at 500 - 30 = 470, so each round places
        // one and draws one next stage.
        meter->depth = 470.0f;
        gen->tryToChangeTerrain();
        ASSERT_TRUE(gen->canGenerateBarrier);
        ++drawn[gen->numberMoment];
        ASSERT_EQ(gen->prefabBack.back()->name(), "Back" + std::to_string(gen->numberMoment));
        // Back to the two opening segments for the next round.
        while (gen->terrainGO.size() > 2) {
            scene.destroy(gen->terrainGO.back().get());
            gen->terrainGO.pop_back();
        }
        for (auto& r : gen->prefabBack) scene.destroy(r.get());
        gen->prefabBack.clear();
        scene.flushDestroyed();
    }
    // Over 2500 rounds stages 0 to 2 are expected 500 times each and stage 3 1000 times. The
    // margins are about six standard deviations, roughly 20 and 24.5.
    EXPECT_EQ(drawn.count(4), 0u);
    // Draws of 0..4 with 4 falling to 3: shares of 1/5, 1/5, 1/5 and 2/5.
    for (int stage = 0; stage < 3; ++stage) {
        EXPECT_GT(drawn[stage], rounds / 5 - 120) << stage;
        EXPECT_LT(drawn[stage], rounds / 5 + 120) << stage;
    }
    EXPECT_GT(drawn[3], 2 * rounds / 5 - 150);
    EXPECT_LT(drawn[3], 2 * rounds / 5 + 150);
}

// A draw that differs from the current stage is kept. A draw that repeats it goes one lower, 3 to
// 2, except that 0 goes up to 1 because there is no stage below it.
TEST(NextRandomStage, NeverRepeatsTheCurrentStage) {
    struct Case {
        int draw, current, next;
    };
    for (Case c : {Case{0, 0, 1}, Case{3, 3, 2}, Case{4, 4, 3}, Case{1, 1, 0}, Case{2, 0, 2}, Case{4, 1, 4}})
        EXPECT_EQ(nextRandomStage(c.draw, c.current), c.next) << c.draw << " from " << c.current;
}

// Runs through each possible draw once, so the result is exact: 0, 1, 2 and 3 keep their value,
// and 4 falls to 3 as well.
TEST(NextRandomStage, AfterTheLastBiomeStageThreeIsTwiceAsLikely) {
    std::map<int, int> counts;
    for (int draw = 0; draw < kStageCount; ++draw) ++counts[nextRandomStage(draw, 4)];
    EXPECT_EQ(counts, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 2}}));
}

TEST(DepthReaches, ComparesTheFloatDepthWithTheIntegerThreshold) {
    EXPECT_TRUE(depthReaches(70.0f, 70));
    EXPECT_FALSE(depthReaches(69.99f, 70));
    EXPECT_TRUE(depthReaches(0.0f, -30));
    // Thresholds made of stored numbers at their limits neither overflow nor wrap.
    EXPECT_FALSE(depthReaches(1e9f, std::int64_t{2147483647} + 100 - 30));
    // The sums are made in 64 bits. In 32 bits this one would wrap to a large positive threshold
    // that depth 0 could not reach.
    EXPECT_TRUE(depthReaches(0.0f, std::int64_t{-2147483647} - 1 - 30));
    // Values past the 32-bit range are held at its limit before they are stored; those inside it
    // pass unchanged.
    EXPECT_EQ(clampToStored(std::int64_t{2147483647} + 100), 2147483647);
    EXPECT_EQ(clampToStored(-5), -5);
}

TEST_F(Generator, AnEditedRandomStagePlaceAtTheIntegerLimitDoesNotWrap) {
    Stores::preferences().setInt(kLevelStageKey, 2);
    Stores::saveFile().save<bool>(kRandomTerrainsKey, true);
    Stores::saveFile().save<std::int32_t>(kNumberNewSavePlaceKey, 2147483647);
    start();
    // The threshold is 2147483647 + 50 - 30, far beyond a depth of one million. A wrapped sum
    // would be negative and bring the barrier at once.
    trigger(1e6f);
    EXPECT_FALSE(gen->canGenerateBarrier) << "the stage end lies far below";
    gen->newTerrain();
    // Adding the stage length leaves the place at the limit, so the stored number cannot turn
    // negative.
    EXPECT_EQ(Stores::saveFile().load<std::int32_t>(kNumberNewSavePlaceKey, 0), 2147483647);
}

} // namespace
