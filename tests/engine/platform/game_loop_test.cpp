// The headless loop ends early when the game asks to quit, after finishing the
// frame that asked, so the scene's quit path runs as it does when a window closes.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/platform/game_loop.h"

namespace eng {
namespace {

class QuitsOnFrame : public Component {
public:
    long quitAt = 0;
    long frames = 0;
    void onFrame() override {
        if (++frames == quitAt) scene().requestQuit();
    }
};

TEST(GameLoopTest, AQuitRequestEndsTheHeadlessRunAfterThatFrame) {
    Scene scene;
    auto* quitter = scene.createObject("quitter")->addComponent<QuitsOnFrame>();
    quitter->quitAt = 7;
    GameLoop loop(scene);
    long afterFrames = 0;
    loop.setAfterFrame([&](long) { ++afterFrames; });
    const LoopStats stats = loop.runHeadless(100, 1.0f / 60.0f);
    EXPECT_TRUE(scene.quitRequested());
    EXPECT_EQ(stats.frames, 7);
    EXPECT_EQ(quitter->frames, 7);
    EXPECT_EQ(afterFrames, 7) << "the asking frame is finished";
}

TEST(GameLoopTest, WithoutAQuitRequestEveryFrameRuns) {
    Scene scene;
    auto* quitter = scene.createObject("quitter")->addComponent<QuitsOnFrame>();
    quitter->quitAt = -1;
    GameLoop loop(scene);
    EXPECT_EQ(loop.runHeadless(12, 1.0f / 60.0f).frames, 12);
    EXPECT_FALSE(scene.quitRequested());
}

} // namespace
} // namespace eng
