/*
 * Runs a scene by hand with fixed frame lengths and checks when coroutine sequences resume, how
 * often physics steps, and how scale and pause act on the game and real clocks. The fixture's
 * component logs a word as its sequences get past their waits, so a test starts a sequence, runs a
 * known number of frames and compares the log with the time that must have passed. One test has a
 * scene system and a component write into the same log to show the order of phases within a frame.
 * The random source is tested on its own, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "recorder.h"

using namespace eng;
using testing_support::countOf;
using testing_support::journal;
using testing_support::Recorder;

namespace {

// The log gets an entry once a wait is over, so its length and last word tell how far the
// sequences have come.
class Waiter : public Component {
public:
    std::vector<std::string> log;
    Sequence gameWait(double seconds) {
        log.push_back("begin");
        co_await waitSeconds(seconds);
        log.push_back("game");
    }
    Sequence realWait(double seconds) {
        co_await waitRealSeconds(seconds);
        log.push_back("real");
    }
    Sequence twoSteps() {
        log.push_back("one");
        co_await nextFrame();
        log.push_back("two");
        co_await waitSeconds(0.1);
        log.push_back("three");
    }
};

class Timing : public ::testing::Test {
protected:
    // The journal is reached through a free function and not held by the fixture, so it is emptied
    // here to let step counts start from zero in each test.
    void SetUp() override { journal().clear(); }
    Scene scene;
    // Creates the object on first use and hands out the same component afterwards. The cached
    // pointer is not reset when the object is destroyed, so a test must not call this after
    // destroying it.
    Waiter* waiter() {
        if (!waiter_) waiter_ = scene.createObject("w")->addComponent<Waiter>();
        return waiter_;
    }
    Waiter* waiter_ = nullptr;
};

TEST_F(Timing, FirstStepRunsInsideTheStartingCall) {
    waiter()->startSequence(waiter()->gameWait(0.5));
    ASSERT_EQ(waiter()->log.size(), 1u);
    EXPECT_EQ(waiter()->log[0], "begin");
}

TEST_F(Timing, GameTimeWaitStandsStillAtScaleZeroWhileRealTimeWaitRuns) {
    waiter()->startSequence(waiter()->gameWait(0.3));
    waiter()->startSequence(waiter()->realWait(0.3));
    scene.time().scale = 0.0f;
    // The game clock does not move in these frames, so the game-time wait still has its full 0.3 s
    // to go when the scale returns to 1.
    for (int i = 0; i < 30; ++i) scene.runFrame(0.02f); // 0.6 s of real time
    EXPECT_EQ(waiter()->log, (std::vector<std::string>{"begin", "real"}));
    scene.time().scale = 1.0f;
    for (int i = 0; i < 14; ++i) scene.runFrame(0.02f); // 0.28 s
    EXPECT_EQ(waiter()->log.size(), 2u);
    scene.runFrame(0.02f); // 0.30 s
    EXPECT_EQ(waiter()->log.back(), "game");
    EXPECT_EQ(waiter()->runningSequences(), 0u);
}

TEST_F(Timing, SeveralSequencesOfOneComponentRunTogether) {
    waiter()->startSequence(waiter()->twoSteps());
    // 0.05 s falls between the second frame (0.04 s) and the third (0.06 s); the wait ends on the
    // first frame that reaches it.
    waiter()->startSequence(waiter()->gameWait(0.05));
    scene.runFrame(0.02f);
    scene.runFrame(0.02f);
    scene.runFrame(0.02f);
    // one, begin at start; two after the first frame; game after 0.06 s
    EXPECT_EQ(waiter()->log, (std::vector<std::string>{"one", "begin", "two", "game"}));
    // The 0.1 s wait began at 0.02 s, after the first frame, so it is due at 0.12 s. Nine frames
    // in all bring the clock to 0.18 s.
    for (int i = 0; i < 6; ++i) scene.runFrame(0.02f);
    EXPECT_EQ(waiter()->log.back(), "three");
}

TEST_F(Timing, SequencesEndWithTheirComponent) {
    waiter()->startSequence(waiter()->gameWait(0.1));
    scene.destroy(&waiter()->object());
    // Ten frames make 0.2 s, past the end of the 0.1 s wait, so a sequence that outlived its
    // component would be resumed here.
    for (int i = 0; i < 10; ++i) scene.runFrame(0.02f);
    EXPECT_EQ(scene.objectCount(), 0u); // and no crash: the frame was freed with it
}

TEST_F(Timing, SequencesPauseWhileTheirObjectIsHidden) {
    waiter()->startSequence(waiter()->gameWait(0.1));
    waiter()->object().setShown(false);
    // Game time goes on while the object is hidden: these frames add 0.2 s. The single 0.02 s
    // frame after showing it is too short for a 0.1 s wait that had stood still.
    for (int i = 0; i < 10; ++i) scene.runFrame(0.02f);
    EXPECT_EQ(waiter()->log.size(), 1u);
    waiter()->object().setShown(true);
    scene.runFrame(0.02f);
    EXPECT_EQ(waiter()->log.back(), "game") << "the wait was over, so it resumes at once";
}

TEST_F(Timing, ALongFrameRunsSeveralPhysicsStepsAndScaleZeroRunsNone) {
    auto* r = scene.createObject("r")->addComponent<Recorder>();
    (void)r;
    // Physics advances in fixed steps of 0.02 s, so a frame of 0.1 s owes five of them.
    scene.runFrame(0.1f);
    EXPECT_EQ(countOf("r.physics"), 5);
    EXPECT_EQ(scene.physicsStepCount(), 5);
    scene.time().scale = 0.0f;
    scene.runFrame(0.1f);
    EXPECT_EQ(countOf("r.physics"), 5);
    scene.time().scale = 0.5f;
    scene.runFrame(0.08f); // owes 0.04 s: two steps
    EXPECT_EQ(countOf("r.physics"), 7);
}

// The pause holds the frame at scale 0 without touching the game's own scale, so
// letting go runs whatever scale the game has then, even one it set meanwhile.
TEST_F(Timing, APauseHoldsGameTimeAndPhysicsButLeavesTheScaleToTheGame) {
    auto* r = scene.createObject("r")->addComponent<Recorder>();
    (void)r;
    waiter()->startSequence(waiter()->gameWait(0.1));
    waiter()->startSequence(waiter()->realWait(0.1));
    struct Case {
        const char* what;
        float scaleBefore;
        // Changed only after the pause is on, to show that the frame step stays 0 even with a
        // scale of 1.
        float scaleSetWhilePaused; // negative: left alone
        float scaleAfter;
    };
    const Case cases[] = {
        {"a running game runs again", 1.0f, -1.0f, 1.0f},
        {"a screen's freeze stays frozen", 0.0f, -1.0f, 0.0f},
        {"a scale the game changed meanwhile is the one that runs", 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.time().scale = c.scaleBefore;
        scene.time().paused = true;
        const double gameBefore = scene.time().gameSeconds;
        const double realBefore = scene.time().realSeconds;
        const int stepsBefore = countOf("r.physics");
        if (c.scaleSetWhilePaused >= 0.0f) scene.time().scale = c.scaleSetWhilePaused;
        for (int i = 0; i < 10; ++i) scene.runFrame(0.02f);
        EXPECT_EQ(scene.time().step, 0.0f);
        // Exact comparison is right here, since a paused frame must add nothing at all to the game
        // clock.
        EXPECT_EQ(scene.time().gameSeconds, gameBefore);
        EXPECT_GT(scene.time().realSeconds, realBefore) << "real time runs on";
        EXPECT_EQ(countOf("r.physics"), stepsBefore);
        scene.time().paused = false;
        EXPECT_EQ(scene.time().scale, c.scaleAfter);
        scene.runFrame(0.02f);
        EXPECT_FLOAT_EQ(scene.time().step, 0.02f * c.scaleAfter);
    }
    // The real-time wait ended during the first pause; the game-time one ran
    // only in the frames after a pause with a scale of 1.
    EXPECT_EQ(waiter()->log, (std::vector<std::string>{"begin", "real"}));
    // The first and third cases each ran one frame at scale 1, which makes 0.04 s of the 0.1 s
    // wait. Four more frames bring it to 0.12 s.
    for (int i = 0; i < 4; ++i) scene.runFrame(0.02f);
    EXPECT_EQ(waiter()->log.back(), "game");
}

TEST_F(Timing, DeltaTimeIsScaledAndTheUnscaledStepIsKept) {
    scene.time().scale = 0.5f;
    scene.runFrame(0.04f);
    EXPECT_FLOAT_EQ(scene.time().step, 0.02f);
    EXPECT_FLOAT_EQ(scene.time().realStep, 0.04f);
    // The clocks are compared with a tolerance because the frame length is a float: 0.04f is about
    // 9e-10 away from 0.04.
    EXPECT_NEAR(scene.time().gameSeconds, 0.02, 1e-9);
    EXPECT_NEAR(scene.time().realSeconds, 0.04, 1e-9);
}

// Records the frame phases so that their order can be checked.
class PhaseProbe : public SceneSystem {
public:
    std::vector<std::string>& log;
    explicit PhaseProbe(std::vector<std::string>& l) : log(l) {}
    void processInput(Scene&) override { log.push_back("input"); }
    void physicsStep(Scene&, float) override { log.push_back("simulate"); }
    void render(Scene&) override { log.push_back("render"); }
    void objectDestroyed(SceneObject&) override { log.push_back("destroyed"); }
};

// The log pointer is set after the component has been added, and must be set before the first
// frame, whose callbacks write through it.
class PhaseComponent : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void onPhysicsStep() override { log->push_back("physics"); }
    void onFrame() override {
        log->push_back("frame");
        // onFrame runs again in the second frame; without this flag it would start a second
        // sequence there.
        if (!started) {
            started = true;
            startSequence(step());
        }
    }
    Sequence step() {
        co_await nextFrame();
        log->push_back("sequence");
        // The destruction is only requested here. The system hears of it after render, so the
        // object lasts until the end of the frame.
        scene().destroy(&object());
    }
    bool started = false;
};

TEST_F(Timing, FrameOrderIsInputPhysicsFrameSequencesRenderDestruction) {
    std::vector<std::string> log;
    scene.addSystem<PhaseProbe>(log);
    auto* c = scene.createObject("c")->addComponent<PhaseComponent>();
    c->log = &log;
    // This frame only starts the sequence, which stops at nextFrame. The log is then cleared so
    // that it holds just the second frame, the one in which the sequence resumes and destroys the
    // object.
    scene.runFrame(0.02f);
    log.clear();
    scene.runFrame(0.02f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"input", "physics", "simulate", "frame", "sequence", "render", "destroyed"}));
}

TEST(RandomSource, IntegerUpperBoundIsExclusiveAndFloatBoundsInclusive) {
    eng::Random r(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        sawLow |= v == 1;
        // 3 is the largest value the exclusive bound of 4 allows. Seeing both ends shows that the
        // range is not narrower than promised.
        sawHigh |= v == 3;
        float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    eng::Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000)) << "a seed reproduces the run";
}

} // namespace
