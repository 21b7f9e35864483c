/*
 * Runs the fade overlay and the level reload of a ResetLevel component in a small scene. The same
 * build method makes the first scene and each reloaded one, and it points reset at the new
 * component, so a test does not keep one from a scene that is gone. The scene builder records the
 * index of each load, so the length of loads is the number of reloads. SetUp already runs one
 * frame, which takes 0.02 s off the fade time.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/util/ResetLevel.h"

using namespace game;

namespace {

class Reset : public ::testing::Test {
protected:
    void SetUp() override {
        scene.setSceneBuilder([this](eng::Scene& s, int index) {
            loads.push_back(index);
            build(s);
            return true;
        });
        build(scene);
        frame();
    }
    void build(eng::Scene& s) {
        eng::SceneObject* overlay = s.createObject("Fade");
        auto* animator = overlay->addComponent<eng::Animator>();
        reset = s.createObject("Reset")->addComponent<ResetLevel>();
        reset->fadeOB = overlay;
        reset->fadeOBAnimator = animator;
        reset->fadeOut = fadeOut;
    }
    void frame(float dt = 0.02f) { scene.runFrame(dt); }

    eng::Scene scene;
    ResetLevel* reset = nullptr;
    // build copies this into the component, so a derived fixture has to set it before SetUp runs.
    float fadeOut = 0.5f;
    std::vector<int> loads;
};

TEST_F(Reset, TheOverlayGoesOnTheFirstFrameItsTimeRunsBelowZeroAndStaysGone) {
    int frames = 1; // SetUp ran one
    while (reset->fadeOB->shownSelf()) {
        frame(0.035f);
        ++frames;
        ASSERT_LT(frames, 100);
    }
    // 0.5 - 0.02 on the first frame, then 0.035 a frame: below zero on the 14th after it.
    EXPECT_EQ(frames, 15);
    EXPECT_TRUE(reset->faded);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(reset->fadeOB->shownSelf());
}

TEST_F(Reset, AReloadRequestedWhilePausedHappensAfterRealTime) {
    scene.time().scale = 0.0f;
    reset->resetarLevel();
    EXPECT_TRUE(reset->fadeOB->shownSelf());
    EXPECT_TRUE(reset->fadeOBAnimator->getBool("FadeIn"));
    for (int i = 0; i < 44; ++i) frame();
    EXPECT_TRUE(loads.empty()) << "0.88 s of real time";
    // These two frames bring the real time from 0.88 s to 0.92 s, and the reload falls between the
    // two.
    frame();
    frame();
    EXPECT_EQ(loads, std::vector<int>{0});
}

TEST_F(Reset, TwoRequestsReloadOnce) {
    reset->resetarLevel();
    frame();
    reset->resetarLevel();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(loads.size(), 1u) << "the reload ends the second sequence";
}

class ResetAtZero : public Reset {
protected:
    ResetAtZero() { fadeOut = 0.0f; }
};

TEST_F(ResetAtZero, AnOverlayWithNoTimeStaysVisible) {
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(reset->fadeOB->shownSelf());
}

} // namespace
