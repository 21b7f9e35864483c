/*
 * Checks which objects receive pointer events and in what order. Small listener components write
 * lines such as "Source down" into one shared journal, and the tests compare the whole list, so a
 * wrong receiver, a missing event and a wrong order all show up. Input goes in as pixels, which
 * are half a canvas unit on the usual screen, and UiScene::px converts from canvas units. Objects
 * come from the UI first and, where a test sets a world picker, from the scene behind it. The
 * journal outlives a single test, so it has to be cleared before each one and between the phases
 * of a test.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_handlers.h"
#include "ui_test_support.h"

using namespace eng;
using ui_test::UiScene;

namespace {

// Returned by reference, so components append to the same list that tests read and clear.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// A null object becomes "-", so a journal line can be written even with nothing under the pointer.
std::string nameOf(SceneObject* o) { return o ? o->name() : "-"; }

// Keeps the last up event, because the journal names only the receiver and not the object the
// pointer was over at the release.
struct Pressable : Component, PointerDownListener, PointerUpListener {
    PointerEvent lastUp;
    void onPointerDown(const PointerEvent&) override { journal().push_back(object().name() + " down"); }
    void onPointerUp(const PointerEvent& e) override {
        lastUp = e;
        journal().push_back(object().name() + " up");
    }
};

struct Clickable : Component, ClickListener {
    void onPointerClick(const PointerEvent&) override { journal().push_back(object().name() + " click"); }
};

// Adds up the movement from begin drag as well as from the drags, so a test can compare the sum
// with the whole path and find movement that was lost or reported twice.
struct Draggable : Component, BeginDragListener, DragListener, EndDragListener {
    Vec2 reportedMovement{0.0f};
    PointerEvent lastEnd;
    void onBeginDrag(const PointerEvent& e) override {
        reportedMovement += e.delta;
        journal().push_back(object().name() + " begin drag");
    }
    void onDrag(const PointerEvent& e) override {
        reportedMovement += e.delta;
        journal().push_back(object().name() + " drag");
    }
    void onEndDrag(const PointerEvent& e) override {
        lastEnd = e;
        journal().push_back(object().name() + " end drag");
    }
};

struct DropTarget : Component, DropListener {
    PointerEvent lastDrop;
    void onDrop(const PointerEvent& e) override {
        lastDrop = e;
        journal().push_back(object().name() + " drop from " + nameOf(e.draggedObject()));
    }
};

// Like a shop card's part icon: a drag image follows the pointer in a canvas group.
struct IconSource : Component, PointerDownListener, BeginDragListener, DragListener, EndDragListener {
    // Must be set before a drag begins, since onBeginDrag uses it without a check.
    UiScene* ui = nullptr;
    // Read once, when the drag begins and the image is made; a later change does not reach that
    // image.
    bool imageBlocksHits = false;
    Ref<SceneObject> image;
    void onPointerDown(const PointerEvent&) override {}
    void onBeginDrag(const PointerEvent& e) override {
        SceneObject* o = ui->box("Drag Image", {0, 0, 300, 300});
        // With the pivot in the middle, the position set on the next line places the image's
        // centre under the pointer.
        o->getComponent<RectLayout>()->pivot = Vec2(0.5f);
        o->getComponent<RectLayout>()->setScreenPosition(e.position);
        o->addComponent<CanvasGroup>()->takesPointerHits = imageBlocksHits;
        image.reset(o);
    }
    void onDrag(const PointerEvent& e) override {
        // The delta is in pixels and the offset in canvas units. At the scale of 0.5 a move of 100
        // pixels must shift the image by 200 units for it to keep up.
        if (SceneObject* o = image.get()) o->getComponent<RectLayout>()->offset += e.delta / 0.5f;
        journal().push_back("drag over " + nameOf(e.hitObject()));
    }
    void onEndDrag(const PointerEvent&) override {
        journal().push_back("end drag");
        if (SceneObject* o = image.get()) scene().destroy(o);
    }
};

class PointerEvents : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    UiScene ui;
};

TEST_F(PointerEvents, DragFromOneObjectToAnotherDropsOnTheTargetBeforeEndingTheDragOnTheSource) {
    SceneObject* source = ui.box("Source", {100, 100, 200, 200});
    auto* pressable = source->addComponent<Pressable>();
    auto* draggable = source->addComponent<Draggable>();
    SceneObject* target = ui.box("Target", {600, 100, 200, 200});
    auto* drop = target->addComponent<DropTarget>();

    Vec2 from = UiScene::px(200, 200), to = UiScene::px(700, 200);
    // The path is 500 units or 250 pixels long, so each of the four moves covers 62.5 pixels. The
    // first one already passes the drag threshold, which gives one begin drag and four drags.
    ui.dragPath(from, to, 4);

    // The order is part of the contract checked here: the source hears the up first, then the
    // target gets the drop, and the end of the drag comes last, when the source may tidy up.
    std::vector<std::string> expected = {
        "Source down", "Source begin drag",       "Source drag",    "Source drag", "Source drag", "Source drag",
        "Source up",   "Target drop from Source", "Source end drag"};
    EXPECT_EQ(journal(), expected);
    EXPECT_EQ(drop->lastDrop.hitObject(), target);
    EXPECT_EQ(drop->lastDrop.pressedObject(), source);
    EXPECT_EQ(draggable->lastEnd.hitObject(), target);
    EXPECT_EQ(pressable->lastUp.hitObject(), target);
    EXPECT_FLOAT_EQ(drop->lastDrop.position.x, to.x);
    // Each bit of movement is reported exactly once over begin drag and the drags.
    EXPECT_NEAR(draggable->reportedMovement.x, to.x - from.x, 1e-3);
    EXPECT_FALSE(ui.events->pressActive());
}

TEST_F(PointerEvents, DropReachesTheSlotUnderTheDragImageOnlyWhenItsCanvasGroupLetsHitsThrough) {
    // Both rounds share one scene, so each destroys its card and slot at the end and runs a frame
    // before the next round builds new ones.
    for (bool imageBlocks : {false, true}) {
        SCOPED_TRACE(imageBlocks ? "image blocks hits" : "image lets hits through");
        journal().clear();
        SceneObject* card = ui.box("Card", {100, 1500, 200, 200});
        auto* icon = card->addComponent<IconSource>();
        icon->ui = &ui;
        icon->imageBlocksHits = imageBlocks;
        SceneObject* slot = ui.box("Slot", {500, 400, 200, 200});
        slot->addComponent<DropTarget>();

        Vec2 over = UiScene::px(600, 500);
        ui.press(UiScene::px(200, 1600));
        // This move starts the drag and creates the image. The image is made after the slot and so
        // lies in front of it once it gets there.
        ui.moveTo(UiScene::px(400, 1000));
        ui.moveTo(over);
        ui.moveTo(over + Vec2(1, 0)); // the image catches up with the pointer
        ASSERT_TRUE(icon->image);
        // The image is 300 units wide and centred near the pointer, so it covers this point in
        // both rounds. Only its canvas group decides whether the pick finds the image or the slot.
        EXPECT_EQ(ui.events->pick(ui.scene, over), imageBlocks ? icon->image.get() : slot);
        if (!imageBlocks) {
            EXPECT_EQ(journal().back(), "drag over Slot");
        }
        journal().clear();
        ui.release(over + Vec2(1, 0));

        std::vector<std::string> expected = {"Slot drop from Card", "end drag"};
        // The blocking image is hit in place of the slot, and neither it nor a parent takes drops.
        // The source must still hear that the drag ended, or the image would stay.
        if (imageBlocks) expected = {"end drag"};
        EXPECT_EQ(journal(), expected);
        ui.scene.destroy(card);
        ui.scene.destroy(slot);
        ui.frame();
    }
}

TEST_F(PointerEvents, PointerUpGoesToThePressedObjectWhereverThePointerIsAndMovingAwayCancelsTheClick) {
    SceneObject* a = ui.box("A", {0, 0, 400, 400});
    a->addComponent<Pressable>();
    a->addComponent<Clickable>();
    SceneObject* b = ui.box("B", {600, 0, 400, 400});
    b->addComponent<Pressable>();
    b->addComponent<Clickable>();

    ui.press(UiScene::px(200, 200));
    ui.moveTo(UiScene::px(800, 200));
    // B gets no event at all, not even an up, because the press began on A. B appears only as the
    // hit object of A's up event.
    ui.release(UiScene::px(800, 200));

    EXPECT_EQ(journal(), (std::vector<std::string>{"A down", "A up"}));
    EXPECT_EQ(a->getComponent<Pressable>()->lastUp.hitObject(), b);

    journal().clear();
    ui.press(UiScene::px(200, 200));
    ui.release(UiScene::px(2000, 3000)); // off every element
    EXPECT_EQ(journal(), (std::vector<std::string>{"A down", "A up"}));
    EXPECT_EQ(a->getComponent<Pressable>()->lastUp.hitObject(), nullptr);
}

TEST_F(PointerEvents, ClickNeedsTheReleaseOverTheSameObjectWithoutADrag) {
    SceneObject* button = ui.box("Button", {0, 0, 400, 400});
    button->addComponent<Clickable>();
    SceneObject* other = ui.box("Other", {600, 0, 400, 400});
    other->addComponent<Clickable>();
    SceneObject* handle = ui.box("Handle", {0, 600, 400, 400});
    handle->addComponent<Clickable>();
    handle->addComponent<Draggable>();

    struct Case {
        const char* what;
        SceneObject* pressed;
        std::vector<Vec2> path; // canvas units; first is the press, last the release
        bool clicks;
    };
    // The jitter case moves about 32 units, more than the drag threshold of 10, and still clicks
    // because the button has no drag listener. The handle has one, so its move of 150 units starts
    // a drag, and coming back does not restore the click.
    std::vector<Case> cases = {
        {"tap", button, {{200, 200}, {200, 200}}, true},
        {"jitter inside the button", button, {{200, 200}, {230, 210}, {210, 190}}, true},
        {"released over another button", button, {{200, 200}, {800, 200}}, false},
        {"slid out and back without a drag handler", button, {{200, 200}, {800, 200}, {200, 200}}, true},
        {"dragged out and back", handle, {{200, 800}, {200, 950}, {200, 800}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal().clear();
        ui.press(UiScene::px(c.path.front().x, c.path.front().y));
        // Visits only the points between the first and the last, which belong to the press and the
        // release. A path of two points makes no moves.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) ui.moveTo(UiScene::px(c.path[i].x, c.path[i].y));
        ui.release(UiScene::px(c.path.back().x, c.path.back().y));
        bool clicked = std::find(journal().begin(), journal().end(), c.pressed->name() + " click") != journal().end();
        EXPECT_EQ(clicked, c.clicks);
        // Counts the clicks of all objects, so one that wrongly reached another button fails the
        // case too.
        EXPECT_EQ(std::count_if(journal().begin(), journal().end(),
                                [](const std::string& line) { return line.ends_with("click"); }),
                  c.clicks ? 1 : 0);
    }
}

TEST_F(PointerEvents, TheDragThresholdScalesWithTheCanvas) {
    SceneObject* handle = ui.box("Handle", {0, 0, 1080, 1920});
    handle->addComponent<Draggable>();
    struct Case {
        Vec2 screen;
        float movePixels;
        bool drags;
    };
    // 10 canvas units: 10 pixels at scale 1, 5 at scale 0.5.
    for (const Case& c : {Case{{1080, 1920}, 8, false}, Case{{1080, 1920}, 12, true}, Case{{540, 960}, 4, false},
                          Case{{540, 960}, 6, true}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " wide, moved " << c.movePixels);
        journal().clear();
        // The handle fills the canvas, so the press at pixel (100, 100) hits it at both sizes. On
        // the 540 screen 4 pixels are 8 units and do not drag, while 6 pixels are 12 units and do.
        ui.events->setScreenSize(c.screen);
        ui.press({100, 100});
        ui.moveTo({100 + c.movePixels, 100});
        // Asked while the pointer is still down, since the release ends the drag.
        EXPECT_EQ(ui.events->dragging(), c.drags);
        ui.release({100 + c.movePixels, 100});
        bool began = std::find(journal().begin(), journal().end(), "Handle begin drag") != journal().end();
        EXPECT_EQ(began, c.drags);
    }
}

TEST_F(PointerEvents, EventsGoToTheNearestAncestorTakingThemAndSkipHiddenOrNonTargetElements) {
    SceneObject* card = ui.box("Card", {0, 0, 600, 600});
    card->addComponent<Clickable>();
    SceneObject* art = ui.box("Art", {0, 0, 600, 300}, card); // a hit target without handlers
    SceneObject* caption = ui.scene.createObject("Caption", card);
    caption->addComponent<RectLayout>()->stretchToParent();
    caption->addComponent<Label>()->text = "covers the whole card but is no hit target";
    SceneObject* popup = ui.box("Popup", {0, 0, 600, 600}); // in front, hidden
    popup->addComponent<Clickable>();
    popup->setShown(false);

    ui.tap(UiScene::px(100, 100)); // over the art
    ui.tap(UiScene::px(100, 500)); // over the card only (the label lets it through)
    EXPECT_EQ(journal(), (std::vector<std::string>{"Card click", "Card click"}));
    // The pick returns the element actually hit, which is the art. Finding the ancestor that takes
    // the click is a separate step, and that is why the journal names Card.
    EXPECT_EQ(ui.events->pick(ui.scene, UiScene::px(100, 100)), art);

    journal().clear();
    popup->setShown(true);
    // The card lies under the popup but is not its parent, so it hears nothing of this tap.
    ui.tap(UiScene::px(100, 100));
    EXPECT_EQ(journal(), (std::vector<std::string>{"Popup click"}));

    journal().clear();
    popup->getComponent<Clickable>()->setEnabled(false); // still hit, but takes no clicks and has no taking ancestor
    ui.tap(UiScene::px(100, 100));
    EXPECT_TRUE(journal().empty());
}

TEST_F(PointerEvents, SceneObjectsFromTheWorldPickerTakeThePressAndTheReleaseWhereverThePointerIs) {
    SceneObject* slotA = ui.scene.createObject("SlotA");
    slotA->addComponent<Pressable>();
    slotA->addComponent<Draggable>();
    slotA->addComponent<DropTarget>();
    SceneObject* slotB = ui.scene.createObject("SlotB");
    slotB->addComponent<DropTarget>();
    // Left half of the screen is slot A's collider, a band on the right is slot B's.
    ui.events->setWorldPicker([&](Vec2 p) -> SceneObject* {
        if (p.x < 200) return slotA;
        if (p.x > 300 && p.x < 500) return slotB;
        return nullptr;
    });
    SceneObject* hud = ui.box("Hud", {0, 0, 1080, 100}); // UI in front of the world
    hud->addComponent<Clickable>();

    // The two moves end at x 250, in the gap, and at x 400, on slot B.
    ui.dragPath({100, 500}, {400, 500}, 2);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"SlotA down", "SlotA begin drag", "SlotA drag", "SlotA drag", "SlotA up",
                                        "SlotB drop from SlotA", "SlotA end drag"}));

    journal().clear();
    ui.press({100, 500});
    // Three pixels are 6 units at this scale, under the threshold of 10.
    ui.release({103, 500}); // moved within the threshold: a plain press and release
    ui.press({100, 500});
    // No move comes before this release, yet it lies 150 pixels from the press. The release itself
    // must therefore start the drag, report it and end it.
    ui.release({250, 500}); // a drag that ends between the colliders: nothing takes the drop
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"SlotA down", "SlotA up", "SlotA down", "SlotA begin drag", "SlotA drag",
                                        "SlotA up", "SlotA end drag"}));

    journal().clear();
    // Pixel (100, 20) is (200, 40) in canvas units, inside the bar that is 100 units high. The
    // picker would offer slot A for the same point.
    ui.tap({100, 20}); // the UI covers slot A here
    EXPECT_EQ(journal(), (std::vector<std::string>{"Hud click"}));
}

TEST_F(PointerEvents, PressesAndReleasesWithinOneFrameAreDeliveredOneByOneInOrder) {
    SceneObject* a = ui.box("A", {0, 0, 400, 400});
    a->addComponent<Pressable>();
    a->addComponent<Clickable>();
    SceneObject* b = ui.box("B", {600, 0, 400, 400});
    b->addComponent<Pressable>();
    b->addComponent<Clickable>();
    SceneObject* handle = ui.box("Handle", {0, 600, 400, 400});
    handle->addComponent<Draggable>();
    SceneObject* ground = ui.scene.createObject("Ground");
    ground->addComponent<Pressable>();
    // The limit is in pixels: inGround at 1600 units is pixel 800 and reaches the ground, while
    // inHandle at 800 units is pixel 400 and does not.
    ui.events->setWorldPicker([&](Vec2 p) -> SceneObject* { return p.y > 700 ? ground : nullptr; });

    // One frame's input, in canvas units: 'd' press, 'm' move, 'u' release.
    struct Step {
        char what;
        Vec2 at;
    };
    struct Case {
        const char* what;
        std::vector<Step> frame;
        std::vector<std::string> expected;
    };
    const Vec2 inA(200, 200), inB(800, 200), inHandle(200, 800), inGround(200, 1600);
    std::vector<Case> cases = {
        {"a tap on a button", {{'d', inA}, {'u', inA}}, {"A down", "A up", "A click"}},
        {"press, release, press", {{'d', inA}, {'u', inA}, {'d', inA}}, {"A down", "A up", "A click", "A down"}},
        {"a tap on each of two buttons",
         {{'d', inA}, {'u', inA}, {'d', inB}, {'u', inB}},
         {"A down", "A up", "A click", "B down", "B up", "B click"}},
        {"pressed on one, released on the other", {{'d', inA}, {'m', inB}, {'u', inB}}, {"A down", "A up"}},
        {"a flick on a drag handle",
         {{'d', inHandle}, {'m', inHandle + Vec2(200, 0)}, {'u', inHandle + Vec2(200, 0)}},
         {"Handle begin drag", "Handle drag", "Handle end drag"}},
        {"a tap on the world", {{'d', inGround}, {'u', inGround}}, {"Ground down", "Ground up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal().clear();
        // Called by hand, with no frame between the steps, so all of a case's input lands in the
        // one frame run after the loop. Handling only the final pointer state would lose the
        // earlier presses.
        ui.scene.input().beginFrame();
        for (const Step& step : c.frame) {
            Vec2 pixel = UiScene::px(step.at.x, step.at.y);
            if (step.what == 'd') ui.scene.input().pointerDown(pixel);
            if (step.what == 'm') ui.scene.input().pointerMove(pixel);
            if (step.what == 'u') ui.scene.input().pointerUp(pixel);
        }
        ui.frame();
        EXPECT_EQ(journal(), c.expected);
        // Only the case ending in a second press gets here. Its release runs in a frame of its own
        // and must give a normal up and click; it also leaves no press active for the next case.
        if (ui.scene.input().pointerHeld) {
            journal().clear();
            ui.release(UiScene::px(c.frame.back().at.x, c.frame.back().at.y));
            EXPECT_EQ(journal(), (std::vector<std::string>{"A up", "A click"})) << "the second press ends normally";
        }
        EXPECT_FALSE(ui.events->pressActive());
    }
}

TEST_F(PointerEvents, ACancelledPressLetsGoWithoutAClickOrADropAndIgnoresTheRestOfThePress) {
    SceneObject* button = ui.box("Button", {100, 100, 200, 200});
    button->addComponent<Pressable>();
    button->addComponent<Clickable>();
    ui.press(UiScene::px(200, 200));
    // The object still hears one up, so it is not left pressed, but it gets no click. The real
    // release that follows must add nothing.
    ui.events->cancelPress();
    ui.release(UiScene::px(200, 200));
    EXPECT_EQ(journal(), (std::vector<std::string>{"Button down", "Button up"}));

    journal().clear();
    SceneObject* source = ui.box("Source", {100, 600, 200, 200});
    source->addComponent<Draggable>();
    SceneObject* target = ui.box("Target", {600, 600, 200, 200});
    target->addComponent<DropTarget>();
    ui.press(UiScene::px(200, 700));
    // Four moves of 100 units take the pointer from 200 to 600, the left edge of the target. The
    // first starts the drag, so the journal holds one begin drag and four drags when the press is
    // cancelled.
    for (int i = 1; i <= 4; ++i) ui.moveTo(UiScene::px(200 + 100 * i, 700));
    ui.events->cancelPress();
    EXPECT_FALSE(ui.events->pressActive());
    // The pointer goes on to the middle of the target and is released there, where a drag still
    // running would have dropped.
    ui.moveTo(UiScene::px(700, 700));
    ui.release(UiScene::px(700, 700));
    const std::vector<std::string> expected = {"Source begin drag", "Source drag", "Source drag", "Source drag",
                                               "Source drag", "Source end drag"};
    EXPECT_EQ(journal(), expected) << "no drop on the target, and no more drags after the cancel";
    ui.events->cancelPress(); // nothing pressed: nothing happens
    EXPECT_EQ(journal().size(), expected.size());
}

} // namespace
