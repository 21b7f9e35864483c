/*
 * These tests build small scenes from JSON, step them with fixed frame times and compare the
 * resulting positions, colours and states with values worked out by hand. Within a frame an
 * animator first checks its transitions, then advances the clip of the state it is in and writes
 * the tracks to the objects, which is why a newly entered state already shows one step of
 * movement. Most clips move 10 units in one second, so a frame of 0.1 s is worth one unit. Flags
 * and play() calls made between frames show their effect in the next one.
 */
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"

using namespace eng;
using anim_test::AnimScene;
using anim_test::Counter;
using anim_test::Tint;

namespace {

// x goes 0 -> 10 over one second.
const char* kSlideClip = R"({"name": "slide", "length": 1,
    "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]})";

class AnimatorTest : public AnimScene {
protected:
    // The path must name an object that has an Animator: a missing object throws in at(), but a
    // missing component would be a null dereference.
    Animator& animator(const std::string& path) { return *at(path).getComponent<Animator>(); }
    float x(const std::string& path) { return at(path).localPosition().x; }
};

TEST_F(AnimatorTest, AFlagSwitchesStateOnTheNextFrameAndTheNewClipMovesTheObject) {
    load(std::string(R"([{"name": "Label", "components": [{"type": "Animator",
        "states": [{"name": "Idle", "clip": "still"}, {"name": "Pulse", "clip": "rise"}],
        "transitions": [{"from": "Idle", "to": "Pulse", "conditions": [{"flag": "Plus"}]},
                        {"from": "Pulse", "to": "Idle", "conditions": [{"flag": "Plus", "value": false}]}],
        "clips": [{"name": "still", "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
                  {"name": "rise", "length": 1, "tracks": [{"property": "position",
                       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 10, 0]}]}]}]}]}])"));
    Animator& a = animator("/Label");
    frames(3, 0.1f);
    EXPECT_EQ(a.currentState(), "Idle");
    // The "still" clip has a single key at 0, which gives Idle a position to write. The return to
    // Idle below relies on it to put the label back.
    EXPECT_FLOAT_EQ(at("/Label").localPosition().y, 0.0f);

    a.setBool("Plus", true);
    EXPECT_TRUE(a.getBool("Plus"));
    EXPECT_EQ(a.currentState(), "Idle") << "flags take effect on the animator's next frame";
    // The switch and the first step of the new clip share this frame: 0.1 s of a clip that rises
    // 10 units in 1 s gives y = 1, and two more frames give 3.
    frames(1, 0.1f);
    EXPECT_EQ(a.currentState(), "Pulse");
    EXPECT_NEAR(at("/Label").localPosition().y, 1.0f, 1e-4f);
    frames(2, 0.1f);
    EXPECT_NEAR(at("/Label").localPosition().y, 3.0f, 1e-4f);

    a.setBool("Plus", false);
    frames(1, 0.1f);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FLOAT_EQ(at("/Label").localPosition().y, 0.0f);
    // Asking for a flag that was never set gives false and is no error.
    EXPECT_FALSE(a.getBool("NeverSet"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToFinishEvenWhenTheConditionsHold) {
    load(std::string(R"([{"name": "Hand", "components": [{"type": "Animator", "defaultState": "Tap",
        "states": [{"name": "Tap", "clip": "slide"}, {"name": "Rest"}],
        "transitions": [{"from": "Tap", "to": "Rest", "waitsForClip": true, "conditions": [{"flag": "Off"}]}],
        "clips": [)") +
         kSlideClip + "]}]}]");
    Animator& a = animator("/Hand");
    // The condition holds from the first frame, so only the wait for the clip can keep the state
    // at Tap.
    a.setBool("Off", true);
    frames(10, 0.1f); // the clip reaches its end on the tenth frame
    EXPECT_EQ(a.currentState(), "Tap");
    EXPECT_TRUE(a.currentClipFinished());
    // Transitions are checked before the clip advances, so the end reached in one frame is acted
    // on in the following one.
    frames(1, 0.1f);
    EXPECT_EQ(a.currentState(), "Rest");
    EXPECT_FLOAT_EQ(x("/Hand"), 10.0f) << "a state without a clip writes nothing";
}

TEST_F(AnimatorTest, AFinishedClipWaitsForItsConditionAndAnyStateTransitionsDoNotReenterThemselves) {
    load(std::string(R"([{"name": "Hand", "components": [{"type": "Animator",
        "states": [{"name": "Tap", "clip": "slide"}, {"name": "Rest", "clip": "slide"}],
        "transitions": [{"from": "Tap", "to": "Rest", "waitsForClip": true, "conditions": [{"flag": "Off"}]},
                        {"from": "*", "to": "Tap", "conditions": [{"flag": "Again"}]}],
        "clips": [)") +
         kSlideClip + "]}]}]");
    Animator& a = animator("/Hand");
    // Runs to 1.5 s, well past the end of the one-second clip, with the condition still unmet.
    frames(15, 0.1f);
    EXPECT_EQ(a.currentState(), "Tap") << "exit time alone is not enough";
    EXPECT_FLOAT_EQ(x("/Hand"), 10.0f) << "a once clip holds its last frame";
    a.setBool("Off", true);
    // Rest plays the same clip but from its own start, so x falls from 10 to 1 instead of holding
    // the end.
    frames(1, 0.1f);
    EXPECT_EQ(a.currentState(), "Rest");
    EXPECT_NEAR(x("/Hand"), 1.0f, 1e-4f);

    // The flag stays true for all three frames. Tap is entered once and reaches 0.3 s, x = 3;
    // entering it anew each frame would leave x at 1. "Off" is also still true, but the way back
    // to Rest must wait for the clip to end.
    a.setBool("Again", true);
    frames(3, 0.1f);
    EXPECT_EQ(a.currentState(), "Tap");
    EXPECT_NEAR(x("/Hand"), 3.0f, 1e-4f) << "an any-state transition must not restart its own target every frame";
}

TEST_F(AnimatorTest, LoopingWrapsWhileOnceHoldsTheLastFrame) {
    load(R"([{"name": "Once", "components": [{"type": "Animator", "states": [{"name": "S", "clip": "c"}],
              "clips": [{"name": "c", "length": 1, "tracks": [{"property": "position",
                  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]}]}]},
             {"name": "Loop", "components": [{"type": "Animator", "states": [{"name": "S", "clip": "c", "speed": 2}],
              "clips": [{"name": "c", "length": 1, "loop": true, "tracks": [{"property": "position",
                  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]}]}]}])");
    frames(7, 0.1f); // the looping one plays at double speed: 1.4 s of clip time
    // The single pass is at 0.7 s, x = 7. The looping one has 1.4 s behind it, which wraps to 0.4
    // s and gives x = 4.
    EXPECT_NEAR(x("/Once"), 7.0f, 1e-4f);
    EXPECT_NEAR(x("/Loop"), 4.0f, 1e-3f);
    frames(8, 0.1f); // 1.5 s; the looping one at 3.0 s of clip time
    EXPECT_FLOAT_EQ(x("/Once"), 10.0f);
    EXPECT_TRUE(animator("/Once").currentClipFinished());
    // 3.0 s is three whole passes, so the looping object is back near the start while the other
    // one stays at 10.
    EXPECT_LT(x("/Loop"), 1.0f);
}

// Events at the start and in the middle of a one-second looping clip.
struct EventCase {
    // Seconds per frame. Multiplied by the number of frames, it gives the stretch of clip time in
    // which the expected events are counted.
    float step;
    int frames;
    int atStart; // event at 0
    int atMiddle; // event at 0.5
};

class AnimatorEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEvents, FireOncePerPassIncludingWrapsInsideOneFrame) {
    const EventCase& c = GetParam();
    load(R"([{"name": "Listener", "id": "listener", "components": [{"type": "Counter"}]},
             {"name": "Camera", "components": [{"type": "Counter"}, {"type": "Animator",
                 "states": [{"name": "S", "clip": "c"}],
                 "events": [{"name": "middle", "calls": [{"target": "#listener", "handler": "ping"}]}],
                 "clips": [{"name": "c", "length": 1, "loop": true,
                            "events": [{"time": 0.5, "name": "middle"}, {"time": 0, "name": "add", "arg": "3"}]}]}]}])");
    // The two events take different ways: "middle" is bound to a list that calls the other object,
    // while "add" has no binding and goes to a handler of that name on the animator's own object,
    // with its text argument "3" read as a number.
    frames(c.frames, c.step);
    EXPECT_EQ(at("/Listener").getComponent<Counter>()->pings, c.atMiddle) << "bound event list";
    // Each pass adds 3, so a total of 9 stands for three starts. A lost or doubled event changes
    // the sum, and so does a lost argument.
    EXPECT_EQ(at("/Camera").getComponent<Counter>()->total, 3 * c.atStart) << "handler on the animator's object";
    EXPECT_EQ(at("/Camera").getComponent<Counter>()->pings, 0) << "a bound event does not also go to the own object";
}

