// Keyboard and controller focus on a modal panel: which button the Tab key and
// the arrows reach, which panel leads when several are shown, and that pressing
// the focused button is the same press a pointer makes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_painter.h"
#include "ui_test_support.h"

using namespace eng;
using ui_test::UiScene;

namespace {

// ---- the choice on its own ----

struct StepCase {
    // An index of -1 or one past the last button means nothing is focused. An expected -1 means
    // there is no button to land on.
    int count, current, step, expected;
};

TEST(FocusOrder, TabStepsThroughTheButtonsAndWrapsAroundBothEnds) {
    // From index 2 of 3 a step of 1 wraps to 0, and from 0 a step of -1 wraps to 2. A lone button
    // steps onto itself. With no buttons the answer is -1 whatever the current index, so callers
    // must check it before indexing.
    const StepCase cases[] = {
        {3, 0, 1, 1}, {3, 2, 1, 0}, {3, 0, -1, 2}, {3, 1, -1, 0},
        {3, -1, 1, 0}, // nothing focused yet: Tab lands on the first
        {3, -1, -1, 2}, // and Shift+Tab on the last
        {3, 7, 1, 0}, // a stale index counts as nothing focused
        {1, 0, 1, 0}, {0, 0, 1, -1}, {0, -1, -1, -1},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(stepInOrder(c.count, c.current, c.step), c.expected)
            << c.count << " buttons, from " << c.current << " by " << c.step;
}

ScreenRect rect(float x, float y, float w, float h) { return ScreenRect{{x, y}, {w, h}, {1.0f, 1.0f}}; }

// Screen y grows downwards, so up is negative. The joystick's axes run the other way.
const Vec2 kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

TEST(FocusDirection, AnArrowPicksTheNearestButtonThatWayAndStaysPutAtTheEdge) {
    // A  B
    // C  D
    // E (wide, under both)
    const std::vector<ScreenRect> grid = {rect(100, 100, 300, 150), rect(600, 100, 300, 150),
                                          rect(100, 400, 300, 150), rect(600, 400, 300, 150),
                                          rect(100, 800, 800, 150)};
    // The values double as indices into the grid above, so both must keep the same order.
    enum { A, B, C, D, E };
    struct Case {
        int from;
        Vec2 direction;
        int expected;
        const char* why;
    };
    // The centres are A (250, 175), B (750, 175), C (250, 475), D (750, 475) and E (500, 875).
    // From A downwards C is 300 px straight below, while D is as far down but 500 px to the side.
    // From E upwards C and D are both 400 px up and 250 px to the side, so the lower index wins.
    const Case cases[] = {
        {A, kRight, B, "level neighbour"},
        {A, kDown, C, "straight below beats the diagonal"},
        {A, kLeft, -1, "nothing to the left"},
        {A, kUp, -1, "nothing above"},
        {D, kLeft, C, "level neighbour"},
        {D, kDown, E, "the wide button below"},
        {D, kUp, B, "straight above"},
        {E, kUp, C, "two at the same distance: the first in order"},
        {E, kDown, -1, "the bottom edge"},
        {B, kDown * 5.0f, D, "the direction's length does not matter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestInDirection(grid, c.from, c.direction), c.expected) << c.why << " (from " << c.from << ")";
}

TEST(FocusDirection, AButtonStraightAheadBeatsACloserOneOffToTheSide) {
    const std::vector<ScreenRect> rects = {rect(0, 0, 100, 100), // centre (50, 50)
                                           rect(300, 100, 100, 100), // (350, 150): 316 px away, mostly sideways
                                           rect(0, 350, 100, 100)}; // (50, 400): 350 px, straight down
    // Plain distance would pick index 1, at 316 px against 350 px. Its offset is 300 px across and
    // only 100 px down, so the button straight below must win.
    EXPECT_EQ(nearestInDirection(rects, 0, kDown), 2);
    EXPECT_EQ(nearestInDirection(rects, 0, kRight), 1);
    EXPECT_EQ(nearestInDirection(rects, 5, kDown), -1) << "no current button";
    EXPECT_EQ(nearestInDirection(rects, 0, Vec2(0.0f)), -1) << "no direction";
}

// ---- panels in a scene ----

class Focus : public ::testing::Test {
protected:
    // Must stay declared before the navigator: members are initialised in order of declaration,
    // and the navigator's initialiser already uses the scene.
    UiScene ui;
    FocusNavigator* navigator = ui.scene.addSystem<FocusNavigator>();

    struct Panel {
        SceneObject* root;
        FocusGroup* group;
    };
    Panel panel(const std::string& name) {
        SceneObject* root = ui.box(name, {0, 0, 1080, 1920});
        return {root, root->addComponent<FocusGroup>()};
    }
    // The listener keeps the pointer to the counter, so the counter must outlive the presses of
    // this button. Without a counter no listener is added.
    Button* button(const std::string& name, Vec4 xywh, SceneObject* parent, int* clicks = nullptr) {
        auto* b = ui.box(name, xywh, parent)->addComponent<Button>();
        if (clicks) b->addListener([clicks] { ++*clicks; });
        return b;
    }
    // One frame with this input, after the previous frame's edges are cleared.
    void frameWith(const std::function<void(InputState&)>& inject) {
        // Clearing after the injection would throw away the new edges before the frame could see
        // them. Only edges are cleared: a key set down stays held over later frames until it is
        // set up again.
        ui.scene.input().beginFrame();
        inject(ui.scene.input());
        ui.frame();
    }
    // Takes two frames. The focus moves on the down frame and a button clicks on the up frame, so
    // both have happened when this returns.
    void tapKey(Key key) {
        frameWith([key](InputState& in) { in.setKey(key, true); });
        frameWith([key](InputState& in) { in.setKey(key, false); });
    }
    void tapPad(PadButton b) {
        frameWith([b](InputState& in) { in.setPadButton(b, true); });
        frameWith([b](InputState& in) { in.setPadButton(b, false); });
    }
    std::string focusedName(const FocusGroup& group) {
        Button* b = group.focused();
        return b ? b->object().name() : "<none>";
    }
};

TEST_F(Focus, OnlyShownInteractableButtonsOfThePanelTakeTheFocusInTreeOrder) {
    Panel p = panel("Offer");
    button("First", {100, 100, 400, 120}, p.root);
    button("Hidden", {100, 300, 400, 120}, p.root)->object().setShown(false);
    button("Disabled", {100, 500, 400, 120}, p.root)->setInteractable(false);
    SceneObject* locked = ui.box("Locked Row", {100, 700, 800, 120}, p.root);
    // The button in this row keeps its own flag, so the group above it alone must keep it out.
    locked->addComponent<CanvasGroup>()->interactable = false;
    button("Under A Locked Group", {0, 0, 400, 120}, locked);
    SceneObject* inner = ui.box("Inner Panel", {100, 900, 800, 400}, p.root);
    // A focus group of its own makes this a separate panel whose button does not belong to the
    // outer one. The plain row further down has no group, so its button does.
    inner->addComponent<FocusGroup>();
    button("Inner Button", {0, 0, 400, 120}, inner);
    SceneObject* row = ui.box("Row", {100, 1400, 800, 120}, p.root);
    button("Nested Deeper", {0, 0, 400, 120}, row);
    button("Last", {100, 1600, 400, 120}, p.root);
    ui.frame();

    std::vector<std::string> names;
    for (Button* b : p.group->reachableButtons()) names.push_back(b->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Nested Deeper", "Last"}));
    EXPECT_EQ(FocusGroup::leading(ui.scene), inner->getComponent<FocusGroup>()) << "the panel inside is shown last";

    inner->setShown(false);
    EXPECT_EQ(FocusGroup::leading(ui.scene), p.group);
    EXPECT_EQ(focusedName(*p.group), "First");
    tapKey(Key::Tab);
    EXPECT_EQ(focusedName(*p.group), "Nested Deeper");
    // From Nested Deeper the first of these Tabs reaches Last and the second wraps to First.
    tapKey(Key::Tab);
    tapKey(Key::Tab);
    EXPECT_EQ(focusedName(*p.group), "First") << "past the last comes the first";
    // Shift must count for a Tab that goes down in the same frame. The step of -1 from index 0
    // then wraps to index 2, Last.
    frameWith([](InputState& in) {
        in.setKey(Key::Shift, true);
        in.setKey(Key::Tab, true);
    });
    frameWith([](InputState& in) {
        in.setKey(Key::Tab, false);
        in.setKey(Key::Shift, false);
    });
    EXPECT_EQ(focusedName(*p.group), "Last") << "Shift+Tab goes back";
}

TEST_F(Focus, ArrowsAndTheDpadMoveByScreenPosition) {
    Panel p = panel("Grid");
    button("A", {100, 100, 300, 150}, p.root);
    button("B", {600, 100, 300, 150}, p.root);
    button("C", {100, 400, 300, 150}, p.root);
    button("D", {600, 400, 300, 150}, p.root);
    ui.frame();
    struct Step {
        std::function<void()> press;
        const char* expected;
    };
    // Each step starts where the one before ended, so the path is A, B, D, D, C, A, B. The second
    // Down finds nothing below D. Keys and d-pad share one focus, so DpadLeft goes on from where
    // the arrows stopped.
    const Step steps[] = {
        {[&] { tapKey(Key::Right); }, "B"},       {[&] { tapKey(Key::Down); }, "D"},
        {[&] { tapKey(Key::Down); }, "D"},        {[&] { tapPad(PadButton::DpadLeft); }, "C"},
        {[&] { tapPad(PadButton::DpadUp); }, "A"}, {[&] { tapPad(PadButton::DpadRight); }, "B"},
    };
    for (const Step& s : steps) {
        s.press();
        EXPECT_EQ(focusedName(*p.group), s.expected);
    }
}

TEST_F(Focus, ShowingThePanelAgainStartsOnItsDefaultButtonOrTheFirst) {
    Panel p = panel("Offer");
    button("Accept", {100, 100, 400, 120}, p.root);
    Button* decline = button("Decline", {100, 300, 400, 120}, p.root);
    button("Later", {100, 500, 400, 120}, p.root);
    ui.frame();
    // Leaves the first button, so that a focus wrongly kept across hiding and showing would be
    // noticed.
    tapKey(Key::Tab);
    tapKey(Key::Tab);
    EXPECT_EQ(focusedName(*p.group), "Later");
    p.root->setShown(false);
    ui.frame();
    p.root->setShown(true);
    ui.frame();
    EXPECT_EQ(focusedName(*p.group), "Accept");

    p.group->defaultButton.reset(decline);
    // No frame runs between hiding and showing this time, and it must still count as a new showing
    // that starts on the default.
    p.root->setShown(false);
    p.root->setShown(true);
    ui.frame();
    EXPECT_EQ(focusedName(*p.group), "Decline");
    // No frame follows before the check, so focused() has to answer for the buttons as they are
    // now, not as the last frame left them.
    decline->setInteractable(false);
    EXPECT_EQ(focusedName(*p.group), "Accept") << "a default that cannot take the focus gives way to the first";
}

TEST_F(Focus, TheFocusLeavesAButtonThatCanNoLongerTakeIt) {
    Panel p = panel("Offer");
    button("Accept", {100, 100, 400, 120}, p.root);
    Button* middle = button("Middle", {100, 300, 400, 120}, p.root);
    ui.frame();
    tapKey(Key::Tab);
    EXPECT_EQ(focusedName(*p.group), "Middle");
    middle->object().setShown(false);
    EXPECT_EQ(focusedName(*p.group), "Accept");
    middle->object().setShown(true);
    ui.frame();
    EXPECT_EQ(focusedName(*p.group), "Accept") << "it does not jump back by itself";
}

TEST_F(Focus, TheLatestShownPanelLeadsAndOnlyItsButtonIsPressed) {
    // Both buttons have the same rectangle, so only these counters tell which one a press reached.
    int under = 0, over = 0;
    Panel first = panel("Run Offer");
    button("Under", {100, 100, 400, 120}, first.root, &under);
    Panel second = panel("Pause");
    second.root->setShown(false);
    button("Over", {100, 100, 400, 120}, second.root, &over);
    ui.frame();
    EXPECT_EQ(FocusGroup::leading(ui.scene), first.group);

    second.root->setShown(true);
    ui.frame();
    EXPECT_EQ(FocusGroup::leading(ui.scene), second.group);
    tapKey(Key::Enter);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    second.root->setShown(false);
    ui.frame();
    EXPECT_EQ(FocusGroup::leading(ui.scene), first.group) << "the one beneath leads again";
    tapKey(Key::Enter);
    EXPECT_EQ(under, 1);

    // Shown again later than the other: the first panel in the tree can lead too.
    second.root->setShown(true);
    first.root->setShown(false);
    first.root->setShown(true);
    ui.frame();
    EXPECT_EQ(FocusGroup::leading(ui.scene), first.group);

    first.root->setShown(false);
    second.root->setShown(false);
    ui.frame();
    EXPECT_EQ(FocusGroup::leading(ui.scene), nullptr);
    tapKey(Key::Enter);
    // Each counter already stands at 1, so a sum of 2 means this Enter added nothing.
    EXPECT_EQ(under + over, 2) << "no panel shown: Enter presses nothing";
}

// Calling set with true pushes the key or pad button down, with false lets it go. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct PressCase {
    const char* name;
    std::function<void(InputState&, bool)> set;
};

// GoogleTest finds this through the argument's type and prints the case with it; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// Adds GetParam() to the helpers of Focus, so the test below runs once for each PressCase.
class FocusPress : public Focus, public ::testing::WithParamInterface<PressCase> {};

TEST_P(FocusPress, PressesLikeAPointerTheLookWhileHeldAndOneClickOnRelease) {
    const PressCase& c = GetParam();
    Panel p = panel("Offer");
    int clicks = 0;
    Button* accept = button("Accept", {100, 100, 400, 120}, p.root, &clicks);
    auto* layout = accept->object().getComponent<RectLayout>();
    ui.frame();

    frameWith([&](InputState& in) { c.set(in, true); });
    EXPECT_TRUE(accept->isPressed()) << "the pressed look, as under a finger";
    EXPECT_FLOAT_EQ(layout->feedbackScale(), accept->pressedScale);
    EXPECT_EQ(navigator->keyPressedButton(), accept);
    EXPECT_EQ(clicks, 0) << "the click comes with the release";
    // Nothing is injected, yet the key is still held from the frame before. Holding must neither
    // click nor let go.
    frameWith([](InputState&) {});
    EXPECT_TRUE(accept->isPressed());
    frameWith([&](InputState& in) { c.set(in, false); });
    EXPECT_FALSE(accept->isPressed());
    EXPECT_FLOAT_EQ(layout->feedbackScale(), 1.0f);
    EXPECT_EQ(clicks, 1);

    // The key is up again when the frame runs, so looking only at whether it is held would miss
    // the press. The count goes from 1 to 2.
    frameWith([&](InputState& in) {
        c.set(in, true);
        c.set(in, false);
    });
    EXPECT_EQ(clicks, 2) << "down and up within one frame is one click";
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndPad, FocusPress,
    ::testing::Values(PressCase{"Enter", [](InputState& in, bool d) { in.setKey(Key::Enter, d); }},
                      PressCase{"KeypadEnter", [](InputState& in, bool d) { in.setKey(Key::KeypadEnter, d); }},
                      PressCase{"Space", [](InputState& in, bool d) { in.setKey(Key::Space, d); }},
                      PressCase{"PadA", [](InputState& in, bool d) { in.setPadButton(PadButton::A, d); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The situations follow one another in one scene, so the focus and both counters carry over from
// each to the next.
TEST_F(Focus, MovingAwayFromAHeldButtonOrAPressOnAHiddenPanelClicksNothing) {
    Panel p = panel("Offer");
    int accepted = 0, declined = 0;
    Button* accept = button("Accept", {100, 100, 400, 120}, p.root, &accepted);
    button("Decline", {100, 300, 400, 120}, p.root, &declined);
    ui.frame();

    frameWith([](InputState& in) { in.setKey(Key::Enter, true); });
    ASSERT_TRUE(accept->isPressed());
    // Enter stays held while Down moves the focus to Decline. The release must then click neither
    // button: Accept was left, and the press did not begin on Decline.
    tapKey(Key::Down);
    EXPECT_FALSE(accept->isPressed()) << "let go, as a finger sliding off";
    frameWith([](InputState& in) { in.setKey(Key::Enter, false); });
    EXPECT_EQ(accepted + declined, 0);

    frameWith([](InputState& in) { in.setKey(Key::Enter, true); });
    p.root->setShown(false);
    frameWith([](InputState& in) { in.setKey(Key::Enter, false); });
    EXPECT_EQ(accepted + declined, 0) << "the panel went away while the key was down";

    // Greyed out while the key is down: let go without a click; the focus moves on
    // to the button left and the next press works.
    p.root->setShown(true);
    ui.frame();
    frameWith([](InputState& in) { in.setKey(Key::Enter, true); });
    ASSERT_TRUE(accept->isPressed());
    accept->setInteractable(false);
    // This frame lets the navigator notice that its held button can no longer be pressed. Accept
    // is made interactable again before the key goes up, so a missing click cannot be put down to
    // a greyed button.
    frameWith([](InputState&) {});
    EXPECT_EQ(navigator->keyPressedButton(), nullptr);
    accept->setInteractable(true);
    frameWith([](InputState& in) { in.setKey(Key::Enter, false); });
    EXPECT_EQ(accepted + declined, 0);
    tapKey(Key::Enter);
    EXPECT_EQ(declined, 1);

    // A button whose handler disables it: the click runs once, nothing breaks.
    tapKey(Key::Up);
    // Up has brought the focus back to Accept. This listener was added after the counting one and
    // disables the button while its own click is being handled.
    accept->addListener([&] { accept->setInteractable(false); });
    tapKey(Key::Enter);
    EXPECT_EQ(accepted, 1);
    tapKey(Key::Enter);
    EXPECT_EQ(declined, 2) << "the focus moved on to the button left";
}

TEST_F(Focus, WhileAPanelLeadsTheArrowsAndDpadAreItsAndDoNotDrive) {
    // The joystick reads the same arrows and d-pad as the focus, so its direction shows who got
    // them.
    SceneObject* stickObject = ui.box("Stick", {0, 1500, 300, 300});
    auto* stick = stickObject->addComponent<Joystick>();
    Panel p = panel("Offer");
    button("Accept", {100, 100, 400, 120}, p.root);
    button("Decline", {100, 300, 400, 120}, p.root);
    ui.frame();

    frameWith([](InputState& in) { in.setKey(Key::Down, true); });
    EXPECT_EQ(focusedName(*p.group), "Decline");
    EXPECT_EQ(stick->direction(), Vec2(0.0f)) << "the arrow went to the focus";
    // A press belongs to the panel that took it until it is let go. If hiding the panel freed the
    // key, a press meant for the menu would start to steer.
    p.root->setShown(false);
    frameWith([](InputState&) {});
    EXPECT_EQ(stick->direction(), Vec2(0.0f)) << "still held from the panel: still the panel's";
    frameWith([](InputState& in) { in.setKey(Key::Down, false); });
    frameWith([](InputState& in) { in.setKey(Key::Down, true); });
    // The joystick's y points up, so Down reads -1 here although kDown is positive on the screen.
    EXPECT_EQ(stick->direction(), Vec2(0.0f, -1.0f)) << "no panel shown: the arrow drives";

    frameWith([](InputState& in) {
        in.setKey(Key::Down, false);
        in.setPadButton(PadButton::DpadLeft, true);
    });
    EXPECT_EQ(stick->direction(), Vec2(-1.0f, 0.0f)) << "so does the d-pad";
    frameWith([](InputState& in) { in.setPadButton(PadButton::DpadLeft, false); });

    p.root->setShown(true);
    frameWith([](InputState& in) { in.setPadButton(PadButton::DpadDown, true); });
    EXPECT_EQ(stick->direction(), Vec2(0.0f)) << "the d-pad went to the focus";
    EXPECT_TRUE(ui.scene.input().padClaimed(PadButton::DpadDown));

    // A key the panel has no use for is left to the game.
    frameWith([](InputState& in) { in.setKey(Key::A, true); });
    EXPECT_FALSE(ui.scene.input().keyClaimed(Key::A));
    // DpadDown is still held but claimed, so it adds nothing and A alone steers left.
    EXPECT_EQ(stick->direction(), Vec2(-1.0f, 0.0f));
}

TEST_F(Focus, APanelWithoutAButtonToFocusTakesNoKeys) {
    Panel p = panel("Notice");
    button("Greyed", {100, 100, 400, 120}, p.root)->setInteractable(false);
    ui.frame();
    frameWith([](InputState& in) {
        in.setKey(Key::Down, true);
        in.setKey(Key::Enter, true);
    });
    EXPECT_FALSE(ui.scene.input().keyClaimed(Key::Down));
    EXPECT_FALSE(ui.scene.input().keyClaimed(Key::Enter));
    EXPECT_EQ(navigator->keyPressedButton(), nullptr);
}

TEST_F(Focus, APanelWhoseOnlyButtonIsGreyedOutWhileHeldLetsItGoWithoutAClick) {
    Panel p = panel("Notice");
    int clicks = 0;
    Button* ok = button("OK", {100, 100, 400, 120}, p.root, &clicks);
    ui.frame();
    frameWith([](InputState& in) { in.setKey(Key::Enter, true); });
    ASSERT_EQ(navigator->keyPressedButton(), ok);
    ok->setInteractable(false);
    // With no other button to move the focus to, the navigator has to drop the press without a
    // change of focus to prompt it.
    frameWith([](InputState&) {});
    EXPECT_EQ(navigator->keyPressedButton(), nullptr);
    ok->setInteractable(true);
    frameWith([](InputState& in) { in.setKey(Key::Enter, false); });
    EXPECT_EQ(clicks, 0) << "the press ended when the button was greyed out";
    tapKey(Key::Enter);
    EXPECT_EQ(clicks, 1);
}

// ---- the highlight ----

// Rings drawn around a rectangle: outlined, unfilled UI rects that enclose it.
int ringsAround(const ui_test::KeptDraws& draws, const ScreenRect& r) {
    int rings = 0;
    for (const auto& item : draws.items) {
        if (item.kind != ui_test::KeptDraws::Item::Kind::Rect) continue;
        const UiRect& d = item.rect;
        // Strictly outside on all four sides, so a button's own rectangle does not count as a ring
        // around itself.
        bool encloses = d.position.x < r.min.x && d.position.y < r.min.y &&
                        d.position.x + d.size.x > r.max().x && d.position.y + d.size.y > r.max().y;
        // Filled shapes behind a button can enclose it too; asking for an outline and a fully
        // transparent fill leaves them out.
        if (encloses && d.outlineWidth > 0.0f && d.fill.a == 0.0f) ++rings;
    }
    return rings;
}

TEST_F(Focus, TheHighlightShowsOnceAKeyOrControllerIsUsedFollowsTheFocusAndAPointerHidesIt) {
    Panel p = panel("Offer");
    Button* accept = button("Accept", {100, 100, 400, 120}, p.root);
    Button* decline = button("Decline", {100, 300, 400, 120}, p.root);
    ui.frame();
    // Draws the whole UI into a new list on each call, so the count holds nothing from earlier
    // calls. The screen is half the size of the 1080 by 1920 canvas.
    auto rings = [&](Button* b) {
        ui_test::KeptDraws draws;
        submitUi(ui.scene, draws, {540.0f, 960.0f});
        return ringsAround(draws, uiScreenRect(b->object()));
    };

    EXPECT_FALSE(navigator->highlightShown());
    EXPECT_EQ(rings(accept), 0) << "a pointer player never sees it";
    tapKey(Key::Tab);
    EXPECT_TRUE(navigator->highlightShown());
    EXPECT_GT(rings(decline), 0);
    EXPECT_EQ(rings(accept), 0);

    ui.tap(UiScene::px(900, 1800)); // on the panel, away from its buttons
    EXPECT_FALSE(navigator->highlightShown());
    EXPECT_EQ(rings(decline), 0);

    tapPad(PadButton::DpadUp);
    EXPECT_GT(rings(accept), 0) << "a controller shows it too";
    p.root->setShown(false);
    ui.frame();
    EXPECT_EQ(navigator->highlightedButton(ui.scene), nullptr) << "nothing to highlight without a panel";
}

} // namespace
