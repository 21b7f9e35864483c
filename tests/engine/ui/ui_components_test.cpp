/*
 * Loads small JSON scenes through SceneLoader and reads the resulting UI components back, to show
 * that field names and enumerated words in scene data reach the right members.
 * registerUiComponents has to run before each load, since the loader finds component types by the
 * names registered there. The first scene holds valid fields for many kinds of component; the
 * second holds one misspelt word, which must cost a warning and not the load.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image_view.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_components.h"

using namespace eng;

namespace {

// The values in the JSON are picked to be read back below, each through the object's path in the
// scene. Renaming an object or moving it under another parent breaks the lookups, which use the
// pointer from findByPath without testing it.
TEST(UiComponents, EveryKindLoadsFromSceneDataWithItsFields) {
    registerUiComponents(ComponentRegistry::instance());
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5}],
         "children": [
            {"name": "Shop", "components": [
                {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                {"type": "CanvasGroup", "alpha": 0.5, "takesPointerHits": false},
                {"type": "Image", "color": "#223344", "cornerRadius": 30, "gradient": true, "gradientBottom": "#112233",
                 "outlineWidth": 3, "shadowColor": "#00000080", "shadowSoftness": 12, "fillMethod": "vertical"}]},
            {"name": "Title", "components": [{"type": "RectLayout"},
                {"type": "RichLabel", "text": "<b>Shop</b>", "fontSize": 64, "alignment": "left",
                 "verticalAlignment": "bottom", "outlineWidth": 2, "shadowColor": "#000000"}]},
            {"name": "Fuel", "id": "fuel", "components": [{"type": "RectLayout"}, {"type": "Image", "fillMethod": "horizontal"},
                {"type": "Slider", "maxValue": 20, "value": 30, "direction": "rightToLeft", "interactable": false,
                 "fillImage": "#fuel"}]},
            {"name": "Play", "components": [{"type": "RectLayout"}, {"type": "Image"},
                {"type": "Button", "interactable": false, "pressedScale": 0.9}]},
            {"name": "Language", "components": [{"type": "RectLayout"}, {"type": "Image"},
                {"type": "Dropdown", "options": ["English", "Portugues"], "value": 1, "richText": true}]},
            {"name": "Stick", "components": [{"type": "RectLayout"}, {"type": "Image"},
                {"type": "Joystick", "deadZone": 0.25, "handleRange": 0.8}]}]}
    ]})");
    Scene scene;
    std::vector<LoadError> errors;
    // The streamed text is evaluated only if the assertion fails, so errors.front() isn't reached
    // on an empty list after a good load.
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "ui.json", errors)) << errors.front().text();

    auto* canvas = scene.findByPath("/Canvas")->getComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->referenceResolution.x, 720.0f);
    auto* shop = scene.findByPath("/Canvas/Shop")->getComponent<ImageView>();
    EXPECT_EQ(shop->fillMethod, ImageFill::Vertical);
    EXPECT_TRUE(shop->gradient);
    EXPECT_FALSE(scene.findByPath("/Canvas/Shop")->getComponent<CanvasGroup>()->takesPointerHits);
    auto* title = scene.findByPath("/Canvas/Title")->getComponent<RichLabel>();
    EXPECT_EQ(title->alignment, TextAlign::Left);
    EXPECT_EQ(title->verticalAlignment, VerticalAlign::Bottom);
    auto* fuel = scene.findByPath("/Canvas/Fuel")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(fuel->value(), 20.0f) << "a stored value above the range is clamped";
    EXPECT_EQ(fuel->direction, SliderDirection::RightToLeft);
    // "#fuel" is the id of the slider's own object, so the slider drives the Image beside it. The
    // stored 30 was clamped to the maximum of 20, and a slider at its maximum fills its image
    // completely: 1.0.
    EXPECT_FLOAT_EQ(scene.findByPath("/Canvas/Fuel")->getComponent<ImageView>()->fillAmount, 1.0f);
    EXPECT_FALSE(scene.findByPath("/Canvas/Play")->getComponent<Button>()->interactable());
    auto* language = scene.findByPath("/Canvas/Language")->getComponent<Dropdown>();
    // The value is a zero-based index into the options, so 1 is the second of the two entries and
    // within range.
    EXPECT_EQ(language->value(), 1);
    EXPECT_EQ(language->options().size(), 2u);
    EXPECT_FLOAT_EQ(scene.findByPath("/Canvas/Stick")->getComponent<Joystick>()->deadZone, 0.25f);
}

// A word outside the enumeration is softer than a load error: loadSceneData still returns true,
// the problem goes to the log as a warning naming both field and word, and the member keeps the
// value it was constructed with.
TEST(UiComponents, AnUnknownWordForAnEnumeratedFieldIsReportedAndLeavesTheDefault) {
    registerUiComponents(ComponentRegistry::instance());
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Text", "components": [{"type": "Label", "alignment": "centre"}]}]}]})");
    Scene scene;
    std::vector<LoadError> errors;
    // Must exist before the load, because the warning is written while the scene data is being
    // read.
    LogCapture capture;
    ASSERT_TRUE(SceneLoader::loadSceneData(scene, doc, "ui.json", errors));
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "UI field 'alignment' has no value 'centre'"));
    // Center is the label's default here, not a lenient reading of "centre"; the warning above
    // shows that the word was refused.
    EXPECT_EQ(scene.findByPath("/Canvas/Text")->getComponent<Label>()->alignment, TextAlign::Center);
}

} // namespace
