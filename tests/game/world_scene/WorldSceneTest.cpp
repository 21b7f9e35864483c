// The world as the game ships it: the real segment, barrier, background and
// pickup templates from data/, chained by the generator under a probe that
// falls like the machine through every generation trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/Bootstrap.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/render_scene/sprite_renderer.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/terrain/AwakeCircleClipper.h"
#include "game/world/GenerateDiamonds.h"
#include "game/world/GenerateTerrain.h"

using namespace game;
using eng::Vec2;
using eng::Vec3;

namespace {

// In stage order: the index here is the stored stage number. The names also complete template
// names such as "SegmentIce", so they must match the files in data/.
const char* const kBiomes[] = {"Grass", "Ice", "Beach", "Volcanic", "Alien"};

// Depth as the depth meter measures it: the stage's start plus 2.1 minus the height.
class ProbeDepth : public eng::Component, public TerrainDepthSource {
public:
    // Must be set before currentDepth() is called, which reads through it unchecked.
    eng::Ref<eng::SceneObject> machine;
    std::int32_t plusDepth = 0;
    void setPlusDepth(std::int32_t metres) override { plusDepth = metres; }
    float currentDepth() const override {
        // With no offset, a machine at height 1.95 gives d = -0.15 and a depth of 0.15 m; at -10
        // the depth is 12.1 m. Above 2.1 d turns positive and the depth is held at 0.
        float d = machine->position().y - static_cast<float>(plusDepth) - 2.1f;
        return d > 0.0f ? 0.0f : -d;
    }
};

// The game's whole content, as the game loads it: every component kind, asset
// and template, so pickups and tools carry whatever their modules give them.
void loadWorldContent() {
    // The initialiser of a static local runs once per process, so only the first World test loads
    // the content and reports its load errors; later tests reuse the templates.
    static bool loaded = [] {
        app::Content content;
        std::vector<eng::LoadError> errors;
        app::loadContent(DRILL_DATA_DIR, content, errors);
        // Only the world's own files are this test's business.
        std::set<std::string> mine = {"world.json", "PickupGem.json", "PickupGas.json", "PickupDrillFast.json"};
        for (const char* b : kBiomes)
            for (const char* piece : {"Segment", "Barrier", "Background"})
                mine.insert(std::string(piece) + b + ".json");
        // Compared by bare file name, since an error may carry a longer path.
        for (const eng::LoadError& e : errors)
            if (mine.count(std::filesystem::path(e.file).filename().string())) ADD_FAILURE() << e.text();
        return true;
    }();
    (void)loaded;
}

eng::TemplateRef shipped(const std::string& name) {
    eng::TemplateRef ref;
    ref.name = name;
    ref.templ = eng::TemplateLibrary::instance().find(name);
    // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function returning void.
    // On a miss the caller still gets the reference, with a null template in it.
    EXPECT_NE(ref.templ, nullptr) << name;
    return ref;
}

class World : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, because shipped() below looks the templates up in the library this fills.
        loadWorldContent();
        Stores::openInMemory();
        // A fixed seed makes the random choices the same on every run, so a failure can be
        // repeated.
        eng::rng().seed(4242);
        scene.addSystem<eng::PhysicsSystem>();
        machine = scene.createObject("Machine");
        machine->setTag("Player");
        machine->setPosition(Vec3(0.0f, 1.95f, 0.0f));
        body = machine->addComponent<eng::RigidBody2D>();
        // No gravity: frame() alone sets the speed, which keeps the fall at a steady 5 m/s.
        body->gravityScale = 0.0f;
        auto* probe = machine->addComponent<eng::CircleCollider2D>();
        probe->isTrigger = true; // falls through the ground, but meets every trigger
        probe->radius = 0.4f;
        probe->rebuild();
        meter = scene.createObject("Depth")->addComponent<ProbeDepth>();
        meter->machine = machine;
        eng::SceneObject* controller = scene.createObject("GameController");
        controller->setTag("GameController");
        gen = controller->addComponent<GenerateTerrain>();
        for (const char* b : kBiomes) {
            gen->terrainPrefab.push_back(shipped(std::string("Segment") + b));
            // The random lists get the same templates as the plain ones, so a biome's index leads
            // to the same piece whichever list is drawn from. All five lists must stay in the
            // order of kBiomes.
            gen->terrainPrefabRandom.push_back(shipped(std::string("Segment") + b));
            gen->barrierPrefab.push_back(shipped(std::string("Barrier") + b));
            gen->barrierPrefabRandom.push_back(shipped(std::string("Barrier") + b));
            gen->backgroundPrefab.push_back(shipped(std::string("Background") + b));
        }
        gen->setDepthScript(meter);
    }
    void TearDown() override { Stores::close(); }

    void frame() {
        // Set anew each frame so that nothing met on the way can slow the probe for long. One
        // frame moves it 5/60, about 0.083 m, so an 11 m segment takes 132 frames.
        body->setVelocity(Vec2(0.0f, -5.0f));
        scene.runFrame(1.0f / 60.0f);
    }
    // Matches by prefix: "Segment" finds the ground of every biome, "SegmentGrass" that of one.
    // Objects already marked for destruction are left out, as they can still be among the roots.
    std::vector<eng::SceneObject*> rootsNamed(std::string_view prefix) const {
        std::vector<eng::SceneObject*> out;
        for (eng::SceneObject* o : scene.roots())
            if (o->name().starts_with(prefix) && !o->isBeingDestroyed()) out.push_back(o);
        return out;
    }

    eng::Scene scene;
    eng::SceneObject* machine = nullptr;
    eng::RigidBody2D* body = nullptr;
    ProbeDepth* meter = nullptr;
    GenerateTerrain* gen = nullptr;
};

