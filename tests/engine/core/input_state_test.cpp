// The frame's input keeps every press, move and release in order next to where
// the fingers are now, so nothing shorter than a frame is lost.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/input_state.h"

using namespace eng;

namespace {

// "B0@10,20" = finger 0 began at (10, 20); M moved, E ended.
std::vector<std::string> describe(const std::vector<Touch>& events) {
    std::vector<std::string> out;
    for (const Touch& t : events) {
        // Whatever is neither Began nor Moved prints as E, so a Stationary touch reads like an
        // ended one when a touch list is described.
        char phase = t.phase == TouchPhase::Began ? 'B' : t.phase == TouchPhase::Moved ? 'M' : 'E';
        // The casts cut off fractions, so 10.7 prints as 10. Deltas are not part of the text;
        // tests that care about them compare deltaPosition directly.
        out.push_back(phase + std::to_string(t.fingerId) + "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
                      std::to_string(static_cast<int>(t.position.y)));
    }
    return out;
}

using Events = std::vector<std::string>;

TEST(InputStateTest, ATapWithinOneFrameIsAPressAndAReleaseAndItsTouchHasEnded) {
    InputState in;
    in.beginFrame();
    in.pointerDown({10, 20});
    in.pointerUp({10, 20});
    EXPECT_EQ(describe(in.touchEvents()), (Events{"B0@10,20", "E0@10,20"}));
    EXPECT_TRUE(in.pointerPressedThisFrame);
    EXPECT_TRUE(in.pointerReleasedThisFrame);
    // Held describes the state after the last call, while the two edges above remember what
    // happened during the frame. All three are needed to recognise a tap.
    EXPECT_FALSE(in.pointerHeld);
    // The ended touch stays in the list for the rest of its frame, so code that looks only at
    // touches can still see the release.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);

    in.beginFrame();
    EXPECT_TRUE(in.touchEvents().empty()) << "events belong to one frame";
    EXPECT_EQ(in.touchCount(), 0) << "an ended touch leaves at the next frame";
}

TEST(InputStateTest, EventsKeepTheirOrderAndEachMoveCarriesItsOwnDelta) {
    InputState in;
    in.beginFrame();
    in.pointerDown({0, 0});
    in.pointerMove({5, 0});
    in.pointerMove({5, 0}); // no movement, no event
    in.pointerMove({5, 8});
    // The release lies one unit beyond the last move. That step gets no move event of its own; it
    // travels as the delta of the release, (6, 8) - (5, 8) = (1, 0).
    in.pointerUp({6, 8});
    in.pointerDown({100, 100});
    EXPECT_EQ(describe(in.touchEvents()), (Events{"B0@0,0", "M0@5,0", "M0@5,8", "E0@6,8", "B0@100,100"}));
    // Measured from the previous event at (5, 0), not from the press at (0, 0), which would have
    // given (5, 8).
    EXPECT_EQ(in.touchEvents()[2].deltaPosition, Vec2(0, 8));
    EXPECT_EQ(in.touchEvents()[3].deltaPosition, Vec2(1, 0));
    // The second press takes the place of the ended touch, so one finger is listed although the
    // frame saw two presses.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began) << "the second press is the finger now";
    EXPECT_TRUE(in.pointerHeld);

    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    // A finger that is still down is carried over, and its phase is reset until something moves
    // it.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.pointerMove({110, 100});
    in.pointerMove({120, 100});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    // The finger went from 100 to 110 to 120. Each event holds a step of 10, while the touch holds
    // the 20 covered since the frame began.
    EXPECT_EQ(in.touch(0).deltaPosition, Vec2(20, 0)) << "the touch sums the frame's moves";
}

TEST(InputStateTest, HoveringAndReleasesWithoutAPressAreNoTouchEvents) {
    InputState in;
    in.beginFrame();
    in.pointerMove({30, 40});
    // Without a press there is nothing to end, so the release must not invent a touch.
    in.pointerUp({30, 40});
    EXPECT_TRUE(in.touchEvents().empty());
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.pointerPosition, Vec2(30, 40)) << "the pointer still follows the mouse";
}

