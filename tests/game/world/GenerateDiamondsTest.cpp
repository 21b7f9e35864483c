/*
 * Drives the pickup placer on a small terrain segment and checks what it spawns, where, and in
 * which order it uses the shared random source. The fixture builds a segment that carries both
 * terrain and placer, with a disabled box as the spawn area. A test sets the two chances, calls
 * DiamondNow and reads the pickups back from the segment's children by name. Rounds that repeat
 * must clear the pickups in between, or the next count would include the old ones. The pocket test
 * also runs the pending starts, because the cut into the terrain happens there.
 */
#include "game/world/GenerateDiamonds.h"

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "engine/physics_scene/physics_system.h"
#include "game/terrain/AwakeCircleClipper.h"
#include "game/terrain/TerrainComponents.h"

using namespace game;
using eng::Vec2;
using eng::Vec3;

namespace {

eng::TemplateRef pickupTemplate(const std::string& name, bool withPocket) {
    // A function-local static runs its initialiser once per process, so the components are
    // registered a single time however many templates are asked for.
    static bool registered = [] {
        registerTerrainComponents(eng::ComponentRegistry::instance());
        return true;
    }();
    (void)registered;
    auto& library = eng::TemplateLibrary::instance();
    // The library outlives a single test, so a name is added only once. A later call with the same
    // name gets the first template back, whatever it passes for withPocket.
    if (!library.find(name)) {
        nlohmann::json data{{"name", name}, {"tag", "Collectable"}};
        if (withPocket)
            data["children"] = nlohmann::json::array(
                {{{"name", "Pocket"}, {"components", {{{"type", "AwakeCircleClipper"}, {"diameter", 1.2}}}}}});
        library.add(name, data, "test");
    }
    eng::TemplateRef ref;
    ref.name = name;
    ref.templ = library.find(name);
    return ref;
}

// Shoelace formula over all rings. The result is signed, so a hole wound against its outline is
// subtracted. A counter-clockwise square of side 50000 sums to 5e9 and gives 2.5e9. Coordinates
// become double before they are multiplied, which keeps large products out of integer arithmetic.
double area(const PolygonSet& set) {
    double sum = 0.0;
    for (const Polygon& ring : set)
        for (size_t i = 0; i < ring.size(); ++i) {
            const IntPoint& a = ring[i];
            const IntPoint& b = ring[(i + 1) % ring.size()];
            sum += static_cast<double>(a.X) * static_cast<double>(b.Y) -
                static_cast<double>(b.X) * static_cast<double>(a.Y);
        }
    return sum * 0.5;
}

class Placer : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the statistical tests below give the same counts on each run.
        eng::rng().seed(2024);
        scene.addSystem<eng::PhysicsSystem>();
        segment = scene.createObject("Segment");
        segment->setPosition(Vec3(-4.5f, -21.0f, -1.0f));
        terrain = segment->addComponent<DestructibleTerrain>();
        terrain->blockSize = 0.5f;
        // 20 by 22 blocks of 0.5 cover 10 by 11 units, the same size as the spawn box. With that
        // size the tests expect x in 2.0..7.5 and y in 1.0..9.5.
        terrain->resolutionX = 20;
        terrain->resolutionY = 22;
        // The spawn area sits off the origin: only its size may count.
        eng::SceneObject* area = scene.createObject("Spawn Area", segment);
        area->setLocalPosition(Vec3(3.0f, 4.0f, 0.0f));
        box = area->addComponent<eng::BoxCollider2D>();
        box->size = Vec2(10.0f, 11.0f);
        box->offset = Vec2(1.0f, 1.0f);
        box->setEnabled(false);
        placer = segment->addComponent<GenerateDiamonds>();
        placer->prefabDiamond = pickupTemplate("TestGem", true);
        placer->prefabGas = pickupTemplate("TestGas", true);
        placer->prefabDrillFast = pickupTemplate("TestDrillFast", false);
        placer->terrain = terrain;
        placer->areaToSpawn = box;
        placer->parentOB = segment;
    }
    std::vector<eng::SceneObject*> pickups(const std::string& name) const {
        std::vector<eng::SceneObject*> out;
        // Objects already marked for destruction can still be listed as children until the scene
        // is flushed, so they are left out.
        for (eng::SceneObject* c : segment->children())
            if (c->name() == name && !c->isBeingDestroyed()) out.push_back(c);
        return out;
    }
    void clearPickups() {
        // Walks a copy of the child list, so that destroying objects cannot disturb the loop. The
        // Spawn Area child has no Collectable tag and stays.
        for (eng::SceneObject* c : std::vector<eng::SceneObject*>(segment->children()))
            if (c->compareTag("Collectable")) scene.destroy(c);
        scene.flushDestroyed();
    }

    eng::Scene scene;
    eng::SceneObject* segment = nullptr;
    DestructibleTerrain* terrain = nullptr;
    eng::BoxCollider2D* box = nullptr;
    GenerateDiamonds* placer = nullptr;
};