TEST_F(World, AFreshRunGeneratesDownToTheFirstBarrierAndStopsThere) {
    frame();
    ASSERT_EQ(rootsNamed("SegmentGrass").size(), 2u);
    // The ground's surface lies just under the machine's lowest slots in the workshop.
    auto* top = gen->terrainGO.front()->getComponentInChildren<DestructibleTerrain>();
    // The terrain's position is its bottom edge, so adding the height gives the surface, which
    // must lie at 0.
    EXPECT_FLOAT_EQ(top->object().position().y + top->height, 0.0f);
    size_t most = 0;
    int pickups = 0;
    std::set<const eng::SceneObject*> seen;
    float barrierDepth = -1.0f;
    const float firstBarrier = static_cast<float>(gen->depthChangeTerrain[1] - 30);
    // Falls 70 m past the point where the barrier becomes due, far enough to show that nothing
    // more is laid below it.
    const float past = firstBarrier + 70.0f;
    // For a past of 100 m this is 100 / 5 * 60 = 1200 frames, plus 120 to spare. The limit ends
    // the loop even if the probe gets stuck, and the assertion after the loop then fails.
    const int budget = static_cast<int>(past / 5.0f * 60.0f) + 120; // frames at 5 m/s, and a margin
    for (int i = 0; i < budget && meter->currentDepth() < past; ++i) {
        frame();
        size_t present = rootsNamed("Segment").size() + rootsNamed("Barrier").size();
        most = std::max(most, present);
        for (eng::SceneObject* s : rootsNamed("Segment"))
            if (seen.insert(s).second) {
                ASSERT_EQ(s->getComponentInChildren<DestructibleTerrain>()->blocks.size(), 18u * 22u);
            }
        // Pickups are children of the terrain object and not roots, so they are looked for under
        // each segment on every frame.
        for (eng::SceneObject* s : rootsNamed("Segment"))
            for (eng::SceneObject* c : s->getComponentInChildren<DestructibleTerrain>()->object().children())
                if (c->compareTag("Collectable") && seen.insert(c).second) ++pickups;
        // The -1 means no barrier yet; only the depth at its first appearance is kept.
        if (barrierDepth < 0.0f && !rootsNamed("BarrierGrass").empty()) barrierDepth = meter->currentDepth();
    }
    ASSERT_GE(meter->currentDepth(), past) << "the probe fell at 5 m/s";
    EXPECT_LE(most, 4u) << "never more than four pieces present";
    EXPECT_GT(seen.size(), 6u) << "segments were appended as the probe fell";
    EXPECT_GT(pickups, 0) << "pickups were placed in new segments";
    // The barrier came at the first trigger within 30 m of the ice biome.
    EXPECT_TRUE(gen->canGenerateBarrier);
    EXPECT_GE(barrierDepth, firstBarrier);
    // A barrier due at 100 m may appear anywhere from 100 m to just under 111 m, because the
    // generator acts only when a trigger is crossed.
    EXPECT_LT(barrierDepth, firstBarrier + 11.0f) << "segments, and so triggers, are 11 m apart";
    ASSERT_FALSE(gen->terrainGO.empty());
    eng::SceneObject* barrier = gen->terrainGO.back().get();
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->name(), "BarrierGrass");
    // Nothing below it but the ice biome's background piece, 22 m down.
    for (eng::SceneObject* s : rootsNamed("Segment")) EXPECT_GT(s->position().y, barrier->position().y);
    ASSERT_EQ(rootsNamed("BackgroundIce").size(), 1u);
    EXPECT_FLOAT_EQ(rootsNamed("BackgroundIce")[0]->position().y, barrier->position().y - 22.0f);
    EXPECT_EQ(Stores::preferences().getInt(kLevelStageKey, -1), 0) << "the stage advances only when cleared";
}

