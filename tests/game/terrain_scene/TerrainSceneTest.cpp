/*
 * Drives a destructible terrain inside a live scene with a physics world, from its build through
 * clips to the removal of colliders. The fixture creates only the terrain object; its 100 blocks
 * appear when the first frame runs its start, so a test that reads blocks runs a frame first.
 * Clips reach the terrain directly through ExecuteClip, or through clipper components that act
 * during a frame. A block is found at row * 10 + column, and terrain-local coordinates run from 0
 * to 10 on both axes.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/render_system.h"
#include "game/terrain/AwakeCircleClipper.h"
#include "game/terrain/ClipOutlines.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/RuntimeCircleClipper.h"
#include "tests/game/terrain/RingChecks.h"

using namespace game;
using eng::Vec2;
using eng::Vec3;

namespace {

// A drill-like clip: a circle at a terrain-local centre.
class CircleClip : public IClip {
public:
    Vec2 center{0.0f};
    float radius = 0.6f;
    ClipBounds GetBounds() const override { return CircleBounds(center, radius); }
    // Builds the outline again on each call, so center and radius may change between clips. The
    // returned reference points into this object and its content changes with the next call.
    const Polygon& GetVertices() override {
        BuildCircleOutline(center, radius, 10, outline);
        return outline;
    }
    bool CheckBlockOverlapping(Vec2 p, float size) const override {
        return CircleOverlapsCell(center, radius, p, size);
    }
    Polygon outline;
};

// Counts the requests instead of placing pickups, so a test can tell in which frame the request
// came and that it is not repeated.
class CountingPlacer : public DiamondPlacer {
public:
    int calls = 0;
    void DiamondNow() override { ++calls; }
};

class TerrainScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before the terrain builds, so that a run gets the same mix of block kinds as the
        // last one.
        eng::rng().seed(11);
        physics = scene.addSystem<eng::PhysicsSystem>();
        eng::SceneObject* o = scene.createObject("Terrain");
        o->setTag("Terrain");
        // Local coordinates are world coordinates plus (5, 10): the terrain's middle, local (5,
        // 5), lies at world (0, -5).
        o->setPosition(Vec3(-5, -10, 0));
        terrain = o->addComponent<DestructibleTerrain>();
    }
    void frame() { scene.runFrame(0.02f); }
    // Counts the block's own list, not the components under its object; the long run at the end
    // checks that the two agree.
    int collidersIn(const DestructibleBlock& b) const { return static_cast<int>(b.colliders.size()); }

    eng::Scene scene;
    eng::PhysicsSystem* physics = nullptr;
    DestructibleTerrain* terrain = nullptr;
};

TEST_F(TerrainScene, StartBuildsEveryBlockAsAChildWithTheKindsTagAndName) {
    frame();
    ASSERT_EQ(terrain->blocks.size(), 100u);
    EXPECT_EQ(terrain->width, 10.0f);
    EXPECT_EQ(terrain->blockSizeScaled, 100000);
    int byKind[4] = {0, 0, 0, 0};
    for (auto& ref : terrain->blocks) {
        ASSERT_TRUE(ref);
        const eng::SceneObject& o = ref->object();
        EXPECT_EQ(o.parent(), &terrain->object());
        const std::string& tag = o.tag();
        static const std::map<std::string, std::pair<int, std::string>> kinds = {
            {"BlockSand", {0, "DestructableBlock"}},
            {"BlockRock", {1, "RockBlock"}},
            {"BlockSilver", {2, "SilverBlock"}},
            {"BlockGold", {3, "GoldBlock"}}};
        auto it = kinds.find(tag);
        ASSERT_NE(it, kinds.end()) << "unexpected tag " << tag;
        ++byKind[it->second.first];
        EXPECT_EQ(o.name(), it->second.second);
    }
    EXPECT_GT(byKind[0], 0);
    EXPECT_GT(byKind[1], 0);
    // Cell (3, 7) is block 73; its ring starts at the top-left corner.
    const PolygonSet& p = terrain->blocks[73]->Polygons();
    ASSERT_EQ(p.size(), 1u);
    // The top-left corner of cell (3, 7) is at x = 3 and y = 7 + 1, each times 100000.
    EXPECT_EQ(p[0][0].X, 300000);
    EXPECT_EQ(p[0][0].Y, 800000);
    // Inner cells have no walls or colliders; the left border cell (0, 4) has one.
    EXPECT_EQ(collidersIn(*terrain->blocks[5 * 10 + 5]), 0);
    EXPECT_EQ(collidersIn(*terrain->blocks[4 * 10 + 0]), 1);
}

TEST_F(TerrainScene, AClipBeforeStartDoesNothingAndAWholeCellCutEmptiesTheBlock) {
    CircleClip clip;
    clip.center = Vec2(2.5f, 2.5f);
    terrain->ExecuteClip(clip); // not built yet: ignored
    frame();
    // The 10-point outline comes no closer to its centre than 0.9 * cos(18 degrees), about 0.86,
    // and the cell's corners are 0.71 away, so the whole cell goes. The first radius, 0.6, would
    // leave the corners standing.
    clip.radius = 0.9f;
    terrain->ExecuteClip(clip);
    DestructibleBlock& b = *terrain->blocks[2 * 10 + 2];
    EXPECT_TRUE(b.Polygons().empty());
    EXPECT_TRUE(b.mesh->triangles().empty());
    EXPECT_EQ(collidersIn(b), 0);
    // Its neighbours now have cut walls facing the hole.
    EXPECT_GT(collidersIn(*terrain->blocks[2 * 10 + 3]), 0);
    // Destroyed components go at the end of a frame, so they are counted after one more.
    frame();
    EXPECT_EQ(b.object().getComponentsInChildren<eng::EdgeCollider2D>().size(), 0u) << "surplus colliders are gone";
}

TEST_F(TerrainScene, PickupsAreAskedForAFrameAfterTheBuildEvenWhilePaused) {
    auto* placer = scene.createObject("placer")->addComponent<CountingPlacer>();
    terrain->geneDiamonds = placer;
    // With the scale at 0 scaled time stands still, so a delay measured in it would not end; the
    // request has to come in the second frame all the same.
    scene.time().scale = 0.0f;
    frame();
    EXPECT_EQ(placer->calls, 0);
    EXPECT_EQ(terrain->blocks.size(), 100u) << "the grid exists as soon as start returns";
    frame();
    EXPECT_EQ(placer->calls, 1);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(placer->calls, 1);
}

TEST_F(TerrainScene, AnAwakeClipperCutsItsPocketOnStart) {
    frame();
    eng::SceneObject* pickup = scene.createObject("pickup");
    // World (-0.5, -5.5) less the terrain's position gives local (4.5, 4.5), the centre of cell
    // (4, 4).
    pickup->setPosition(Vec3(-5 + 4.5f, -10 + 4.5f, 0));
    auto* clipper = pickup->addComponent<AwakeCircleClipper>();
    // The clipper cuts when its start runs in the next frame, so it needs its terrain before that.
    // The terrain was built by the frame above; a clip that came earlier would be ignored.
    clipper->terrain = terrain;
    EXPECT_FLOAT_EQ(clipper->radius, 0.6f);
    frame();
    EXPECT_EQ(clipper->clipPosition, Vec2(4.5f, 4.5f));
    DestructibleBlock& b = *terrain->blocks[4 * 10 + 4];
    // A 1.2 pocket in the middle of a 1 x 1 cell leaves only its four corners.
    EXPECT_EQ(b.Polygons().size(), 4u);
}

TEST_F(TerrainScene, LongRunOfDrillAndTouchCutsLeavesCleanOutlinesAndNoLeakedColliders) {
    // A camera looking at the terrain, and a touch clipper on it.
    eng::SceneObject* cam = scene.createObject("Camera");
    cam->setPosition(Vec3(0, -5, -10));
    cam->addComponent<eng::CameraComponent>();
    auto* render = scene.addSystem<eng::RenderSystem>();
    render->setScreenSize(Vec2(540, 960));
    auto* touch = scene.createObject("Touch")->addComponent<RuntimeCircleClipper>();
    touch->terrain = terrain;
    frame();

    // The drill descends through the whole grid with a sway, cutting every 0.05 units.
    CircleClip drill;
    drill.radius = 1.2f;
    // About 240 overlapping cuts, with x swaying between 3.5 and 6.5. The path begins above the
    // grid and ends below it, so the cuts also cross its top and bottom edges.
    for (float y = 11.0f; y > -1.0f; y -= 0.05f) {
        drill.center = Vec2(5.0f + 1.5f * std::sin(y * 1.3f), y);
        terrain->ExecuteClip(drill);
    }
    frame();
    // Then a few hundred random strokes through the touch clipper.
    eng::Random strokes(3);
    for (int s = 0; s < 300; ++s) {
        Vec2 at(strokes.range(0.0f, 540.0f), strokes.range(0.0f, 960.0f));
        // The event goes in between beginFrame and the frame that reads it, and each step of a
        // stroke keeps this order.
        scene.input().beginFrame();
        scene.input().pointerDown(at);
        frame();
        for (int m = 0; m < 3; ++m) {
            scene.input().beginFrame();
            // The position is not held to the screen, so three moves can carry it up to 180 pixels
            // past an edge on either axis.
            at += Vec2(strokes.range(-60.0f, 60.0f), strokes.range(-60.0f, 60.0f));
            scene.input().pointerMove(at);
            frame();
        }
        scene.input().beginFrame();
        scene.input().pointerUp(at);
        frame();
    }
    // There are 300 presses, so a higher count shows that moves cut as well.
    EXPECT_GT(touch->cuts(), 300);

    size_t colliderComponents = 0;
    for (auto& ref : terrain->blocks) {
        for (const Polygon& ring : ref->Polygons()) {
            EXPECT_EQ(game::testing::findSelfIntersection(ring), "");
        }
        for (const Vec3& v : ref->mesh->vertices()) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        colliderComponents += ref->object().getComponentsInChildren<eng::EdgeCollider2D>().size();
        // Catches a collider that still hangs under the block's object after the block has dropped
        // it from its list, which the sum compared below would not show.
        EXPECT_EQ(ref->object().getComponentsInChildren<eng::EdgeCollider2D>().size(), ref->colliders.size());
    }
    // Every edge collider in the world belongs to a block's pool: none leaked.
    EXPECT_EQ(physics->world().shapeCount(), colliderComponents);
}

} // namespace
