/*
 * Tests how scene objects and the physics world are kept in step, by running whole frames of a
 * scene. Rigid body and collider components create bodies and shapes through the physics system,
 * frames carry poses between objects and bodies, and contacts come back as component callbacks. A
 * logging component turns those callbacks into strings, and the fixture supplies the scene, the
 * system and ready-made objects. Other checks look straight into the world through body and shape
 * counts and through picking at a point.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/physics_scene/rigid_body_2d.h"

using namespace eng;

namespace {

// Writes each callback down as kind and tag of the other side, such as "begin:Ground", so tests
// can count them by exact text. The flags make a callback change the scene while contacts are
// being delivered.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    // Receives copies of trigger entries, so a test can still read them after this component has
    // been destroyed.
    std::vector<std::string>* mirror = nullptr; // outlives the component
    bool spawnOnBegin = false;
    bool destroyOtherOnTrigger = false;
    void onCollisionBegin(const Collision& c) override {
        events.push_back("begin:" + c.otherTag());
        if (spawnOnBegin) {
            SceneObject* o = scene().createObject("debris");
            // Far from where the test's box lands. The debris carries no ContactLog, so its own
            // contacts cannot spawn more.
            o->setPosition(Vec3(5, 5, 0));
            o->addComponent<RigidBody2D>();
            o->addComponent<CircleCollider2D>();
        }
    }
    void onCollisionContinue(const Collision& c) override { events.push_back("continue:" + c.otherTag()); }
    void onCollisionEnd(const Collision& c) override { events.push_back("end:" + c.otherTag()); }
    void onTriggerEnter(const Collision& c) override {
        events.push_back("trigger:" + c.otherTag());
        if (mirror) mirror->push_back(events.back());
        // Runs last, after the event has been logged, and skips a contact whose other object is
        // already gone.
        if (destroyOtherOnTrigger && c.other) scene().destroy(c.other);
    }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class PhysicsScene : public ::testing::Test {
protected:
    // The system has to be in the scene before any test adds bodies or colliders to it.
    void SetUp() override { physics = scene.addSystem<PhysicsSystem>(); }

    // There is no RigidBody2D here, so the collider ends up on a static body.
    SceneObject* ground(Vec2 from, Vec2 to) {
        SceneObject* g = scene.createObject("ground");
        g->setTag("Ground");
        g->addComponent<EdgeCollider2D>()->setPoints({from, to});
        return g;
    }
    SceneObject* box(Vec3 at, const std::string& tag = "Box") {
        SceneObject* b = scene.createObject("box");
        b->setTag(tag);
        b->setPosition(at);
        b->addComponent<RigidBody2D>();
        b->addComponent<BoxCollider2D>();
        return b;
    }
    // Each frame lasts 0.02 seconds, so 50 frames make one second.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) scene.runFrame(0.02f);
    }
    Scene scene;
    PhysicsSystem* physics = nullptr;
};

TEST_F(PhysicsScene, ADynamicBodyFallsAndRestsOnAnEdgeWithBeginOnceAndContinueEveryStep) {
    ground({-5, 0}, {5, 0});
    SceneObject* b = box(Vec3(0, 2, 0));
    auto* log = b->addComponent<ContactLog>();
    run(150);
    // A default box collider is one unit high, so at rest its centre is 0.5 above the line.
    EXPECT_NEAR(b->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->count("begin:Ground"), 1);
    // Well below the 150 frames run, to leave room for the fall before the first contact.
    EXPECT_GT(log->count("continue:Ground"), 50);
    EXPECT_EQ(log->count("end:Ground"), 0);
    EXPECT_EQ(log->events.front(), "begin:Ground");
}

TEST_F(PhysicsScene, ReplacingTheEdgeAThousandTimesKeepsTheRestingBodyStill) {
    SceneObject* g = ground({-5, 0}, {5, 0});
    SceneObject* b = box(Vec3(0, 0.51f, 0));
    run(100);
    float restY = b->position().y;
    auto* edge = g->getComponent<EdgeCollider2D>();
    for (int i = 0; i < 1000; ++i) {
        edge->setPoints({{-5, 0}, {-1, 0}, {1, 0}, {5, 0}});
        // Only every tenth replacement is followed by a frame, so the contact must survive both
        // single changes and ten in a row without a step. The new points split the same straight
        // line in three, so nothing should move.
        if (i % 10 == 0) scene.runFrame(0.02f);
    }
    EXPECT_NEAR(b->position().y, restY, 0.01f);
    EXPECT_NEAR(b->position().x, 0.0f, 0.01f);
}

// A static trigger four wide and one high around the origin, covering y from -0.5 to 0.5.
// rebuild() comes after both fields are set, so the shape is made from their final values.
SceneObject* makeZone(Scene& scene) {
    SceneObject* zone = scene.createObject("zone");
    zone->setTag("Zone");
    auto* trigger = zone->addComponent<BoxCollider2D>();
    trigger->isTrigger = true;
    trigger->size = Vec2(4, 1);
    trigger->rebuild();
    return zone;
}

TEST_F(PhysicsScene, TriggerEntryReachesBothObjectsOnce) {
    auto* zoneLog = makeZone(scene)->addComponent<ContactLog>();
    auto* boxLog = box(Vec3(0, 3, 0), "Player")->addComponent<ContactLog>();
    // In 1.6 seconds the box falls from y = 3 into the zone and, as a trigger does not hold it up,
    // out below. Staying inside for several frames must not repeat the entry.
    run(80);
    EXPECT_EQ(zoneLog->count("trigger:Player"), 1);
    EXPECT_EQ(boxLog->count("trigger:Zone"), 1);
}

TEST_F(PhysicsScene, AnObjectDestroyedInsideATriggerCallbackHearsNothingMore) {
    SceneObject* zone = scene.createObject("zone");
    zone->setTag("Zone");
    auto* trigger = zone->addComponent<BoxCollider2D>();
    trigger->isTrigger = true;
    trigger->size = Vec2(4, 1);
    trigger->rebuild();
    auto* zoneLog = zone->addComponent<ContactLog>();
    // The zone hears of the contact first and destroys the box, so the box's own entry is still
    // waiting at that moment and must be dropped.
    zoneLog->destroyOtherOnTrigger = true;
    SceneObject* b = box(Vec3(0, 3, 0), "Player");
    std::vector<std::string> boxEvents;
    // The box's log dies with the box, hence the outside list.
    b->addComponent<ContactLog>()->mirror = &boxEvents;
    Ref<SceneObject> boxRef(b);
    run(60);
    EXPECT_EQ(zoneLog->count("trigger:Player"), 1);
    EXPECT_TRUE(boxEvents.empty()) << "a destroyed object gets no further callbacks";
    // The reference turns false once its object is destroyed, which proves that the box is really
    // gone.
    EXPECT_FALSE(boxRef);
}

TEST_F(PhysicsScene, SpawningBodiesInsideACollisionCallbackIsSafe) {
    ground({-5, 0}, {5, 0});
    SceneObject* b = box(Vec3(0, 1, 0));
    // The callback adds an object with a body and a collider while contacts are still being handed
    // out, so delivery has to cope with the world growing under it.
    b->addComponent<ContactLog>()->spawnOnBegin = true;
    run(60);
    EXPECT_EQ(scene.findAllWithTag("").size(), 1u); // the debris
}

TEST_F(PhysicsScene, HidingAnObjectTakesItsCollidersOutAndTheBodyFalls) {
    SceneObject* g = ground({-5, 0}, {5, 0});
    SceneObject* b = box(Vec3(0, 0.51f, 0));
    run(30);
    size_t shapes = physics->world().shapeCount();
    g->setShown(false);
    // Checked before any frame runs: hiding must take the shape out at once, not at the next step.
    EXPECT_EQ(physics->world().shapeCount(), shapes - 1);
    run(30);
    EXPECT_LT(b->position().y, -0.5f);
}

TEST_F(PhysicsScene, DestroyingTheGroundEndsTheContactAndLeaksNoBodies) {
    SceneObject* g = ground({-5, 0}, {5, 0});
    SceneObject* b = box(Vec3(0, 0.51f, 0));
    auto* log = b->addComponent<ContactLog>();
    run(30);
    // Taken while the ground still exists, so exactly its one static body may be missing
    // afterwards.
    size_t bodies = physics->world().bodyCount();
    scene.destroy(g);
    run(2);
    EXPECT_EQ(physics->world().bodyCount(), bodies - 1);
    EXPECT_EQ(log->count("end:"), 1) << "the end arrives with the other side gone";
}

TEST_F(PhysicsScene, CollidersOnChildrenJoinTheParentsBody) {
    SceneObject* b = box(Vec3(0, 5, 0));
    SceneObject* child = scene.createObject("drill", b);
    // One unit below the parent's centre, at (0,4) in the world, and clear of the box, which ends
    // at y = 4.5.
    child->setLocalPosition(Vec3(0, -1, 0));
    auto* c = child->addComponent<CircleCollider2D>();
    c->radius = 0.25f;
    c->rebuild();
    EXPECT_EQ(physics->world().bodyCount(), 1u);
    // Both shapes sit on the parent's body, as the child has no RigidBody2D of its own.
    EXPECT_EQ(physics->world().shapesOf(b->getComponent<RigidBody2D>()->id()).size(), 2u);
    // Picking returns the object that owns the collider, not the one that owns the body.
    EXPECT_EQ(physics->pickAt(Vec2(0, 4)), child);
    EXPECT_EQ(physics->pickAt(Vec2(0, 5)), b);
}

TEST_F(PhysicsScene, MovingAStaticObjectMovesItsColliders) {
    SceneObject* wall = scene.createObject("wall");
    wall->addComponent<BoxCollider2D>();
    // Lets the system read the first pose, so the move below is a change to an existing body.
    run(1);
    wall->setPosition(Vec3(10, 0, 0));
    run(1);
    EXPECT_EQ(physics->pickAt(Vec2(10, 0)), wall);
    EXPECT_EQ(physics->pickAt(Vec2(0, 0)), nullptr);
}

TEST_F(PhysicsScene, AStaticColliderFollowsEveryMoveAboveItAndUnmovedOnesAreNotRead) {
    // top > mid > wall, wall one unit right of mid; "still" never moves.
    SceneObject* top = scene.createObject("top");
    SceneObject* mid = scene.createObject("mid", top);
    SceneObject* wall = scene.createObject("wall", mid);
    wall->setLocalPosition(Vec3(1, 0, 0));
    wall->addComponent<BoxCollider2D>()->size = Vec2(0.5f);
    SceneObject* other = scene.createObject("other");
    other->setPosition(Vec3(-20, 0, 0));
    SceneObject* still = scene.createObject("still");
    still->setPosition(Vec3(0, -30, 0));
    still->addComponent<BoxCollider2D>();
    run(1);
    struct Case {
        const char* what;
        // The cases run in order on the same objects, and each starts from where the one before
        // left them.
        std::function<void()> move;
        Vec2 wallAt;
        long reads; // static poses read by the next step
    };
    const Case cases[] = {
        {"nothing moves", [] {}, {1, 0}, 0},
        {"the top moves", [&] { top->setPosition(Vec3(10, 0, 0)); }, {11, 0}, 1},
        {"the middle turns", [&] { mid->setLocalEulerAngles(Vec3(0, 0, 90)); }, {10, 1}, 1},
        {"the wall itself moves", [&] { wall->setLocalPosition(Vec3(2, 0, 0)); }, {10, 2}, 1},
        {"the wall goes to another parent", [&] { wall->setParent(other); }, {-18, 0}, 1},
        {"its old parent moves", [&] { top->setPosition(Vec3(40, 0, 0)); }, {-18, 0}, 0},
        {"its new parent moves", [&] { other->setPosition(Vec3(-20, 5, 0)); }, {-18, 5}, 1},
    };
    // Traced: top at x = 10 puts the wall at (11,0); a quarter turn of mid swings its local (1,0)
    // to (0,1), giving (10,1); local (2,0) then gives (10,2). Under the new parent at (-20,0) the
    // local position is kept, giving (-18,0), and from then on moving top costs no read.
    for (const Case& c : cases) {
        long before = physics->staticPoseReads();
        c.move();
        run(1);
        // One read, not two: of the two static colliders only the wall moved, so the pose of
        // "still" must not be read again.
        EXPECT_EQ(physics->staticPoseReads() - before, c.reads) << c.what;
        EXPECT_EQ(physics->pickAt(c.wallAt), wall) << c.what;
        EXPECT_EQ(physics->pickAt(Vec2(0, -30)), still) << c.what;
    }
}

TEST_F(PhysicsScene, StaticBodiesStayMatchedToTheirObjectsAsOthersComeAndGo) {
    // Removals and additions interleaved, so a body made after a removal takes a
    // place another one had; every object must still move its own body.
    std::vector<SceneObject*> walls;
    auto addWall = [&] {
        SceneObject* w = scene.createObject("wall" + std::to_string(walls.size()));
        // Walls stand three units apart by number, and the list is never shortened, so an index
        // keeps meaning the same wall. Entries of destroyed walls stay behind and must not be used
        // again.
        w->setPosition(Vec3(3.0f * static_cast<float>(walls.size()), 0, 0));
        w->addComponent<BoxCollider2D>();
        walls.push_back(w);
    };
    for (int i = 0; i < 6; ++i) addWall();
    run(1);
    scene.destroy(walls[0]);
    run(1);
    addWall(); // wall 6
    walls[2]->setShown(false); // its static body goes with its last shape
    run(1);
    scene.destroy(walls[5]);
    scene.destroy(walls[3]->getComponent<BoxCollider2D>()); // and so does this one's
    auto* second = walls[1]->addComponent<CircleCollider2D>(); // a second shape on the same body
    second->offset = Vec2(0, -2);
    second->rebuild();
    run(1);
    // Walls 0 and 5 were destroyed, 2 is hidden and 3 has lost its collider. Wall 1 has two shapes
    // but still one body.
    EXPECT_EQ(physics->world().bodyCount(), 3u) << "walls 1, 4 and 6";
    const int moved[] = {1, 2, 4, 6};
    // Wall 2 is moved while hidden and has no body at that moment; once shown, its new body must
    // start at the new place.
    for (int i : moved) walls[i]->setPosition(Vec3(3.0f * static_cast<float>(i), 10, 0));
    walls[2]->setShown(true);
    run(1);
    for (int i : moved) {
        float x = 3.0f * static_cast<float>(i);
        EXPECT_EQ(physics->pickAt(Vec2(x, 10)), walls[i]) << "wall " << i;
        // The old place must be empty too, or a body would have been left behind or moved for the
        // wrong wall.
        EXPECT_EQ(physics->pickAt(Vec2(x, 0)), nullptr) << "wall " << i;
    }
    // The circle hangs two units below its object, so with the wall at y = 10 it is found at 8.
    EXPECT_EQ(physics->pickAt(Vec2(3, 8)), walls[1]) << "the second shape moved with the first";
    EXPECT_EQ(physics->world().bodyCount(), 4u);
}

TEST_F(PhysicsScene, ABodyMovedByHandOrThroughItsParentIsTeleported) {
    SceneObject* carrier = scene.createObject("carrier");
    SceneObject* b = box(Vec3(0, 0, 0));
    // Without gravity the body stays where it is put, so any change of place comes from the moves
    // below.
    b->getComponent<RigidBody2D>()->gravityScale = 0.0f;
    b->setParent(carrier);
    run(1);
    b->setPosition(Vec3(5, 0, 0));
    run(1);
    EXPECT_EQ(physics->pickAt(Vec2(5, 0)), b);
    // The box itself is not touched here; it rises from (5,0) to (5,7) only because its parent
    // does.
    carrier->setPosition(Vec3(0, 7, 0));
    run(1);
    EXPECT_EQ(physics->pickAt(Vec2(5, 7)), b) << "a parent's move counts";
    EXPECT_EQ(physics->pickAt(Vec2(5, 0)), nullptr);
}

TEST_F(PhysicsScene, ABodyThatDoesNotMoveLeavesItsObjectsPoseAlone) {
    SceneObject* k = box(Vec3(2, 3, 0));
    auto* body = k->getComponent<RigidBody2D>();
    body->setKinematic(true);
    run(2);
    // Taken after two frames, so changes from creating the body and making it kinematic are
    // already included.
    uint64_t version = k->poseVersion();
    run(5);
    EXPECT_EQ(k->poseVersion(), version);
    body->setVelocity(Vec2(1, 0));
    run(5);
    EXPECT_NE(k->poseVersion(), version);
    // Five frames of 0.02 seconds at one unit a second make 0.1. The version has to change now,
    // which shows that the equality above was not just a counter that never moves.
    EXPECT_NEAR(k->position().x, 2.0f + 0.1f, 0.01f);
}

} // namespace