TEST_F(World, ClearingTheBarrierContinuesInTheIceBiome) {
    const int budget = static_cast<int>(gen->depthChangeTerrain[1] / 5.0f * 60.0f) + 120;
    for (int i = 0; i < budget && !gen->canGenerateBarrier; ++i) frame();
    ASSERT_TRUE(gen->canGenerateBarrier);
    // Calls the generator directly in place of a player breaking through the barrier.
    gen->newTerrain();
    gen->generateNewTerrainFromBarrier();
    gen->generateNewTerrainFromBarrier();
    // Eight seconds at 5 m/s is 40 m, more than three segments, which gives the grass pieces time
    // to be removed.
    for (int i = 0; i < 60 * 8; ++i) frame();
    EXPECT_EQ(Stores::preferences().getInt(kLevelStageKey, -1), 1);
    EXPECT_FALSE(rootsNamed("SegmentIce").empty());
    EXPECT_TRUE(rootsNamed("SegmentGrass").empty()) << "the grass segments scrolled away";
}

TEST_F(World, EveryBiomeHasItsOwnGroundAndCaveWall) {
    // Kept across all the biomes, so a name met a second time makes insert() fail. They hold
    // copies of the names and stay valid after each segment is destroyed.
    std::set<std::string> groundSeen, wallSeen;
    for (const char* b : kBiomes) {
        SCOPED_TRACE(b);
        eng::SceneObject* s = scene.spawn(*shipped(std::string("Segment") + b), nullptr, Vec3(0.0f));
        ASSERT_NE(s, nullptr);
        // Lets the new segment's components start without running a whole frame.
        scene.runPendingStarts();
        auto* terrain = s->getComponentInChildren<DestructibleTerrain>();
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(terrain->object().tag(), "Terrain");
        for (const auto* list :
             {&terrain->SandMaterial, &terrain->RockMaterial, &terrain->SilverMaterial, &terrain->GoldMaterial}) {
            ASSERT_FALSE(list->empty());
            for (const auto& m : *list) {
                EXPECT_TRUE(m) << m.name;
                EXPECT_TRUE(groundSeen.insert(m.name).second) << m.name << " is shared with another biome";
            }
        }
        // No cut can leave a ring with a hole inside one block: every cutting
        // circle is wider than a block.
        auto* placer = s->getComponentInChildren<GenerateDiamonds>();
        ASSERT_NE(placer, nullptr);
        for (const eng::TemplateRef* pickup : {&placer->prefabDiamond, &placer->prefabGas, &placer->prefabDrillFast}) {
            ASSERT_TRUE(*pickup);
            // Placed well away from the segment at the origin, so the two do not overlap.
            eng::SceneObject* p = scene.spawn(**pickup, nullptr, Vec3(100.0f));
            ASSERT_NE(p, nullptr) << pickup->name;
            auto* pocket = p->getComponentInChildren<AwakeCircleClipper>();
            ASSERT_NE(pocket, nullptr) << pickup->name;
            EXPECT_GT(pocket->diameter, terrain->blockSize);
            EXPECT_EQ(p->tag(), "Collectable");
            scene.destroy(p);
        }
        EXPECT_FLOAT_EQ(terrain->width, 9.0f);
        EXPECT_FLOAT_EQ(terrain->height, 11.0f) << "segments are laid 11 m apart";
        eng::SceneObject* wall = terrain->object().findChild("Cave Wall");
        ASSERT_NE(wall, nullptr);
        auto* sprite = wall->getComponentInChildren<eng::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(wallSeen.insert(sprite->sprite.name).second);
        scene.destroy(s);
        // Carries out the destruction now, so this biome's objects are gone before the next
        // segment is spawned.
        scene.flushDestroyed();
    }
}

