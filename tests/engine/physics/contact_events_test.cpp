// Order and content of the contact events a world delivers after its steps.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_support.h"

namespace eng {
namespace {

using test::EventRecorder;
using test::RecordedEvent;
using Type = ContactEventType;

// A box dropped onto a ground box, with user data on everything.
class DroppedBox : public ::testing::Test {
protected:
    void SetUp() override {
        ground = world.createBody({.type = BodyType::Static, .position = {0.0f, -0.5f}, .userData = 100});
        groundShape = world.addBox(ground, {5.0f, 0.5f}, {.userData = 101});
        box = world.createBody({.type = BodyType::Dynamic, .position = {0.0f, 1.0f}, .userData = 200});
        boxShape = world.addBox(box, {0.25f, 0.25f}, {.userData = 201});
    }

    // Steps until the box's first begin arrives; returns that step.
    int landBox() {
        for (int i = 0; i < 120; ++i) {
            recorder.step();
            if (recorder.count(Type::CollisionBegin) > 0) return recorder.currentStep();
        }
        ADD_FAILURE() << "the box never landed";
        return -1;
    }

    PhysicsWorld world;
    EventRecorder recorder{world};
    BodyId ground, box;
    ShapeId groundShape, boxShape;
};

TEST_F(DroppedBox, BeginOnceThenContinueEveryLaterStepThenEndOnce) {
    const int landed = landBox();
    recorder.steps(30);
    world.setTransform(box, {0.0f, 5.0f}, 0.0f); // lift it clear of the ground
    recorder.step();
    const int lifted = recorder.currentStep();
    recorder.steps(5);

    for (auto [self, other] : {std::pair{boxShape, groundShape}, std::pair{groundShape, boxShape}}) {
        const std::vector<RecordedEvent> seen = recorder.to(self, other);
        ASSERT_EQ(seen.size(), static_cast<size_t>(lifted - landed + 1)); // begin, continues, end
        EXPECT_EQ(seen.front().event.type, Type::CollisionBegin);
        EXPECT_EQ(seen.front().step, landed);
        for (size_t i = 1; i + 1 < seen.size(); ++i) {
            EXPECT_EQ(seen[i].event.type, Type::CollisionContinue);
            EXPECT_EQ(seen[i].step, landed + static_cast<int>(i)); // one per step, none on the begin step
        }
        EXPECT_EQ(seen.back().event.type, Type::CollisionEnd);
        EXPECT_EQ(seen.back().step, lifted);
    }
}

TEST_F(DroppedBox, EventsCarryBothSidesHandlesAndUserData) {
    landBox();
    const std::vector<RecordedEvent> seen = recorder.to(boxShape);
    ASSERT_FALSE(seen.empty());
    const ContactEvent& e = seen.front().event;
    EXPECT_EQ(e.self.body, box);
    EXPECT_EQ(e.self.shapeUserData, 201u);
    EXPECT_EQ(e.self.bodyUserData, 200u);
    EXPECT_EQ(e.other.shape, groundShape);
    EXPECT_EQ(e.other.body, ground);
    EXPECT_EQ(e.other.shapeUserData, 101u);
    EXPECT_EQ(e.other.bodyUserData, 100u);
    EXPECT_FALSE(e.otherDestroyed);
}

TEST_F(DroppedBox, DestroyingATouchingBodyEndsThePairForTheSurvivorOnly) {
    landBox();
    recorder.steps(3);
    recorder.events.clear();
    world.destroyBody(box);
    recorder.steps(3);

    ASSERT_EQ(recorder.events.size(), 1u);
    const ContactEvent& e = recorder.events.front().event;
    EXPECT_EQ(e.type, Type::CollisionEnd);
    EXPECT_EQ(e.self.shape, groundShape);
    EXPECT_EQ(e.other.shape, boxShape);
    EXPECT_EQ(e.other.shapeUserData, 201u); // last known data of the destroyed side
    EXPECT_TRUE(e.otherDestroyed);
    EXPECT_FALSE(world.contains(e.other.shape));
}

TEST_F(DroppedBox, DisablingAndEnablingEndsAndRestartsTheTouch) {
    landBox();
    recorder.steps(3);
    recorder.events.clear();
    world.setEnabled(box, false);
    recorder.steps(3);
    ASSERT_EQ(recorder.events.size(), 2u);
    for (const RecordedEvent& e : recorder.events) {
        EXPECT_EQ(e.event.type, Type::CollisionEnd);
        EXPECT_FALSE(e.event.otherDestroyed);
    }

    recorder.events.clear();
    world.setEnabled(box, true);
    recorder.step();
    EXPECT_EQ(recorder.count(Type::CollisionBegin), 2);
}

TEST_F(DroppedBox, HandlerMayDestroyAndCreateBodiesWhileEventsAreDelivered) {
    // Several boxes land on the same step; the first begin destroys every box,
    // creates new bodies, and the rest of that step's events must not name the
    // destroyed ones.
    std::vector<BodyId> boxes{box};
    for (int i = 1; i < 5; ++i)
        boxes.push_back(test::makeDynamicBox(world, {static_cast<float>(i), 1.0f}, {0.25f, 0.25f}));
    std::vector<ContactEvent> delivered;
    bool destroyed = false;
    world.setContactHandler([&](const ContactEvent& e) {
        delivered.push_back(e);
        if (destroyed) return;
        destroyed = true;
        for (BodyId b : boxes) world.destroyBody(b);
        const BodyId fresh = test::makeDynamicBox(world, {0.0f, 3.0f}, {0.25f, 0.25f});
        world.addCircle(fresh, 0.1f, {.offset = {0.3f, 0.0f}});
    });
    for (int i = 0; i < 120; ++i) world.step(1.0f / 60.0f);

    ASSERT_TRUE(destroyed);
    for (size_t i = 1; i < delivered.size(); ++i) {
        const ContactEvent& e = delivered[i];
        EXPECT_TRUE(world.contains(e.self.shape)) << "event addressed to a destroyed shape";
        if (e.otherDestroyed) {
            EXPECT_TRUE(e.type == Type::CollisionEnd);
            EXPECT_FALSE(world.contains(e.other.shape));
        } else {
            EXPECT_TRUE(world.contains(e.other.shape));
        }
    }
    EXPECT_EQ(world.bodyCount(), 2u); // ground and the fresh body
}

TEST_F(DroppedBox, StepFromInsideTheHandlerIsRefused) {
    LogCapture log;
    int handled = 0;
    world.setContactHandler([&](const ContactEvent&) {
        ++handled;
        world.step(1.0f / 60.0f);
    });
    for (int i = 0; i < 120 && handled == 0; ++i) world.step(1.0f / 60.0f);
    ASSERT_GT(handled, 0);
    EXPECT_EQ(log.count(LogLevel::Error), handled);
}

class TriggerArea : public ::testing::Test {
protected:
    void SetUp() override {
        const BodyId area = world.createBody({.type = BodyType::Static});
        trigger = world.addBox(area, {2.0f, 0.5f}, {.trigger = true, .userData = 7});
        ball = world.createBody({.type = BodyType::Dynamic, .position = {0.0f, 3.0f}});
        ballShape = world.addCircle(ball, 0.25f, {.userData = 8});
    }