TEST(InputStateTest, FurtherFingersComeAndGoBesideThePointerWhichStaysTouchZero) {
    InputState in;
    in.beginFrame();
    // Finger 2 arrives before the pointer and is still listed second: the pointer takes index 0
    // whatever the order of arrival.
    in.fingerDown(2, {50, 50});
    in.pointerDown({10, 10});
    in.fingerMove(2, {60, 50});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    EXPECT_EQ(in.touch(1).fingerId, 2);
    EXPECT_FALSE(in.pointerPosition == Vec2(60, 50)) << "another finger does not move the pointer";

    in.beginFrame();
    in.fingerUp(2, {60, 50});
    // The finger lifts where it last was, so a single E event is enough.
    EXPECT_EQ(describe(in.touchEvents()), (Events{"E2@60,50"}));
    EXPECT_TRUE(in.pointerHeld);
    // Finger 2 was still listed as ended in the frame of its release; this step removes it and
    // leaves the pointer in place.
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 0);

    // Finger 0 and the pointer are one touch: pressed through pointerDown, it can be released
    // through fingerUp.
    in.fingerUp(0, {12, 10});
    EXPECT_FALSE(in.pointerHeld) << "finger 0 is the pointer";
    EXPECT_EQ(describe(in.touchEvents()), (Events{"E0@12,10"}));
}

TEST(InputStateTest, ControllerButtonsHaveAPressEdgeLikeKeys) {
    InputState in;
    in.beginFrame();
    in.setPadButton(PadButton::Start, true);
    EXPECT_TRUE(in.padPressed(PadButton::Start));
    EXPECT_TRUE(in.padHeld(PadButton::Start));
    EXPECT_FALSE(in.padPressed(PadButton::A));
    in.beginFrame();
    in.setPadButton(PadButton::Start, true); // still down: no new press
    EXPECT_FALSE(in.padPressed(PadButton::Start));
    EXPECT_TRUE(in.padHeld(PadButton::Start));
    in.beginFrame();
    // The button is down both before and after this frame. Comparing the state at frame boundaries
    // would miss the press, so the edge has to be noted when the call arrives.
    in.setPadButton(PadButton::Start, false);
    in.setPadButton(PadButton::Start, true); // released and pressed again within a frame
    EXPECT_TRUE(in.padPressed(PadButton::Start));
}

TEST(InputStateTest, LosingTheFocusIsOneEdgeUntilTheFocusComesBack) {
    InputState in;
    EXPECT_TRUE(in.windowFocused()) << "a window starts with the focus";
    in.beginFrame();
    in.setWindowFocus(false);
    EXPECT_TRUE(in.focusLostThisFrame());
    EXPECT_FALSE(in.windowFocused());
    in.beginFrame();
    in.setWindowFocus(false); // minimized after losing the focus: the same absence
    EXPECT_FALSE(in.focusLostThisFrame());
    in.beginFrame();
    // Regaining the focus changes the state but is not a loss, so the edge stays off.
    in.setWindowFocus(true);
    EXPECT_FALSE(in.focusLostThisFrame());
    EXPECT_TRUE(in.windowFocused());
    in.beginFrame();
    in.setWindowFocus(false);
    in.setWindowFocus(true); // away and back within one frame still counts as away
    EXPECT_TRUE(in.focusLostThisFrame());
    EXPECT_TRUE(in.windowFocused());
}

