/*
 * Drives buttons, drop-downs and sliders with simulated presses and checks the value, the
 * callbacks and the drawn state that result. Most tests share a fixture whose canvas is drawn at
 * half scale, so positions are written in canvas units and turned into pixels by UiScene::px,
 * while screen rectangles are already in pixels. A press and a release each run a frame, and the
 * widgets react within those frames. The last test needs no scene: it lays a Label out against an
 * estimated text measurer to check shrinking.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/estimated_text_measurer.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_components.h"
#include "ui_test_support.h"

using namespace eng;
using ui_test::UiScene;

namespace {

// Target for handlers named in scene data. The loader can bind "bump" because describe() publishes
// that name together with the member function; a method left out of describe() couldn't be named
// from JSON.
struct Counter : Component {
    int bumps = 0;
    int lastArg = -1;
    void bump() { ++bumps; }
    void take(int value) { lastArg = value; }
    void describe(FieldVisitor& v) override {
        v.handler("bump", this, &Counter::bump);
        v.handler("take", this, &Counter::take);
    }
};

// GoogleTest constructs the fixture anew for each TEST_F, so no widget, listener or pointer state
// carries over between tests.
class Widgets : public ::testing::Test {
protected:
    UiScene ui;
};

// Builds its own scene from JSON instead of using the fixture's, because the onClick binding
// exists only through loading. Two kinds of receiver are compared: the handler list from the scene
// and listeners added in code.
TEST_F(Widgets, AButtonBoundInSceneDataRunsItsHandlersAndListenersOnClickOnlyWhileInteractable) {
    ComponentRegistry& registry = ComponentRegistry::instance();
    registerUiComponents(registry);
    registry.add<Counter>("Counter");
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Counter", "id": "counter", "components": [{"type": "Counter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 0}], "children": [
            {"name": "Play", "components": [
                {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [400, 200]},
                {"type": "Image", "color": "#ff8800", "cornerRadius": 24},
                {"type": "Button", "onClick": [{"target": "#counter", "handler": "bump"}]}],
             "children": [{"name": "Text", "components": [
                {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                {"type": "Label", "text": "Play", "alignment": "center", "fontRole": "heading"}]}]}]}
    ]})");
    Scene scene;
    auto* events = scene.addSystem<UiEventSystem>();
    events->setScreenSize({1080, 1920});
    std::vector<LoadError> errors;
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "ui.json", errors)) << errors.front().text();
    auto* counter = scene.findByPath("/Counter")->getComponent<Counter>();
    auto* button = scene.findByPath("/Canvas/Play")->getComponent<Button>();
    EXPECT_EQ(scene.findByPath("/Canvas/Play/Text")->getComponent<Label>()->fontRole, FontRole::Heading);
    int listened = 0;
    button->addListener([&] { ++listened; });

    // Press and release go into separate frames, so the event system has handled the press before
    // the release arrives.
    auto tap = [&](Vec2 p) {
        scene.input().beginFrame();
        scene.input().pointerDown(p);
        scene.runFrame(0.016f);
        scene.input().beginFrame();
        scene.input().pointerUp(p);
        scene.runFrame(0.016f);
    };
    tap({100, 100}); // on the label, which lets the press reach the button
    EXPECT_EQ(counter->bumps, 1);
    EXPECT_EQ(listened, 1);

    // The button's own flag and the canvas group's flag are separate conditions, and either one
    // alone blocks the click. Each is tested with the other left on.
    button->setInteractable(false);
    tap({100, 100});
    EXPECT_EQ(counter->bumps, 1);
    EXPECT_EQ(listened, 1);

    button->setInteractable(true);
    // The group sits on the button's own object, so a group governs the object that carries it as
    // well.
    button->object().addComponent<CanvasGroup>()->interactable = false;
    tap({100, 100});
    EXPECT_EQ(counter->bumps, 1) << "a non-interactable canvas group above disables the button";
    button->object().getComponent<CanvasGroup>()->interactable = true;

    // Only listeners added in code are dropped: the counter goes from 1 to 2 on the next tap while
    // listened stays at 1.
    button->removeAllListeners();
    tap({100, 100});
    EXPECT_EQ(counter->bumps, 2) << "the scene-bound list survives removeAllListeners";
    EXPECT_EQ(listened, 1);
}

TEST_F(Widgets, AButtonShowsPressedAndDisabledTintsAndShrinksWhileHeld) {
    SceneObject* o = ui.box("Button", {0, 0, 400, 200});
    auto* image = o->getComponent<ImageView>();
    image->color = Color(1, 0.5f, 0, 1);
    auto* button = o->addComponent<Button>();
    ui.press(UiScene::px(100, 100));
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->stateTint(), button->pressedColor);
    // 400 canvas units at scale 0.5 are 200 pixels, so a held button must measure less than 200
    // and return to exactly that on release.
    EXPECT_LT(o->getComponent<RectLayout>()->screenRect().size.x, 200.0f);
    ui.release(UiScene::px(100, 100));
    EXPECT_EQ(image->stateTint(), button->normalColor);
    EXPECT_FLOAT_EQ(o->getComponent<RectLayout>()->screenRect().size.x, 200.0f);
    button->setInteractable(false);
    // No frame is run in between: setInteractable changes the tint at once. The tint is kept apart
    // from image->color, which is why the orange survives every state.
    EXPECT_EQ(image->stateTint(), button->disabledColor);
    EXPECT_EQ(image->color, Color(1, 0.5f, 0, 1)) << "the graphic keeps its own colour";
}

// Of the calls made after subscribing, one is heard. 1 is already the value, 2 is a change, 9
// clamps to index 2 and so changes nothing, and setValueWithoutNotify moves to 0 silently.
TEST_F(Widgets, DropdownValueChangesFireOnlyWhenTheValueChangesAndRemoveAllListenersStopsThem) {
    SceneObject* o = ui.box("Language", {100, 100, 600, 120});
    auto* dropdown = o->addComponent<Dropdown>();
    SceneObject* caption = ui.scene.createObject("Caption", o);
    caption->addComponent<RectLayout>()->stretchToParent();
    dropdown->captionLabel.reset(caption->addComponent<Label>());
    dropdown->setOptions({"English", "Portugues", "Espanol"});

    std::vector<int> heard;
    dropdown->setValue(1); // before subscribing, as a language drop-down does
    dropdown->addListener([&](int v) { heard.push_back(v); });
    dropdown->setValue(1); // unchanged: silent
    dropdown->setValue(2);
    dropdown->setValue(9); // clamped to the last option
    dropdown->setValueWithoutNotify(0);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->value(), 0);
    // The caption follows the value even when listeners aren't told, so a silent change still
    // shows on screen.
    EXPECT_EQ(caption->getComponent<Label>()->text, "English");

    // Removing the listeners cuts the notifications alone; the caption goes on being updated by
    // setValue.
    dropdown->removeAllListeners();
    dropdown->setValue(1);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(caption->getComponent<Label>()->text, "Portugues");
}

TEST_F(Widgets, ClickingADropdownOpensItsListAndAnEntryOrTheOutsideClosesIt) {
    SceneObject* o = ui.box("Language", {100, 100, 600, 120});
    auto* dropdown = o->addComponent<Dropdown>();
    dropdown->setOptions({"English", "Portugues"});
    std::vector<int> heard;
    dropdown->addListener([&](int v) { heard.push_back(v); });

    // The drop-down covers 100 to 700 across and 100 to 220 down in canvas units, so (400, 160) is
    // its centre.
    ui.tap(UiScene::px(400, 160));
    ASSERT_TRUE(dropdown->isOpen());
    std::vector<SceneObject*> items = dropdown->itemObjects();
    ASSERT_EQ(items.size(), 2u);
    ScreenRect second = uiScreenRect(*items[1]);
    EXPECT_GT(second.min.y, uiScreenRect(*o).max().y) << "the list opens below the drop-down";

    // The rectangle is in screen pixels already, so its centre goes to tap() without px();
    // converting again would halve the position and miss the entry.
    ui.tap(second.center());
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(heard, (std::vector<int>{1}));

    ui.tap(UiScene::px(400, 160));
    ASSERT_TRUE(dropdown->isOpen());
    // (900, 1800) becomes pixel (450, 900), still on the 540 x 960 screen but outside the
    // drop-down. The value stays 1 and no second notification is sent.
    ui.tap(UiScene::px(900, 1800)); // outside: closes without choosing
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(heard, (std::vector<int>{1}));
    // The children are counted one frame after closing. The one that remains is the drop-down
    // itself, so whatever opening added to the canvas has been removed.
    ui.frame();
    EXPECT_EQ(ui.canvasObject->children().size(), 1u) << "the list and its blocker are gone";
}

// Listeners receive the clamped value, not the requested one: 80 is heard as 50 and -3 as 0.
// Setting 0 again is no change and stays silent, which leaves three entries.
TEST_F(Widgets, SliderClampsItsValueDrivesItsFillAndFollowsTheFinger) {
    SceneObject* o = ui.box("Gauge", {100, 100, 800, 100});
    auto* slider = o->addComponent<Slider>();
    SceneObject* fillObject = ui.box("Fill", {0, 0, 800, 100}, o);
    auto* fill = fillObject->getComponent<ImageView>();
    fill->fillMethod = ImageFill::Horizontal;
    slider->fillImage.reset(fill);
    slider->setRange(0.0f, 50.0f);
    std::vector<float> heard;
    slider->addListener([&](float v) { heard.push_back(v); });

    slider->setValue(25.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    slider->setValue(80.0f);
    EXPECT_FLOAT_EQ(slider->value(), 50.0f);
    slider->setValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->setValue(0.0f); // unchanged
    EXPECT_EQ(heard, (std::vector<float>{25.0f, 50.0f, 0.0f}));

    // Press a quarter of the way along, drag to three quarters; no threshold for sliders.
    ui.press(UiScene::px(300, 150));
    // The track starts at 100 and is 800 wide, so a press at 300 is (300 - 100) / 800 = 0.25 of
    // the range 0 to 50, or 12.5. Dragging to 700 gives 0.75, or 37.5.
    EXPECT_NEAR(slider->value(), 12.5f, 0.01f);
    ui.moveTo(UiScene::px(700, 150));
    EXPECT_NEAR(slider->value(), 37.5f, 0.01f);
    ui.release(UiScene::px(700, 150));

    slider->interactable = false;
    // If the slider still listened, this tap would move it to 50 / 800 of the range, about 3.1.
    ui.tap(UiScene::px(150, 150));
    EXPECT_NEAR(slider->value(), 37.5f, 0.01f);

    // interactable is still false here: it stops the pointer, not setValue from code. With
    // wholeNumbers set, 12.4 is rounded to 12.
    slider->wholeNumbers = true;
    slider->setValue(12.4f);
    EXPECT_FLOAT_EQ(slider->value(), 12.0f);
}

// With no fill method on the image, the slider resizes the fill's rectangle instead of setting
// fillAmount. The fill must therefore be stretched to its parent, so that its anchors decide its
// size.
TEST_F(Widgets, AStretchedFillWithoutFillMethodFollowsTheValueByItsAnchors) {
    SceneObject* o = ui.box("Gauge", {0, 0, 800, 100});
    auto* slider = o->addComponent<Slider>();
    SceneObject* fillObject = ui.scene.createObject("Fill", o);
    fillObject->addComponent<RectLayout>()->stretchToParent();
    slider->fillImage.reset(fillObject->addComponent<ImageView>());
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(uiScreenRect(*fillObject).size.x, 100.0f); // a quarter of 400 pixels
    // The direction is set before the value, so the next setValue lays the fill out along the new
    // axis. The gauge is 50 pixels high, so 0.5 gives 25; y grows downwards, and a fill that
    // starts at the bottom ends at 50.
    slider->direction = SliderDirection::BottomToTop;
    slider->setValue(0.5f);
    ScreenRect r = uiScreenRect(*fillObject);
    EXPECT_FLOAT_EQ(r.size.y, 25.0f);
    EXPECT_FLOAT_EQ(r.max().y, 50.0f) << "grows up from the bottom edge";
}

} // namespace

TEST(LabelFit, ATooLongTextShrinksToItsRectangleButNeverBelowHalfAndAShortOneKeepsItsSize) {
    EstimatedTextMeasurer measurer;
    // The box widths are fractions of this measured width, so the cases hold whatever figures the
    // estimator produces.
    const float fullWidth = measurer.textWidth("NÍVEL MÁXIMO", FontRole::Heading, 40.0f, false);
    ASSERT_GT(fullWidth, 100.0f);
    struct Case {
        const char* what;
        bool shrink;
        bool wrap;
        float width; // of the rectangle, in pixels
        float expectedSize; // of the drawn text; 0: checked to fit, below 40
    };
    // Widths scale roughly with the font size: 0.7 of the width asks for about 28, which is above
    // the floor of 20, while 0.2 would ask for about 8 and is stopped at 20.
    const Case cases[] = {
        {"room to spare", true, false, fullWidth + 50.0f, 40.0f},
        {"too narrow, not asked to shrink", false, false, fullWidth * 0.7f, 40.0f},
        {"too narrow: fits after shrinking", true, false, fullWidth * 0.7f, 0.0f},
        {"far too narrow: half size and no less", true, false, fullWidth * 0.2f, 20.0f},
        {"wrapped into a short box: smaller lines fit its height", true, true, fullWidth * 0.6f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label label;
        label.text = "NÍVEL MÁXIMO";
        label.fontRole = FontRole::Heading;
        label.fontSize = 40.0f;
        label.wrap = c.wrap;
        label.shrinkToFit = c.shrink;
        // Room for 1.2 lines at size 40 can't hold two such lines, so in the wrapped case it is
        // the height that forces a smaller size.
        const float height = measurer.lineHeight(FontRole::Heading, 40.0f, false) * 1.2f; // one line's room
        const ScreenRect rect{Vec2(0.0f), Vec2(c.width, height), Vec2(1.0f)};
        const UiText text = label.layout(measurer, rect, 1.0f);
        ASSERT_EQ(text.spans.size(), 1u);
        const float size = text.spans[0].size;
        if (c.expectedSize > 0.0f) {
            EXPECT_NEAR(size, c.expectedSize, 1e-3);
        } else {
            EXPECT_LT(size, 40.0f);
            EXPECT_GE(size, 20.0f);
            // Lays the returned spans out again with the same measurer, so the check covers the
            // lines that would be drawn and not just the chosen size. Half a pixel of slack
            // absorbs rounding.
            const TextLayout lines = layoutText(text.spans, text.layout, measurer);
            if (!c.wrap) {
                EXPECT_LE(lines.size.x, c.width + 0.5f);
            }
            EXPECT_LE(lines.size.y, height + 0.5f);
        }
    }
}
