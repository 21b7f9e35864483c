/*
 * Steps tweens through a scene by hand and checks where they leave an object's position or scale.
 * A test starts a tween, advances the clock with scene.runFrame and reads the object back, so
 * progress depends on the seconds passed to those calls and not on real time. The completion
 * counter is shared by the tweens of one test, which shows both that a finished tween reports once
 * and that a replaced, cancelled or orphaned one stays quiet. Checks of eased values in mid-flight
 * sit at half time, where the easing gives 0.75.
 */
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "engine/anim/tween.h"

using namespace eng;
using anim_test::AnimScene;

namespace {

class TweenTest : public AnimScene {
protected:
    // The position is relative to the parent when one is given: Part at (0, 0, 0) under Slot at
    // (5, 0, 0) stands at world x 5.
    SceneObject& make(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject* o = scene.createObject(name, parent);
        o->setLocalPosition(position);
        return *o;
    }
    int completions = 0;
    TweenDone countCompletion() {
        return [this] { ++completions; };
    }
};

TEST_F(TweenTest, FollowingAMovingTargetEndsExactlyOnIt) {
    SceneObject& ore = make("Ore", Vec3(0, 0, 0));
    SceneObject& magnet = make("Magnet", Vec3(10, 0, 0));
    TweenHandle pull = tweenFollow(ore, magnet, 1.0f, countCompletion());
    // Five steps of 0.1 s reach the middle of the one-second tween while the magnet sinks to (10,
    // -5, 0), so the eased point is (7.5, -3.75, 0). Blending towards the magnet's starting place
    // would leave y at 0.
    for (int i = 0; i < 5; ++i) {
        magnet.setLocalPosition(magnet.localPosition() + Vec3(0, -1, 0));
        scene.runFrame(0.1f);
    }
    // Halfway in time, ease-out puts it three quarters of the way to where the magnet is now.
    Vec3 expected = glm::mix(Vec3(0, 0, 0), magnet.position(), tweenEasing(0.5f));
    EXPECT_NEAR(ore.position().x, expected.x, 1e-3f);
    EXPECT_NEAR(ore.position().y, expected.y, 1e-3f);
    EXPECT_TRUE(pull.running());
    for (int i = 0; i < 5; ++i) {
        magnet.setLocalPosition(magnet.localPosition() + Vec3(0, -1, 0));
        scene.runFrame(0.1f);
    }
    // Compared exactly, because the last step has to put the ore on the magnet's current position,
    // (10, -10, 0), with no rounding left over from the blend.
    EXPECT_EQ(ore.position(), magnet.position());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pull.running());
    magnet.setLocalPosition(Vec3(50, 0, 0));
    scene.runFrame(0.1f);
    EXPECT_EQ(ore.position(), Vec3(10, -10, 0)) << "a finished tween lets go";
    EXPECT_EQ(completions, 1);
}