    PhysicsWorld world;
    EventRecorder recorder{world};
    ShapeId trigger, ballShape;
    BodyId ball;
};

TEST_F(TriggerArea, EnterAndExitReachBothSidesOnceWithoutContinues) {
    recorder.steps(180); // falls in, through and out
    EXPECT_EQ(recorder.count(Type::CollisionBegin), 0);
    EXPECT_EQ(recorder.count(Type::CollisionContinue), 0);
    for (auto [self, other] : {std::pair{trigger, ballShape}, std::pair{ballShape, trigger}}) {
        const std::vector<RecordedEvent> seen = recorder.to(self, other);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].event.type, Type::TriggerEnter);
        EXPECT_EQ(seen[1].event.type, Type::TriggerExit);
        EXPECT_LT(seen[0].step, seen[1].step);
    }
    // Both sides hear of the entry on the same step.
    EXPECT_EQ(recorder.to(trigger)[0].step, recorder.to(ballShape)[0].step);
    EXPECT_EQ(recorder.to(trigger)[0].event.other.shapeUserData, 8u);
    EXPECT_EQ(recorder.to(ballShape)[0].event.other.shapeUserData, 7u);
    EXPECT_LT(world.position(ball).y, -1.0f); // a trigger never pushes
}

TEST(TriggerVisitor, SwitchingTheVisitorToKinematicKeepsItInside) {
    // A moving trigger (a magnet's pull area) catches a loose body and turns
    // it kinematic: that must not read as leaving and re-entering.
    PhysicsWorld w{{0.0f, 0.0f}};
    EventRecorder r{w};
    const BodyId magnet = w.createBody({.type = BodyType::Dynamic});
    const ShapeId pull = w.addCircle(magnet, 2.0f, {.trigger = true});
    const BodyId ore = w.createBody({.type = BodyType::Dynamic, .position = {1.0f, 0.0f}});
    w.addBox(ore, {0.2f, 0.2f});
    r.steps(2);
    ASSERT_EQ(r.to(pull).size(), 1u);
    w.setBodyType(ore, BodyType::Kinematic);
    r.steps(5);
    w.setBodyType(ore, BodyType::Dynamic);
    r.steps(5);
    EXPECT_EQ(r.count(Type::TriggerEnter), 2); // one per side, at the start only
    EXPECT_EQ(r.count(Type::TriggerExit), 0);
}

} // namespace
} // namespace eng