// A cut wholly inside one block would leave a ring with a hole, which the block
// mesh cannot show: every circle that cuts the shipped ground, whichever
// template carries it, is wider than the ground's blocks.
TEST(ShippedData, EveryCuttingCircleIsWiderThanTheBlocksItCuts) {
    // Starting values that the first real block and circle replace.
    float widestBlock = 0.0f, narrowestCircle = 1e9f;
    std::string narrowestWhere;
    // A std::function, because the lambda has to call itself for nested children. A missing
    // "components" or "children" key reads as an empty array, which ends the descent.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& file) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            std::string type = c.value("type", "");
            // Stays negative for a component that cuts nothing, which keeps it out of the minimum
            // below.
            float diameter = -1.0f;
            // This type stores a radius and the clippers a diameter, so it is doubled before
            // comparing: a radius of 1.2 counts as 2.4. The defaults stand in for a value the file
            // leaves out.
            if (type == "DrillRocks") diameter = 2.0f * c.value("radius", 1.2f);
            if (type == "AwakeCircleClipper" || type == "RuntimeCircleClipper") diameter = c.value("diameter", 1.2f);
            if (type == "DestructibleTerrain") widestBlock = std::max(widestBlock, c.value("blockSize", 1.0f));
            if (diameter >= 0.0f && diameter < narrowestCircle) narrowestCircle = diameter, narrowestWhere = file;
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child, file);
    };
    int segments = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DRILL_DATA_DIR) + "/templates")) {
        std::string name = entry.path().filename().string();
        std::ifstream in(entry.path());
        // With exceptions turned off, a malformed file gives a discarded value, so the assertion
        // below can name it.
        nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(data.is_discarded()) << name;
        if (name.starts_with("Segment")) {
            ++segments;
            walk(data, name);
        } else if (!name.starts_with("Sandbox")) {
            // Circles in pickups, tools and other templates count, but their blocks do not, so the
            // widest block is put back after the walk. Sandbox templates are parsed but add
            // neither.
            float before = widestBlock;
            walk(data, name);
            widestBlock = before; // only the run's ground counts
        }
    }
    EXPECT_EQ(segments, 5);
    // Shows that a block size was really read; a width still at 0 would pass the next check
    // without testing anything.
    EXPECT_GT(widestBlock, 0.0f);
    // Strictly less: blocks of 0.5 against a circle of 1.2 pass, while equal widths fail.
    EXPECT_LT(widestBlock, narrowestCircle) << "narrowest circle in " << narrowestWhere;
}

} // namespace
