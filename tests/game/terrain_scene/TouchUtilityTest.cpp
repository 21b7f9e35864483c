// Touches are read through a live reader's scene; nothing is read from a scene
// that is gone (the address sanitizer would report any read of one).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "game/terrain/RuntimeCircleClipper.h"
#include "game/terrain/TouchUtility.h"

using namespace game;
using eng::Vec2;

namespace {

struct FingerScene {
    FingerScene() { reader = scene->createObject("Touch")->addComponent<RuntimeCircleClipper>(); }
    void press(Vec2 at) {
        scene->input().beginFrame();
        scene->input().pointerDown(at);
    }
    std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>();
    RuntimeCircleClipper* reader = nullptr;
};

TEST(TouchUtilityTest, OnceTheReadersSceneIsGoneNoTouchesAreRead) {
    {
        FingerScene s;
        s.press({10, 20});
        ASSERT_EQ(TouchUtility::TouchCount(), 1);
        EXPECT_EQ(TouchUtility::GetTouch(0).position, Vec2(10, 20));
        EXPECT_EQ(TouchUtility::TouchEvents().size(), 1u);
        s.scene.reset(); // torn down as a whole: no destroy callbacks run
        EXPECT_EQ(TouchUtility::TouchCount(), 0);
        EXPECT_EQ(TouchUtility::GetTouch(0).position, Vec2(0.0f));
        EXPECT_TRUE(TouchUtility::TouchEvents().empty());
    }
    EXPECT_EQ(TouchUtility::TouchCount(), 0);
}

TEST(TouchUtilityTest, TheLatestLiveReaderIsReadAndADestroyedReaderUnbinds) {
    FingerScene first, second;
    first.press({1, 1});
    second.press({2, 2});
    second.scene->input().pointerDown({3, 3});
    EXPECT_EQ(TouchUtility::GetTouch(0).position, Vec2(3, 3)) << "the scene made last";
    EXPECT_EQ(TouchUtility::TouchEvents().size(), 2u);

    second.scene->destroy(second.reader);
    second.scene->flushDestroyed();
    EXPECT_EQ(TouchUtility::GetTouch(0).position, Vec2(1, 1)) << "back to the reader still alive";
    first.scene.reset();
    EXPECT_EQ(TouchUtility::TouchCount(), 0) << "the second scene has no reader any more";
}

} // namespace