TEST_F(Placer, DrawsComeInTheirFixedOrder) {
    placer->percentageToSpawn = 40;
    placer->percentageToSpawnGas = 60;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // The same draws, made by hand from the same state of the source.
        eng::Random copy = eng::rng();
        // The copy advances on its own and leaves the shared source where DiamondNow will pick it
        // up. The order is gem chance, gem x and y, then power-up chance, x, y and kind. A failed
        // chance takes no position draws, so one draw too many or too few would shift everything
        // after it.
        int g = copy.range(0, 101);
        float gx = 0, gy = 0;
        if (g <= 40) gx = copy.range(2.0f, 7.5f), gy = copy.range(1.0f, 9.5f);
        int p = copy.range(0, 101);
        float px = 0, py = 0;
        // Stays -1 when no power-up is drawn, which skips the kind check below.
        int c = -1;
        if (p <= 60) px = copy.range(2.0f, 7.5f), py = copy.range(1.0f, 9.5f), c = copy.range(0, 2);

        placer->DiamondNow();
        auto gems = pickups("TestGem");
        ASSERT_EQ(gems.size(), g <= 40 ? 1u : 0u);
        if (!gems.empty()) {
            EXPECT_EQ(gems[0]->localPosition(), Vec3(gx, gy, 0.0f));
            EXPECT_EQ(gems[0]->localRotation(), eng::Quat(1, 0, 0, 0));
        }
        auto gas = pickups("TestGas"), fast = pickups("TestDrillFast");
        ASSERT_EQ(gas.size() + fast.size(), p <= 60 ? 1u : 0u);
        if (c >= 0) {
            auto& got = c == 1 ? fast : gas;
            ASSERT_EQ(got.size(), 1u) << "1 draws the fast drill, 0 the gas refill";
            EXPECT_EQ(got[0]->localPosition(), Vec3(px, py, 0.0f));
            EXPECT_EQ(placer->cubeSize, Vec2(px, py)) << "keeps the last drawn position";
        }
        clearPickups();
    }
}

// A chance of 100 covers every draw of 0..100, so both spawns are certain. Only the kind of
// power-up still varies: 200 fast drills are expected in 400 rounds, with a standard deviation of
// 10, and the limits lie four deviations away.
TEST_F(Placer, FullChancesAlwaysSpawnBothWithinTheAreaMargins) {
    placer->percentageToSpawn = 100;
    placer->percentageToSpawnGas = 100;
    int fast = 0;
    const int rounds = 400;
    for (int i = 0; i < rounds; ++i) {
        placer->DiamondNow();
        auto gems = pickups("TestGem");
        ASSERT_EQ(gems.size(), 1u);
        size_t powerUps = pickups("TestGas").size() + pickups("TestDrillFast").size();
        ASSERT_EQ(powerUps, 1u);
        fast += static_cast<int>(pickups("TestDrillFast").size());
        for (eng::SceneObject* c : segment->children()) {
            if (!c->compareTag("Collectable")) continue;
            Vec3 p = c->localPosition();
            EXPECT_GE(p.x, 2.0f);
            EXPECT_LE(p.x, 7.5f);
            EXPECT_GE(p.y, 1.0f);
            EXPECT_LE(p.y, 9.5f);
            EXPECT_EQ(c->parent(), segment);
        }
        clearPickups();
    }
    EXPECT_GT(fast, rounds * 4 / 10);
    EXPECT_LT(fast, rounds * 6 / 10);
}

