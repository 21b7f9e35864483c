#include <gtest/gtest.h>

#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/physics_scene/rigid_body_2d.h"

using namespace eng;

namespace {

class ContactLog : public Component {
public:
    std::vector<std::string> events;
    std::vector<std::string>* mirror = nullptr; // outlives the component
    bool spawnOnBegin = false;
    bool destroyOtherOnTrigger = false;
    void onCollisionBegin(const Collision& c) override {
        events.push_back("begin:" + c.otherTag());
        if (spawnOnBegin) {
            SceneObject* o = scene().createObject("debris");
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
        if (destroyOtherOnTrigger && c.other) scene().destroy(c.other);
    }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override { physics = scene.addSystem<PhysicsSystem>(); }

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
    EXPECT_NEAR(b->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->count("begin:Ground"), 1);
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
        if (i % 10 == 0) scene.runFrame(0.02f);
    }
    EXPECT_NEAR(b->position().y, restY, 0.01f);
    EXPECT_NEAR(b->position().x, 0.0f, 0.01f);
}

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
    zoneLog->destroyOtherOnTrigger = true;
    SceneObject* b = box(Vec3(0, 3, 0), "Player");
    std::vector<std::string> boxEvents;
    b->addComponent<ContactLog>()->mirror = &boxEvents;
    Ref<SceneObject> boxRef(b);
    run(60);
    EXPECT_EQ(zoneLog->count("trigger:Player"), 1);
    EXPECT_TRUE(boxEvents.empty()) << "a destroyed object gets no further callbacks";
    EXPECT_FALSE(boxRef);
}

TEST_F(PhysicsScene, SpawningBodiesInsideACollisionCallbackIsSafe) {
    ground({-5, 0}, {5, 0});
    SceneObject* b = box(Vec3(0, 1, 0));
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
    EXPECT_EQ(physics->world().shapeCount(), shapes - 1);
    run(30);
    EXPECT_LT(b->position().y, -0.5f);
}

TEST_F(PhysicsScene, DestroyingTheGroundEndsTheContactAndLeaksNoBodies) {
    SceneObject* g = ground({-5, 0}, {5, 0});
    SceneObject* b = box(Vec3(0, 0.51f, 0));
    auto* log = b->addComponent<ContactLog>();
    run(30);
    size_t bodies = physics->world().bodyCount();
    scene.destroy(g);
    run(2);
    EXPECT_EQ(physics->world().bodyCount(), bodies - 1);
    EXPECT_EQ(log->count("end:"), 1) << "the end arrives with the other side gone";
}

TEST_F(PhysicsScene, CollidersOnChildrenJoinTheParentsBody) {
    SceneObject* b = box(Vec3(0, 5, 0));
    SceneObject* child = scene.createObject("drill", b);
    child->setLocalPosition(Vec3(0, -1, 0));
    auto* c = child->addComponent<CircleCollider2D>();
    c->radius = 0.25f;
    c->rebuild();
    EXPECT_EQ(physics->world().bodyCount(), 1u);
    EXPECT_EQ(physics->world().shapesOf(b->getComponent<RigidBody2D>()->id()).size(), 2u);
    EXPECT_EQ(physics->pickAt(Vec2(0, 4)), child);
    EXPECT_EQ(physics->pickAt(Vec2(0, 5)), b);
}

TEST_F(PhysicsScene, MovingAStaticObjectMovesItsColliders) {
    SceneObject* wall = scene.createObject("wall");
    wall->addComponent<BoxCollider2D>();
    run(1);
    wall->setPosition(Vec3(10, 0, 0));
    run(1);
    EXPECT_EQ(physics->pickAt(Vec2(10, 0)), wall);
    EXPECT_EQ(physics->pickAt(Vec2(0, 0)), nullptr);
}

} // namespace
