// The workshop's machine preview: turned by pointer drags, held in place until Play.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/physics_scene/physics_system.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/ui/ui_event_system.h"
#include "game/workshop/RotateObject.h"
#include "game/workshop/WorkshopComponents.h"

namespace {

using game::RotateObject;

// Degrees about the depth axis, in (-180, 180].
float turnOf(const eng::SceneObject& o) {
    // The loops bring any angle into one range so that clockwise turns read as negative: 356
    // becomes -4, 180 stays 180 and -180 becomes 180.
    float z = o.localEulerAngles().z;
    while (z > 180.0f) z -= 360.0f;
    while (z <= -180.0f) z += 360.0f;
    return z;
}

class MachinePreview : public ::testing::Test {
protected:
    void SetUp() override {
        eng::ComponentRegistry& registry = eng::ComponentRegistry::instance();
        eng::registerPhysicsComponents(registry);
        game::registerWorkshopComponents(registry);
        scene.addSystem<eng::PhysicsSystem>();
        auto* events = scene.addSystem<eng::UiEventSystem>();
        // Stands in for a camera pick by looking at the pixel alone: anything left of x = 500 hits
        // the grip, wherever the grip is in the world. The pointer starts at x = 200 and the drags
        // here keep it below 500, so every press lands.
        events->setWorldPicker([this](eng::Vec2 pixel) -> eng::SceneObject* {
            return pixel.x < 500 ? scene.findByPath("/Grip") : nullptr;
        });
        // The grip carries the script and takes the presses, while its two references point at the
        // separate machine body. The sensitivity of 3 is deliberately unlike the 0.4 the tests
        // expect, to show that the scene's value is replaced.
        nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
            {"name": "Machine", "position": [1, 2, 0], "components": [
                {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [2, 1]}]},
            {"name": "Grip", "position": [1, 2, 0], "components": [
                {"type": "BoxCollider2D", "isTrigger": true, "size": [3, 3]},
                {"type": "RotateObject", "_sensitivity": 3, "rb": "/Machine", "transformOBRotate": "/Machine"}]}
        ]})");
        std::vector<eng::LoadError> errors;
        // The message after << is evaluated just when the assertion fails, so errors.front() is
        // not reached with an empty list on a successful load.
        ASSERT_TRUE(eng::SceneLoader::loadSceneData(scene, doc, "preview.json", errors)) << errors.front().text();
        machine = scene.findByPath("/Machine");
        grip = scene.findByPath("/Grip");
        rotate = grip->getComponent<RotateObject>();
        body = machine->getComponent<eng::RigidBody2D>();
        // One frame runs the script's start, which records the place to hold, before a test looks
        // at it.
        frame();
    }
    // Input posted before the call is seen by runFrame. beginFrame comes after it and opens the
    // next input frame, so the same pointer motion is not counted twice.
    void frame() {
        scene.runFrame(1.0f / 60.0f);
        scene.input().beginFrame();
    }
    void press(eng::Vec2 at) {
        scene.input().pointerDown(at);
        frame();
    }
    // Moves the pointer in screen pixels given with y up, as a player thinks of them.
    void moveBy(eng::Vec2 rightAndUp) {
        // Screen pixels grow downwards, so y is negated: moving up by 10 takes the pointer from
        // 800 to 790. The position is kept between calls, and later presses and releases happen
        // where the last move ended.
        pointer += eng::Vec2(rightAndUp.x, -rightAndUp.y);
        scene.input().pointerMove(pointer);
        frame();
    }
    void release() {
        scene.input().pointerUp(pointer);
        frame();
    }

    eng::Scene scene;
    eng::SceneObject* machine = nullptr;
    eng::SceneObject* grip = nullptr;
    RotateObject* rotate = nullptr;
    eng::RigidBody2D* body = nullptr;
    eng::Vec2 pointer{200.0f, 800.0f};
};

TEST_F(MachinePreview, StartTakesThePlaceToHoldAndSetsTheSensitivity) {
    EXPECT_FLOAT_EQ(rotate->_sensitivity, 0.4f) << "whatever the scene gave";
    EXPECT_EQ(rotate->locationOB, eng::Vec3(1, 2, 0));
    EXPECT_EQ(rotate->_rotation, eng::Vec3(0.0f));
}