// What a recording keeps of a frame: every call once, in order (pointer, fingers,
// keys, controller buttons, the window's focus), so playing the calls back on
// another state leaves it the same, even for calls that changed nothing but the
// pointer position.
TEST(InputStateTest, TheFramesCallsPlayedBackLeaveTheSameState) {
    InputState original;
    // Fed with nothing but the recorded calls of the original, so a difference below means that a
    // call was lost, doubled or reordered.
    InputState played;
    // The frames build on each other and neither state is reset between them: finger 2 goes down
    // in the first, moves in the second and lifts in the third.
    const std::vector<void (*)(InputState&)> frames = {
        [](InputState& in) {
            in.pointerMove({30, 40}); // hovering
            in.pointerUp({31, 40}); // a release with no press
            in.fingerDown(0, {10, 10}); // finger 0 is the pointer: one call, not two
            in.fingerDown(2, {50, 50});
            in.setKey(Key::Down, true);
        },
        [](InputState& in) {
            in.fingerMove(2, {60, 55});
            in.pointerMove({10, 10}); // no movement
            in.pointerUp({14, 12});
            in.setKey(Key::Down, true); // a held key repeating
        },
        [](InputState& in) {
            in.fingerUp(2, {61, 55});
            in.setKey(Key::Down, false);
            in.setKey(Key::Escape, true);
            in.setPadButton(PadButton::Start, true);
            in.setWindowFocus(false);
        },
        [](InputState& in) {
            in.setPadButton(PadButton::Start, false);
            in.setWindowFocus(true);
        },
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        original.beginFrame();
        frames[f](original);
        // The frame boundary is not among the received events, so the player has to begin each
        // frame itself before applying them.
        played.beginFrame();
        for (const InputEvent& e : original.receivedEvents()) played.apply(e);

        if (f == 0) {
            // One event per call, including the hover move and the release without a press, which
            // produce no touch events.
            EXPECT_EQ(original.receivedEvents().size(), 5u);
        }
        // Applying an event records it again, so a recording made during playback equals the one
        // being played.
        EXPECT_EQ(played.receivedEvents(), original.receivedEvents()) << "frame " << f;
        EXPECT_EQ(describe(played.touchEvents()), describe(original.touchEvents())) << "frame " << f;
        EXPECT_EQ(describe(played.touches), describe(original.touches)) << "frame " << f;
        EXPECT_EQ(played.pointerPosition, original.pointerPosition) << "frame " << f;
        EXPECT_EQ(played.pointerHeld, original.pointerHeld) << "frame " << f;
        EXPECT_EQ(played.pointerPressedThisFrame, original.pointerPressedThisFrame) << "frame " << f;
        EXPECT_EQ(played.pointerReleasedThisFrame, original.pointerReleasedThisFrame) << "frame " << f;
        // Compared in every frame, also where a key is not mentioned, so a leftover hold or press
        // edge would show up.
        for (Key k : {Key::Down, Key::Escape}) {
            EXPECT_EQ(played.keyHeld(k), original.keyHeld(k)) << "frame " << f;
            EXPECT_EQ(played.keyPressed(k), original.keyPressed(k)) << "frame " << f;
        }
        EXPECT_EQ(played.padHeld(PadButton::Start), original.padHeld(PadButton::Start)) << "frame " << f;
        EXPECT_EQ(played.padPressed(PadButton::Start), original.padPressed(PadButton::Start)) << "frame " << f;
        EXPECT_EQ(played.windowFocused(), original.windowFocused()) << "frame " << f;
        EXPECT_EQ(played.focusLostThisFrame(), original.focusLostThisFrame()) << "frame " << f;
    }
    original.beginFrame();
    EXPECT_TRUE(original.receivedEvents().empty()) << "a new frame starts with no calls";
}

} // namespace

TEST(InputStateKeys, AConsumedPressIsGoneForTheFrameWhileTheKeyStaysHeldAndTheNextPressCounts) {
    eng::InputState input;
    input.beginFrame();
    input.setKey(eng::Key::Escape, true);
    input.setKey(eng::Key::F5, true);
    ASSERT_TRUE(input.keyPressed(eng::Key::Escape));
    // Takes away the press edge and leaves the hold alone, unlike a claim, which hides both until
    // the release.
    input.consumePress(eng::Key::Escape);
    EXPECT_FALSE(input.keyPressed(eng::Key::Escape)) << "answered by an overlay: nothing after it sees the press";
    EXPECT_TRUE(input.keyHeld(eng::Key::Escape));
    EXPECT_TRUE(input.keyPressed(eng::Key::F5)) << "another key pressed in the same frame is untouched";

    input.beginFrame();
    input.setKey(eng::Key::Escape, false);
    input.beginFrame();
    input.setKey(eng::Key::Escape, true);
    EXPECT_TRUE(input.keyPressed(eng::Key::Escape)) << "the next press is a press again";
}