// An event counts from the moment it lies at or after a frame's start and before its end. In 2.7 s
// the starts are 0, 1, 2 and the middles 0.5, 1.5, 2.5, three each. In 1.75 s there are two each.
// A single frame of 2.5 s has starts at 0, 1, 2 but middles only at 0.5 and 1.5, since 2.5 is the
// frame's very end and belongs to the next one.
INSTANTIATE_TEST_SUITE_P(Steps, AnimatorEvents,
                         ::testing::Values(EventCase{0.3f, 9, 3, 3}, // 2.7 s, wraps between frames
                                           EventCase{0.25f, 7, 2, 2}, // a wrap lands exactly on a frame end
                                           EventCase{2.5f, 1, 3, 2})); // one long frame spans two wraps

TEST_F(AnimatorTest, AnEventAtTheEndOfAOnceClipFiresOnceAndAnUnhandledOneWarnsOnce) {
    // The capture starts before the load, so it sees whatever is logged from then on.
    LogCapture log;
    load(R"([{"name": "Camera", "components": [{"type": "Counter"}, {"type": "Animator",
                 "states": [{"name": "S", "clip": "c"}],
                 "clips": [{"name": "c", "length": 1, "events": [{"time": 1, "name": "ping"}, {"time": 0.2, "name": "nobody"}]}]}]}])");
    // Runs 3 s over a one-second clip. The event sits exactly at the end, where the clip then
    // rests for many frames, so it must neither be missed on arrival nor fire again while the last
    // frame is held.
    frames(30, 0.1f);
    EXPECT_EQ(at("/Camera").getComponent<Counter>()->pings, 1);
    int warnings = 0;
    // The comparison adds 1 for each line that names the event and 0 for the others.
    for (auto& line : log.lines()) warnings += line.text.find("'nobody'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesGameTimeAnimatorsButNotUnscaledOnes) {
    std::string states = R"("states": [{"name": "S", "clip": "slide"}], "clips": [)" + std::string(kSlideClip) + "]";
    load(R"([{"name": "Game", "components": [{"type": "Animator", )" + states + R"(}]},
             {"name": "Fade", "components": [{"type": "Animator", "unscaledTime": true, )" +
         states + "}]}]");
    frames(2, 0.1f);
    // Two frames have passed, so both objects stand at 2. The next three move only the one on
    // unscaled time, to 5.
    scene.time().scale = 0.0f;
    frames(3, 0.1f);
    EXPECT_NEAR(x("/Game"), 2.0f, 1e-4f);
    EXPECT_NEAR(x("/Fade"), 5.0f, 1e-4f);
    scene.time().scale = 1.0f;
    // The frozen animator goes on from 2 to 3. The time spent at scale zero is not caught up.
    frames(1, 0.1f);
    EXPECT_NEAR(x("/Game"), 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorNeitherAdvancesNorWritesAndResumesWhereItWas) {
    load(std::string(
             R"([{"name": "Machine", "position": [-5, 0, 0], "components": [{"type": "Animator", "enabled": false,
        "states": [{"name": "Parked"}, {"name": "DriveOut", "clip": "slide"}],
        "transitions": [{"from": "Parked", "to": "DriveOut", "conditions": [{"flag": "Go"}]}],
        "clips": [)") +
         kSlideClip + "]}]}]");
    Animator& a = animator("/Machine");
    // A flag set on a disabled animator is kept, but the transition it allows waits until the
    // animator runs again.
    a.setBool("Go", true);
    frames(3, 0.1f);
    EXPECT_FLOAT_EQ(x("/Machine"), -5.0f);
    a.setEnabled(true);
    // The first of these frames already switches to DriveOut and advances, so three frames give x
    // = 3. The clip writes absolute positions, so the starting -5 plays no part.
    frames(3, 0.1f);
    EXPECT_EQ(a.currentState(), "DriveOut");
    EXPECT_NEAR(x("/Machine"), 3.0f, 1e-4f);
    a.setEnabled(false);
    // Moved by hand while the animator is off. If a disabled animator still wrote its tracks, this
    // value would be lost.
    at("/Machine").setLocalPosition(Vec3(-1, 0, 0));
    frames(3, 0.1f);
    EXPECT_FLOAT_EQ(x("/Machine"), -1.0f);
    a.setEnabled(true);
    // The clip continues from 0.3 s to 0.4 s, x = 4: neither the pause nor the hand-set position
    // shifted it.
    frames(1, 0.1f);
    EXPECT_NEAR(x("/Machine"), 4.0f, 1e-4f);
}

TEST_F(AnimatorTest, TracksReachChildrenByPathAndDriveRotationScaleColourAlphaAndVisibility) {
    load(R"([{"name": "Card", "components": [{"type": "Animator", "states": [{"name": "S", "clip": "c"}],
        "clips": [{"name": "c", "length": 1, "tracks": [
            {"path": "Handle/Icon", "property": "color", "keys": [{"time": 0, "value": [0, 0, 0, 1]}, {"time": 1, "value": [1, 1, 0, 0]}]},
            {"path": "Label", "property": "alpha", "keys": [{"time": 0, "value": [1]}, {"time": 1, "value": [0]}]},
            {"path": "Handle", "property": "shown", "keys": [{"time": 0, "value": [1]}, {"time": 0.5, "value": [0]}]},
            {"path": "Handle", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 80]}]},
            {"path": "Label", "property": "scale", "step": true,
             "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}]}],
        "children": [{"name": "Handle", "children": [{"name": "Icon", "components": [{"type": "Tint"}]}]},
                     {"name": "Label", "components": [{"type": "Tint"}]}]}])");
    // At a quarter of the clip, red has gone from 0 to 0.25, both alphas from 1 to 0.75, and the
    // rotation to 20 of its 80 degrees. The step track still holds 1, where blending towards its
    // key at 0.5 would give 1.5.
    frames(1, 0.25f);
    Color icon = at("/Card/Handle/Icon").getComponent<Tint>()->value;
    EXPECT_NEAR(icon.r, 0.25f, 1e-4f);
    EXPECT_NEAR(icon.a, 0.75f, 1e-4f);
    Color label = at("/Card/Label").getComponent<Tint>()->value;
    EXPECT_NEAR(label.a, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(label.r, 0.2f) << "an alpha track leaves the colour alone";
    EXPECT_FLOAT_EQ(label.b, 0.6f);
    EXPECT_TRUE(at("/Card/Handle").shownSelf());
    EXPECT_NEAR(at("/Card/Handle").localEulerAngles().z, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(at("/Card/Label").localScale().x, 1.0f) << "a step track holds its key";
    // Now at 0.75 s, past the keys at 0.5 for visibility and scale, so both have taken their
    // second value.
    frames(1, 0.5f);
    EXPECT_FALSE(at("/Card/Handle").shownSelf());
    EXPECT_FLOAT_EQ(at("/Card/Label").localScale().x, 2.0f);
}

TEST_F(AnimatorTest, ClipsComeFromAssetsAndPlayLikeInlineOnes) {
    std::string error;
    // The definitions go in before the scene is loaded because the state refers to the clip by
    // name only. The fixture does not clear this shared registry, so clip names should differ
    // between tests.
    ASSERT_TRUE(Assets::instance().addDefinitions(nlohmann::json::parse(R"({"animclip": {"AssetRise": {
        "length": 2, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 4, 0]}]}]}}})"),
                                                  error));
    load(
        R"([{"name": "Camera", "components": [{"type": "Animator", "states": [{"name": "S", "clip": "AssetRise"}]}]}])");
    // 0.5 s is a quarter of the two-second clip, which rises 4 units in all, so y = 1.
    frames(5, 0.1f);
    EXPECT_NEAR(at("/Camera").localPosition().y, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, BadClipDataIsReportedWithItsPlace) {
    std::string error;
    // Adding the definitions succeeds although all three clips are faulty. The faults are reported
    // when a clip is asked for by name, so the expected messages belong to the get() calls below.
    ASSERT_TRUE(Assets::instance().addDefinitions(nlohmann::json::parse(R"({"animclip": {
        "Typos": {"lop": true, "tracks": [{"property": "position", "keys": [{"time": "soon", "value": [0, 0, 0]}]}]},
        "Wobble": {"tracks": [{"path": "Arm", "property": "wobble", "keys": [{"time": 0, "value": [0]}]}]},
        "Short": {"tracks": [{"property": "color", "keys": [{"time": 0, "value": [1, 0, 0]}]}]}}})"),
                                                  error));
    auto& assets = Assets::instance();
    // One request reports both faults of this clip, the time that is no number and the misspelt
    // field, so reading does not stop at the first.
    EXPECT_EQ(assets.get("animclip", "Typos", error), nullptr);
    EXPECT_NE(error.find("field 'tracks'[0] field 'keys'[0]: field 'time' must be a number"), std::string::npos)
        << error;
    EXPECT_NE(error.find("unknown field 'lop'"), std::string::npos) << error;
    EXPECT_EQ(assets.get("animclip", "Wobble", error), nullptr);
    EXPECT_NE(error.find("track 0 ('Arm' wobble): unknown property 'wobble'"), std::string::npos) << error;
    // A colour key needs red, green, blue and alpha; this one has only three numbers.
    EXPECT_EQ(assets.get("animclip", "Short", error), nullptr);
    EXPECT_NE(error.find("'value' must hold 4 numbers"), std::string::npos) << error;
    EXPECT_EQ(assets.get("animclip", "NeverDefined", error), nullptr);
    EXPECT_NE(error.find("no animclip named 'NeverDefined'"), std::string::npos) << error;

    LogCapture log;
    load(R"([{"name": "Camera", "components": [{"type": "Animator", "states": [{"name": "S", "clip": "NeverDefined"}],
              "transitions": [{"from": "S", "to": "Gone"}]}]}])");
    frames(1, 0.1f);
    // One error is for the clip that does not exist, the other for the transition target. Neither
    // keeps the state S from being entered.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "/Camera (Animator): transition to unknown state 'Gone'"));
    EXPECT_EQ(animator("/Camera").currentState(), "S") << "the animator still runs what it could read";
}

TEST_F(AnimatorTest, PlayJumpsToAStateFromItsStart) {
    load(std::string(R"([{"name": "Gauge", "components": [{"type": "Animator",
        "states": [{"name": "Idle"}, {"name": "Fill", "clip": "slide"}], "clips": [)") +
         kSlideClip + "]}]}]");
    Animator& a = animator("/Gauge");
    a.play("Fill"); // before its start: the start must not fall back to the default state
    frames(2, 0.1f);
    EXPECT_EQ(a.currentState(), "Fill");
    EXPECT_NEAR(x("/Gauge"), 2.0f, 1e-4f);
    // Playing the state that is already current starts its clip over, so x is 1 after one frame
    // instead of 3. An any-state transition, by contrast, leaves its own target running.
    a.play("Fill");
    frames(1, 0.1f);
    EXPECT_NEAR(x("/Gauge"), 1.0f, 1e-4f);
}

} // namespace
