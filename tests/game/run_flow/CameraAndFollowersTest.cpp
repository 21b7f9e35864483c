/*
 * Runs small scenes frame by frame to check the pieces that surround the machine during a run. The
 * follower tests move or destroy a shared machine and compare exact positions after each step. The
 * camera test counts frames around a two second wait, including a pause, and the frame rate tests
 * look at the scene's time settings after one frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "game/run_flow/ChangeCameraScript.h"
#include "game/run_flow/FPSScript.h"
#include "game/run_flow/Followers.h"

namespace {

// Fifty of these frames make one second, which the frame counts below rely on.
constexpr float kFrame = 0.02f;

class Followers : public ::testing::Test {
protected:
    void SetUp() override {
        machine = scene.createObject("Machine");
        machine->setPosition({1.5f, -40.0f, 0.0f});
    }
    eng::Scene scene;
    eng::SceneObject* machine = nullptr;
};

// Back starts at an arbitrary place and Far at none, yet both must end at x 0, twelve below the
// machine and at depth -13.5: machine height -40 gives -52. Their starting positions therefore
// have no say in the offset.
TEST_F(Followers, EachKeepsItsOffsetFromTheMachineEveryFrame) {
    eng::SceneObject* back = scene.createObject("Back");
    back->setPosition({7.0f, 5.0f, 3.0f});
    back->addComponent<game::FollowPlayer>()->player = machine;
    eng::SceneObject* far = scene.createObject("Far");
    far->addComponent<game::stayZPosition>()->posMachine = machine;
    eng::SceneObject* camera = scene.createObject("Camera");
    camera->setPosition({9.0f, 0.0f, -20.0f});
    auto* lock = camera->addComponent<game::LockCameraX>();
    lock->xNumber = 0.25f;
    lock->machineTransform = machine;

    for (float height : {-40.0f, -52.5f, 3.0f}) {
        // Sideways and depth values are moved too, to show they don't leak into the followers. At
        // height -40 the machine's x is -2.4, while the camera must stay at its own xNumber, 0.25.
        machine->setPosition({-2.0f + height * 0.01f, height, 0.4f});
        scene.runFrame(kFrame);
        EXPECT_EQ(back->position(), eng::Vec3(0.0f, height - 12.0f, -13.5f)) << height;
        EXPECT_EQ(far->position(), eng::Vec3(0.0f, height - 12.0f, -13.5f)) << height;
        EXPECT_EQ(camera->position(), eng::Vec3(0.25f, height, -20.0f)) << "the camera keeps its own depth";
    }
}

// Positions are recorded after a frame with the machine alive, so the followers have already taken
// their places. Two frames then run after the destruction, and neither may move them.
TEST_F(Followers, StayWhereTheyAreWhenTheMachineIsGone) {
    eng::SceneObject* camera = scene.createObject("Camera");
    auto* lock = camera->addComponent<game::LockCameraX>();
    lock->machineTransform = machine;
    eng::SceneObject* back = scene.createObject("Back");
    back->addComponent<game::FollowPlayer>()->player = machine;
    scene.runFrame(kFrame);
    const eng::Vec3 cameraAt = camera->position(), backAt = back->position();
    scene.destroy(machine);
    scene.runFrame(kFrame);
    scene.runFrame(kFrame);
    EXPECT_EQ(camera->position(), cameraAt);
    EXPECT_EQ(back->position(), backAt);
}

// The two calls are separate: changeAnimator raises the flag, and changeAnimationOB begins the
// wait.
TEST(CameraChange, PlayRaisesTransitionAndTheClipsCallHidesTheObjectTwoSecondsLater) {
    eng::Scene scene;
    eng::SceneObject* camera = scene.createObject("Camera");
    auto* animator = camera->addComponent<eng::Animator>();
    auto* change = camera->addComponent<game::ChangeCameraScript>();
    eng::SceneObject* leftover = scene.createObject("Workshop Leftover");
    change->_cameraAnimator = animator;
    change->animationOB = leftover;
    scene.runFrame(kFrame);
    EXPECT_FALSE(animator->getBool("Transition"));

    change->changeAnimator();
    EXPECT_TRUE(animator->getBool("Transition"));
    change->changeAnimationOB();
    for (int i = 0; i < 95; ++i) scene.runFrame(kFrame); // 1.9 s
    EXPECT_TRUE(leftover->shownSelf());
    scene.time().scale = 0.0f; // a paused game holds the wait
    // These 50 frames would add a full second if the wait ignored the time scale, taking 1.9 s to
    // 2.9 s.
    for (int i = 0; i < 50; ++i) scene.runFrame(kFrame);
    EXPECT_TRUE(leftover->shownSelf());
    scene.time().scale = 1.0f;
    // Ten more frames bring the unpaused total to 2.1 s, just past the wait.
    for (int i = 0; i < 10; ++i) scene.runFrame(kFrame);
    EXPECT_FALSE(leftover->shownSelf());
}

// Sync on and a target of 144 are set first, so a script that did nothing would fail. The -1 must
// pass through unchanged.
TEST(FrameRate, StartTurnsVerticalSyncOffAndSetsTheTarget) {
    for (int target : {60, 30, -1}) {
        eng::Scene scene;
        scene.time().verticalSync = true;
        scene.time().targetFrameRate = 144;
        scene.createObject("Frame Rate")->addComponent<game::FPSScript>()->targetFrameRate = target;
        scene.runFrame(kFrame);
        EXPECT_FALSE(scene.time().verticalSync) << target;
        EXPECT_EQ(scene.time().targetFrameRate, target);
    }
}

TEST(FrameRate, DefaultsToSixty) { EXPECT_EQ(game::FPSScript().targetFrameRate, 60); }

} // namespace