// The comparison is "at most", so a chance of 0 still accepts the draw 0, one value out of 101.
// Over 10100 rounds that makes 100, and the limits of 60 and 140 leave about four standard
// deviations.
TEST_F(Placer, ZeroChancesStillSpawnAboutOnceInAHundredAndOne) {
    placer->percentageToSpawn = 0;
    placer->percentageToSpawnGas = 0;
    int gems = 0, powerUps = 0;
    const int rounds = 10100; // expect 100 of each
    for (int i = 0; i < rounds; ++i) {
        placer->DiamondNow();
        gems += static_cast<int>(pickups("TestGem").size());
        powerUps += static_cast<int>(pickups("TestGas").size() + pickups("TestDrillFast").size());
        // The Spawn Area is always one of the children, so a count above 1 means that something
        // spawned.
        if (segment->children().size() > 1) clearPickups();
    }
    EXPECT_GT(gems, 60);
    EXPECT_LT(gems, 140);
    EXPECT_GT(powerUps, 60);
    EXPECT_LT(powerUps, 140);
}

TEST_F(Placer, EachPocketIsCutIntoThisSegmentsTerrain) {
    scene.runPendingStarts(); // the terrain builds its grid
    placer->percentageToSpawn = 100;
    placer->percentageToSpawnGas = -1; // no draw of 0..100 is at most -1
    placer->DiamondNow();
    auto gems = pickups("TestGem");
    ASSERT_EQ(gems.size(), 1u);
    auto* pocket = gems[0]->getComponentInChildren<AwakeCircleClipper>();
    ASSERT_NE(pocket, nullptr);
    EXPECT_EQ(pocket->terrain.get(), terrain) << "handed over before the clip's start";
    // The second run starts the new pocket, which then cuts its circle out of the terrain.
    scene.runPendingStarts();
    // The block under the gem's centre has lost ground; a block far away has not.
    const double cell = 50000.0 * 50000.0;
    Vec3 local = gems[0]->localPosition();
    // Blocks are stored row by row: a gem at (3.3, 4.7) lies in column 6, row 9, index 9 * 20 + 6
    // = 186.
    int cx = static_cast<int>(local.x / terrain->blockSize), cy = static_cast<int>(local.y / terrain->blockSize);
    // The circle is 1.2 across and a block's diagonal about 0.71, so a gem near a block corner can
    // leave a sliver behind. The test therefore asks for less than half, not for nothing.
    EXPECT_LT(area(terrain->blocks[static_cast<size_t>(cy * terrain->resolutionX + cx)]->Polygons()), 0.5 * cell);
    // Gems lie at x 2.0 or more, so a pocket of radius 0.6 cannot reach block 0, which ends at
    // 0.5.
    EXPECT_DOUBLE_EQ(area(terrain->blocks[0]->Polygons()), cell);
}

// A missing gem template must not stop the power-up half of the call, and a null area must not be
// dereferenced.
TEST_F(Placer, MissingTemplatesAndAreaStillDrawButSpawnNothingMissing) {
    placer->prefabDiamond = {};
    placer->areaToSpawn = nullptr;
    placer->percentageToSpawn = 100;
    placer->percentageToSpawnGas = 100;
    placer->DiamondNow();
    EXPECT_TRUE(pickups("TestGem").empty());
    EXPECT_EQ(pickups("TestGas").size() + pickups("TestDrillFast").size(), 1u)
        << "a zero area gives the lower margins as position";
}

} // namespace