TEST_F(MachinePreview, PointerMotionTurnsTheMachineByPointFourDegreesPerPixel) {
    struct Case {
        eng::Vec2 motion; // right and up, in pixels, within one frame
        float degrees;
    };
    // The turn is -0.4 * (right + up). For {30, 20} that is -0.4 * 50 = -20 degrees, and for {50,
    // -50} the sum is zero.
    const Case cases[] = {
        {{50, -50}, 0.0f}, // right and down cancel out
        {{10, 0}, -4.0f}, // right turns clockwise
        {{0, 10}, -4.0f}, // and so does up
        {{-100, 0}, 40.0f}, {{0, -100}, 40.0f}, {{30, 20}, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.motion.x << ", " << c.motion.y);
        // Both objects go back to no rotation so that each case measures its own turn. _rotation
        // is not reset here, yet must equal the case's degrees too, so it may not carry a sum over
        // from earlier drags.
        machine->setLocalRotation(eng::Quat(1, 0, 0, 0));
        grip->setLocalRotation(eng::Quat(1, 0, 0, 0));
        press(pointer);
        EXPECT_TRUE(rotate->_isRotating);
        moveBy(c.motion);
        EXPECT_NEAR(turnOf(*machine), c.degrees, 1e-3f);
        EXPECT_NEAR(turnOf(*grip), c.degrees, 1e-3f) << "the pressable object turns with it";
        EXPECT_NEAR(rotate->_rotation.z, c.degrees, 1e-3f);
        release();
        EXPECT_FALSE(rotate->_isRotating);
    }
}

TEST_F(MachinePreview, EachFrameTurnsByTheMotionSinceThePreviousFrame) {
    press(pointer);
    moveBy({10, 0});
    moveBy({10, 0});
    frame(); // no motion, no turn
    // Two moves of 10 pixels give -4 each. Measuring from the press instead of from the previous
    // frame would count the second move as 20 pixels and end at -12.
    EXPECT_NEAR(turnOf(*machine), -8.0f, 1e-3f);
    release();
    moveBy({50, 0});
    EXPECT_NEAR(turnOf(*machine), -8.0f, 1e-3f) << "after the release the pointer turns nothing";
}

TEST_F(MachinePreview, BeforePlayAPushedMachineIsBackInPlaceNextFrame) {
    for (int i = 0; i < 30; ++i) frame(); // gravity pulls every physics step
    EXPECT_NEAR(machine->position().y, 2.0f, 1e-4f);
    // The hold leaves the body asleep, so it is woken before it gets a velocity. Unheld, 8 units
    // per second would shift it about 0.13 units in one frame, far beyond the tolerance below.
    body->wakeUp();
    body->setVelocity({8.0f, 3.0f});
    frame();
    EXPECT_NEAR(machine->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(machine->position().y, 2.0f, 1e-4f);
    EXPECT_FALSE(body->isAwake());
}

TEST_F(MachinePreview, PlayStraightensTheMachineAndLetsItGo) {
    press(pointer);
    moveBy({-50, 0});
    release();
    ASSERT_NEAR(turnOf(*machine), 20.0f, 1e-3f);
    rotate->clickPlay();
    // cantRotate goes with the end of the hold and does not block dragging, as the last drag of
    // this test shows.
    EXPECT_TRUE(rotate->cantRotate);
    EXPECT_NEAR(turnOf(*machine), 0.0f, 1e-4f);
    body->wakeUp();
    body->setVelocity({8.0f, 0.0f});
    // Ten frames at 8 units per second cover about 1.3 units from x = 1, so the 1.5 limit leaves
    // room for some slowing and still rules out a held machine.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_GT(machine->position().x, 1.5f) << "no longer held";

    press(pointer);
    moveBy({10, 0});
    // The tolerance is wider than in the other tests because physics now moves the body during the
    // same frames and may add a little turn of its own.
    EXPECT_NEAR(turnOf(*machine), -4.0f, 0.5f) << "a drag still turns it";
}

} // namespace