// The magnet moves from x 4 to x 8 and is followed there for one frame before it goes. The last
// two quarter-second frames have no target to read, so ending at 8 shows that the position is
// remembered along the way and not just at the start.
TEST_F(TweenTest, AFollowedTargetThatIsDestroyedIsReachedAtItsLastKnownPosition) {
    SceneObject& ore = make("Ore", Vec3(0, 0, 0));
    SceneObject& magnet = make("Magnet", Vec3(4, 0, 0));
    tweenFollow(ore, magnet, 1.0f, countCompletion());
    scene.runFrame(0.25f);
    magnet.setLocalPosition(Vec3(8, 0, 0));
    scene.runFrame(0.25f);
    scene.destroy(&magnet);
    scene.runFrame(0.25f);
    scene.runFrame(0.25f);
    EXPECT_EQ(ore.position(), Vec3(8, 0, 0));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ScaleTweenEasesToAUniformScaleInGameTime) {
    SceneObject& icon = make("Icon", Vec3(0));
    icon.setLocalScale(Vec3(1, 2, 1));
    tweenScale(icon, 3.0f, 0.5f, countCompletion());
    scene.runFrame(0.25f);
    // Each axis blends from its own start: at 0.75, x has gone from 1 to 2.5 and y from 2 to 2.75.
    EXPECT_NEAR(icon.localScale().x, 1.0f + 2.0f * 0.75f, 1e-4f);
    EXPECT_NEAR(icon.localScale().y, 2.0f + 1.0f * 0.75f, 1e-4f);
    // The frame at time scale 0 adds nothing to the tween's clock, so the frame after it still has
    // the whole second half to cover.
    scene.time().scale = 0.0f;
    scene.runFrame(0.25f);
    EXPECT_NEAR(icon.localScale().x, 2.5f, 1e-4f) << "paused: no progress";
    scene.time().scale = 1.0f;
    scene.runFrame(0.25f);
    EXPECT_EQ(icon.localScale(), Vec3(3.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AZeroLengthTweenAppliesInsideTheCallAndOverridesARunningOne) {
    SceneObject& drill = make("Drill", Vec3(0));
    tweenScale(drill, 5.0f, 1.0f, countCompletion());
    scene.runFrame(0.1f);
    TweenHandle now = tweenScale(drill, 0.0f, 0.0f, countCompletion());
    EXPECT_EQ(drill.localScale(), Vec3(0.0f));
    // The count of 1 belongs to the zero-length tween alone, since the running one was replaced
    // and its callback is not called.
    EXPECT_EQ(completions, 1) << "completion is reported inside the call";
    EXPECT_FALSE(now.running());
    scene.runFrame(0.1f);
    EXPECT_EQ(drill.localScale(), Vec3(0.0f)) << "the older scale tween must not keep writing";

    SceneObject& fresh = make("Fresh", Vec3(0));
    tweenMove(fresh, Vec3(1, 2, 3), 0.0f);
    EXPECT_EQ(fresh.position(), Vec3(1, 2, 3));
    EXPECT_EQ(fresh.getComponent<Tweener>(), nullptr) << "nothing needs to run later";
}

TEST_F(TweenTest, WorldAndLocalMovesOnAChildAndReplacement) {
    SceneObject& slot = make("Slot", Vec3(5, 0, 0));
    SceneObject& part = make("Part", Vec3(0, 0, 0), &slot);
    // The target is a world position, so under a parent at x 5 the local x has to end at 5 for the
    // child to stand at world x 10.
    tweenMove(part, Vec3(10, 0, 0), 0.2f, countCompletion());
    scene.runFrame(0.1f);
    scene.runFrame(0.1f);
    EXPECT_NEAR(part.localPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(part.position().x, 10.0f, 1e-5f);
    EXPECT_EQ(completions, 1);

    TweenHandle first = tweenMoveLocal(part, Vec3(0, 10, 0), 1.0f, countCompletion());
    scene.runFrame(0.1f);
    TweenHandle second = tweenMoveLocal(part, Vec3(0, -10, 0), 0.2f, countCompletion());
    EXPECT_FALSE(first.running()) << "a new position tween replaces the running one";
    EXPECT_TRUE(second.running());
    scene.runFrame(0.1f);
    scene.runFrame(0.1f);
    EXPECT_FALSE(second.running());
    EXPECT_EQ(part.localPosition(), Vec3(0, -10, 0));
    // Another second of frames runs past the time at which the first tween would have ended, so a
    // leftover of it would show by pulling y towards 10.
    for (int i = 0; i < 10; ++i) scene.runFrame(0.1f);
    EXPECT_EQ(part.localPosition(), Vec3(0, -10, 0));
    EXPECT_EQ(completions, 2) << "the replaced tween reports nothing";
}

TEST_F(TweenTest, ACancelledTweenStopsWhereItIs) {
    SceneObject& drill = make("Drill", Vec3(0));
    TweenHandle move = tweenMove(drill, Vec3(10, 0, 0), 1.0f, countCompletion());
    scene.runFrame(0.5f);
    Vec3 halfway = drill.position();
    move.cancel();
    EXPECT_FALSE(move.running());
    // These 2.5 s go well past the tween's one-second length, so a late write or a late completion
    // would be caught.
    for (int i = 0; i < 5; ++i) scene.runFrame(0.5f);
    EXPECT_EQ(drill.position(), halfway);
    EXPECT_EQ(completions, 0);
}

// The ore carries a position tween and a scale tween at once, and destroying it has to end both.
// The twenty frames at the end cover 2 s, longer than either tween would have run.
TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedStopsSilently) {
    SceneObject& ore = make("Ore", Vec3(0));
    SceneObject& magnet = make("Magnet", Vec3(3, 0, 0));
    TweenHandle pull = tweenFollow(ore, magnet, 1.0f, countCompletion());
    TweenHandle grow = tweenScale(ore, 2.0f, 1.0f, countCompletion());
    scene.runFrame(0.1f);
    scene.destroy(&ore);
    scene.runFrame(0.1f);
    EXPECT_FALSE(pull.running());
    EXPECT_FALSE(grow.running());
    pull.cancel(); // a handle outliving its object is harmless
    for (int i = 0; i < 20; ++i) scene.runFrame(0.1f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(scene.findByPath("/Ore"), nullptr);
}

// Starts a scale tween from its own frame update, as a game component would.
class Kicker : public Component {
public:
    float target = 2.0f;
    void onFrame() override {
        // The increment has to come first, because the line below reads the new value. Frame 1
        // starts a long tween to scale 1, which changes nothing visible, and frame 2 replaces it
        // with the one under test.
        if (++frame == 2) tweenScale(object(), target, 0.2f);
        if (frame == 1) tweenScale(object(), 1.0f, 5.0f); // puts a Tweener after this component
    }
    int frame = 0;
};

TEST_F(TweenTest, ATweenStartedDuringAFrameTakesItsFirstStepOnTheNextFrameWhateverTheComponentOrder) {
    SceneObject& icon = make("Icon", Vec3(0));
    icon.addComponent<Kicker>();
    scene.runFrame(0.1f);
    scene.runFrame(0.1f); // the Tweener runs after the Kicker in this frame
    EXPECT_EQ(icon.localScale(), Vec3(1.0f));
    scene.runFrame(0.1f);
    // One step of 0.1 s out of 0.2 s is half time, so the scale is 1.75. Had the tween also
    // stepped in the frame that started it, it would already be finished at 2.
    EXPECT_NEAR(icon.localScale().x, 1.0f + tweenEasing(0.5f), 1e-4f);
}

TEST_F(TweenTest, ACompletionMayChainTheNextTweenOrDestroyTheObject) {
    SceneObject& drill = make("Drill", Vec3(0));
    Ref<SceneObject> alive(&drill);
    // Frame 1 ends the growth and starts the shrinking from inside its completion. Frame 2 ends
    // the shrinking, whose completion destroys the object while its own tween is reporting, and
    // the third frame shows that updates carry on after that. Past the loop only the Ref may be
    // asked, since drill then refers to a destroyed object.
    tweenScale(drill, 2.0f, 0.1f, [&] { tweenScale(drill, 0.0f, 0.1f, [&] { scene.destroy(&drill); }); });
    for (int i = 0; i < 3; ++i) scene.runFrame(0.1f);
    EXPECT_FALSE(alive);
}

} // namespace