namespace {

// Keys and controller buttons read alike; each case runs on both.
struct ButtonReader {
    const char* name;
    // Takes the new state: true for down, false for up. The device's own call sits behind it, so
    // the tests need not know whether they drive a key or a pad button.
    std::function<void(InputState&, bool)> set;
    std::function<void(InputState&)> claim;
    std::function<bool(const InputState&)> held, pressed, released, claimed;
};

// All functions of an entry must name the same key or button; otherwise a test would set one and
// read another.
const ButtonReader kReaders[] = {
    {"key", [](InputState& in, bool down) { in.setKey(Key::Down, down); },
     [](InputState& in) { in.claimKey(Key::Down); }, [](const InputState& in) { return in.keyHeld(Key::Down); },
     [](const InputState& in) { return in.keyPressed(Key::Down); },
     [](const InputState& in) { return in.keyReleased(Key::Down); },
     [](const InputState& in) { return in.keyClaimed(Key::Down); }},
    {"pad", [](InputState& in, bool down) { in.setPadButton(PadButton::DpadDown, down); },
     [](InputState& in) { in.claimPadButton(PadButton::DpadDown); },
     [](const InputState& in) { return in.padHeld(PadButton::DpadDown); },
     [](const InputState& in) { return in.padPressed(PadButton::DpadDown); },
     [](const InputState& in) { return in.padReleased(PadButton::DpadDown); },
     [](const InputState& in) { return in.padClaimed(PadButton::DpadDown); }},
};

// gtest finds this through the argument's namespace, so it has to stay beside ButtonReader.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const ButtonReader& r, std::ostream* os) { *os << r.name; }

class ButtonEdges : public ::testing::TestWithParam<ButtonReader> {};

TEST_P(ButtonEdges, APressAndAReleaseEachLastOneFrameAndAQuickTapShowsBoth) {
    const ButtonReader& r = GetParam();
    InputState in;
    in.beginFrame();
    r.set(in, true);
    EXPECT_TRUE(r.held(in));
    EXPECT_TRUE(r.pressed(in));
    EXPECT_FALSE(r.released(in));
    in.beginFrame();
    r.set(in, true); // a repeat from the device is no new press
    EXPECT_TRUE(r.held(in));
    EXPECT_FALSE(r.pressed(in));
    in.beginFrame();
    r.set(in, false);
    EXPECT_FALSE(r.held(in));
    EXPECT_TRUE(r.released(in));
    in.beginFrame();
    // The release edge ends with its frame even though no further call came in.
    EXPECT_FALSE(r.released(in));

    in.beginFrame();
    r.set(in, true);
    r.set(in, false);
    // The final state equals the starting one, so only the two edges tell that the button was
    // touched at all.
    EXPECT_TRUE(r.pressed(in)) << "down and up within one frame";
    EXPECT_TRUE(r.released(in));
    EXPECT_FALSE(r.held(in));
}

TEST_P(ButtonEdges, AClaimHidesTheButtonFromOthersUntilItIsLetGo) {
    const ButtonReader& r = GetParam();
    InputState in;
    in.beginFrame();
    // Must leave nothing behind: a claim made while the button is up may not catch the press that
    // follows.
    r.claim(in);
    EXPECT_FALSE(r.claimed(in)) << "a button that is up cannot be claimed";
    r.set(in, true);
    r.claim(in);
    EXPECT_TRUE(r.claimed(in));
    // To other readers the button now looks untouched, although the device still holds it down.
    EXPECT_FALSE(r.held(in));
    EXPECT_FALSE(r.pressed(in));
    in.beginFrame();
    EXPECT_FALSE(r.held(in)) << "still held, still taken";
    in.beginFrame();
    // Letting go does two things: it reports the release even to those the claim had shut out, and
    // it ends the claim.
    r.set(in, false);
    EXPECT_TRUE(r.released(in)) << "the release reaches everyone";
    EXPECT_FALSE(r.claimed(in));
    in.beginFrame();
    r.set(in, true);
    EXPECT_TRUE(r.held(in)) << "the next press is free again";
    EXPECT_TRUE(r.pressed(in));
}

// The reader names become test name suffixes, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(KeysAndPad, ButtonEdges, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputStateTest, KeysPadButtonsAndTheStickTellThatAKeyboardOrControllerIsInUse) {
    InputState in;
    in.beginFrame();
    in.pointerDown({5, 5});
    EXPECT_FALSE(in.keysOrPadUsed()) << "a pointer is not a keyboard";
    in.beginFrame();
    in.setKey(Key::Tab, true);
    EXPECT_TRUE(in.keysOrPadUsed());
    in.beginFrame();
    // Tab is still down here, so the answer depends on this frame's presses and not on what is
    // held.
    EXPECT_FALSE(in.keysOrPadUsed()) << "a key only counts when it goes down";
    in.setPadButton(PadButton::A, true);
    EXPECT_TRUE(in.keysOrPadUsed());
    in.beginFrame();
    // The stick is a plain field set directly, without a call. The new frame has dropped the press
    // of A, so the stick alone must produce the answer, and a negative value counts too.
    in.stick = {0.0f, -0.5f};
    EXPECT_TRUE(in.keysOrPadUsed());
}

} // namespace
