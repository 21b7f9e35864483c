/*
 * Checks how UI elements get their pixel rectangles and what is then drawn from them. A canvas
 * turns the screen size into a scale factor, each layout places its element inside its parent in
 * canvas units, and submitUi walks the scene and hands the results to a painter. The drawing tests
 * pass in a KeptDraws, which keeps the submitted items so that order, colours and sizes can be
 * compared. Most scenes are 540 x 960 pixels at a scale of 0.5, so expected pixel values are half
 * the canvas units.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_painter.h"
#include "ui_test_support.h"

using namespace eng;
using ui_test::KeptDraws;
using ui_test::UiScene;

namespace {

// The four expected numbers are left, top, width and height, so z and w are compared with the
// size. The tolerance absorbs rounding in the float arithmetic.
void expectRect(const ScreenRect& r, Vec4 xywh) {
    EXPECT_NEAR(r.min.x, xywh.x, 1e-3);
    EXPECT_NEAR(r.min.y, xywh.y, 1e-3);
    EXPECT_NEAR(r.size.x, xywh.z, 1e-3);
    EXPECT_NEAR(r.size.y, xywh.w, 1e-3);
}

TEST(CanvasScale, FollowsWidthHeightOrABlendOfTheScreenAgainstTheReference) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // The reference is 1080 x 1920. A match of 0 takes the width ratio, 1 takes the height ratio,
    // and values between weight the two as exponents. For 1080 x 960 the ratios are 1 and 0.5, so
    // a match of 0.5 gives the root of 0.5, about 0.70711, where an average would give 0.75.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},     {{540, 960}, 0.0f, 0.5f},  {{540, 960}, 1.0f, 0.5f},
        {{1080, 960}, 0.0f, 1.0f},      {{1080, 960}, 1.0f, 0.5f}, // a landscape-ish window
        {{1080, 960}, 0.5f, 0.70711f}, // the blend is geometric
        {{2160, 1920}, 0.5f, 1.41421f},
    };
    Scene scene;
    auto* canvas = scene.createObject("Canvas")->addComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        canvas->setScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    }
    // The canvas still has the last case's screen, which scaled to about 1.41421, so a result of 1
    // shows that the switch overrides the ratios.
    canvas->scaleWithScreen = false;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST(CanvasScale, TheEventSystemHandsTheScreenSizeToEveryCanvasEachFrame) {
    UiScene ui;
    ui.events->setScreenSize({1080, 1920});
    ui.frame();
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(ui.canvas->screenRect().size, Vec2(1080, 1920));
}

TEST(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheElementInItsParent) {
    UiScene ui; // 540 x 960 pixels, 0.5 pixels per unit
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, size, offset;
        Vec4 expected; // pixels
    };
    // Anchors are fractions of the parent measured from its top-left corner, and the size is added
    // to the span between them. The parent here is 1080 x 1920 units. The stretched case is 1080 -
    // 100 = 980 wide and, centred on 540, starts at 50, which makes 25 and 490 in pixels. The
    // corner case starts at 1080 - 20 - 200 = 860, or 430 pixels.
    const Case cases[] = {
        {"pinned top-left", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {40, 60}, {20, 30, 100, 50}},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {220, 455, 100, 50}},
        {"bottom-right corner, pivot at its own corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {200, 100},
         {-20, -20},
         {430, 900, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {25, 50, 490, 860}},
        {"stretched across the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {0, 100}, {0, 50, 540, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* o = ui.scene.createObject(c.what, ui.canvasObject);
        auto* layout = o->addComponent<RectLayout>();
        layout->anchorMin = c.anchorMin;
        layout->anchorMax = c.anchorMax;
        layout->pivot = c.pivot;
        layout->size = c.size;
        layout->offset = c.offset;
        expectRect(layout->screenRect(), c.expected);
    }
}

TEST(RectLayoutTest, ChildrenFollowTheirParentAndItsScale) {
    UiScene ui;
    SceneObject* panel = ui.box("Panel", {100, 200, 400, 400});
    SceneObject* icon = ui.box("Icon", {50, 50, 100, 100}, panel);
    // Offsets add up through the parents: 100 + 50 = 150 units across and 200 + 50 = 250 down,
    // then halved to pixels.
    expectRect(uiScreenRect(*icon), {75, 125, 50, 50});

    // Scaling the panel about its centre shrinks the child and its offsets with it.
    auto* layout = panel->getComponent<RectLayout>();
    layout->pivot = Vec2(0.5f);
    layout->offset = {300, 400}; // same place: the pivot now sits at the centre
    expectRect(uiScreenRect(*panel), {50, 100, 200, 200});
    panel->setLocalScale({0.5f, 0.5f, 1});
    expectRect(uiScreenRect(*panel), {100, 150, 100, 100});
    // The panel's scale and the canvas scale multiply to 0.25. The icon's offset of 50 units
    // becomes 12.5 pixels from the panel's new corner at 100, 150, and its 100 units become 25
    // pixels.
    expectRect(uiScreenRect(*icon), {112.5f, 162.5f, 25, 25});

    // An object without a layout fills its parent.
    SceneObject* plain = ui.scene.createObject("Plain", panel);
    expectRect(uiScreenRect(*plain), {100, 150, 100, 100});
}

TEST(RectLayoutTest, AWidePlacementTakesOverOnlyOnAWideEnoughScreenAndScalesItsChildren) {
    UiScene ui;
    ui.canvas->scaleWithScreen = false; // one canvas unit per pixel
    SceneObject* panel = ui.box("Panel", {100, 200, 400, 300});
    SceneObject* icon = ui.box("Icon", {50, 50, 100, 100}, panel);
    auto* layout = panel->getComponent<RectLayout>();
    layout->wideAnchorMin = layout->wideAnchorMax = Vec2(1.0f); // bottom-right corner
    layout->widePivot = Vec2(1.0f);
    layout->wideSize = {200, 100};
    layout->wideOffset = {-20, -20};
    layout->wideScale = 2.0f;

    struct Case {
        const char* what;
        bool wide;
        float fromAspect;
        Vec2 screen;
        Vec4 panel, icon; // pixels
    };
    const Vec4 portraitPanel{100, 200, 400, 300}, portraitIcon{150, 250, 100, 100};
    // On a 1000 x 500 screen the right edge lies at 1000 - 20 = 980 and the width is 200 * 2, so
    // the panel starts at 580. The wide scale doubles the size but not the panel's own offset. The
    // icon's offset and size are doubled: 580 + 50 * 2 = 680, and 200 pixels wide.
    const Vec4 widePanel{580, 280, 400, 200}, wideIcon{680, 380, 200, 200};
    const Case cases[] = {
        {"portrait screen", true, 1.0f, {540, 960}, portraitPanel, portraitIcon},
        {"square screen", true, 1.0f, {800, 800}, portraitPanel, portraitIcon},
        {"landscape screen", true, 1.0f, {1000, 500}, widePanel, wideIcon},
        {"landscape without a wide placement", false, 1.0f, {1000, 500}, portraitPanel, portraitIcon},
        {"4:3 under a 1.5 threshold", true, 1.5f, {1000, 750}, portraitPanel, portraitIcon},
        {"2:1 over a 1.5 threshold", true, 1.5f, {1000, 500}, widePanel, wideIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->wide = c.wide;
        layout->wideFromAspect = c.fromAspect;
        ui.canvas->setScreenSize(c.screen);
        // The comparison is strict, so a square screen at a threshold of 1 stays with the portrait
        // placement. At 1.5, a height of 750 would need more than 1125 pixels of width, while a
        // height of 500 needs more than 750.
        EXPECT_EQ(layout->usesWide(), c.wide && c.screen.x > c.screen.y * c.fromAspect);
        expectRect(uiScreenRect(*panel), c.panel);
        expectRect(uiScreenRect(*icon), c.icon);
    }

    // Moving it while wide moves the wide placement and leaves the portrait one.
    layout->wide = true;
    layout->wideFromAspect = 1.0f;
    ui.canvas->setScreenSize({1000, 500});
    // The wide pivot is the bottom-right corner, so that is the corner that must land on the given
    // pixel.
    layout->setScreenPosition({700, 300});
    EXPECT_NEAR(layout->screenRect().max().x, 700.0f, 1e-3);
    EXPECT_NEAR(layout->screenRect().max().y, 300.0f, 1e-3);
    EXPECT_EQ(layout->offset, Vec2(100, 200));
}

TEST(RectLayoutTest, SetScreenPositionPutsThePivotUnderAPixel) {
    UiScene ui;
    // The parent is away from the screen's origin, so the pixel has to be converted into the
    // parent's space. Its centre is at pixel 250, which makes 333 an offset of 83 pixels, or 166
    // units.
    SceneObject* panel = ui.box("Panel", {200, 200, 600, 600});
    SceneObject* image = ui.box("Image", {0, 0, 100, 100}, panel);
    auto* layout = image->getComponent<RectLayout>();
    layout->pivot = Vec2(0.5f);
    layout->anchorMin = layout->anchorMax = Vec2(0.5f);
    layout->setScreenPosition({333, 444});
    EXPECT_NEAR(layout->screenRect().center().x, 333.0f, 1e-3);
    EXPECT_NEAR(layout->screenRect().center().y, 444.0f, 1e-3);
}

TEST(UiDrawing, ParentsDrawBeforeChildrenSiblingsInOrderAndHiddenSubtreesNotAtAll) {
    UiScene ui;
    // The length of the name divided by 100 becomes the red value: 0.01 for B, 0.04 for BBBB and
    // 0.02 for FF. The expected order is neither rising nor falling, so drawing by colour or by
    // depth alone could not pass.
    auto named = [&](SceneObject* o) {
        Color c(static_cast<float>(o->name().size()) / 100.0f, 0, 0, 1); // a colour that tells objects apart
        o->getComponent<ImageView>()->color = c;
        return c.r;
    };
    SceneObject* back = ui.box("B", {0, 0, 100, 100});
    SceneObject* child = ui.box("BBBB", {0, 0, 50, 50}, back);
    SceneObject* front = ui.box("FF", {0, 0, 100, 100});
    SceneObject* hidden = ui.box("HHH", {0, 0, 100, 100});
    ui.box("HHHHH", {0, 0, 10, 10}, hidden);
    std::vector<float> expected = {named(back), named(child), named(front)};
    named(hidden);
    // Only the parent is hidden. Its child stays shown in its own right and must disappear with
    // it.
    hidden->setShown(false);

    KeptDraws draws;
    submitUi(ui.scene, draws, {540, 960});
    std::vector<float> order;
    for (auto& item : draws.items) order.push_back(item.rect.fill.r);
    EXPECT_EQ(order, expected);
}

TEST(UiDrawing, CanvasGroupAlphaMultipliesItsSubtreeAndPanelsUseTheirLook) {
    UiScene ui;
    SceneObject* panel = ui.box("Panel", {0, 0, 400, 400});
    auto* image = panel->getComponent<ImageView>();
    image->color = Color(1, 1, 1, 0.8f);
    image->cornerRadius = 20;
    image->outlineWidth = 4;
    image->shadowColor = Color(0, 0, 0, 0.5f);
    image->shadowSoftness = 10;
    // The group's 0.5 multiplies the alpha of everything below it: the fill becomes 0.8 * 0.5 =
    // 0.4 and the shadow 0.5 * 0.5 = 0.25. The colours stored in the components stay as set.
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    SceneObject* text = ui.scene.createObject("Text", panel);
    text->addComponent<RectLayout>()->stretchToParent();
    auto* label = text->addComponent<Label>();
    label->text = "Hi";
    label->fontSize = 40;
    label->verticalAlignment = VerticalAlign::Top;
    label->alignment = TextAlign::Right;
    label->wrap = false;

    KeptDraws draws;
    submitUi(ui.scene, draws, {540, 960});
    // The panel comes first and its text second, which the indices below depend on. ASSERT stops
    // the test before they could run past the end.
    ASSERT_EQ(draws.items.size(), 2u);
    const UiRect& r = draws.items[0].rect;
    EXPECT_FLOAT_EQ(r.fill.a, 0.4f);
    EXPECT_FLOAT_EQ(r.cornerRadius, 10.0f) << "canvas units scale to pixels";
    EXPECT_FLOAT_EQ(r.outlineWidth, 2.0f);
    EXPECT_FLOAT_EQ(r.shadowColor.a, 0.25f);
    const UiText& t = draws.items[1].text;
    ASSERT_EQ(t.spans.size(), 1u);
    EXPECT_FLOAT_EQ(t.spans[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(t.spans[0].size, 20.0f);
    EXPECT_FLOAT_EQ(t.position.y, 0.0f);
    EXPECT_GT(t.position.x, 100.0f) << "right-aligned text starts right of the middle";
    // The panel is 200 pixels wide. Where the text starts depends on the font's letter widths, so
    // a range is checked instead of one number.
    EXPECT_LT(t.position.x, 200.0f);

    panel->getComponent<CanvasGroup>()->alpha = 0.0f;
    // The first pass left its two items in the list, and the check for an empty list needs them
    // gone.
    draws.items.clear();
    submitUi(ui.scene, draws, {540, 960});
    EXPECT_TRUE(draws.items.empty()) << "a fully transparent group draws nothing";
}

TEST(UiDrawing, ASpriteOrPartialFillDrawsAnImage) {
    UiScene ui;
    SceneObject* bar = ui.box("Bar", {0, 0, 400, 100});
    auto* image = bar->getComponent<ImageView>();
    image->fillMethod = ImageFill::Radial;
    // A fill amount above 1 is limited to 1, as the drawn image shows below.
    image->setFillAmount(1.7f);
    auto sprite = std::make_shared<Sprite>();
    // The texture is 8 x 4 pixels, which gives the 2:1 shape that the size check relies on.
    sprite->texture = Texture::create(Image(8, 4));
    sprite->uvRect = {0, 0, 1, 1};
    image->sprite.ptr = sprite;
    image->preserveAspect = true;

    KeptDraws draws;
    submitUi(ui.scene, draws, {540, 960});
    ASSERT_EQ(draws.items.size(), 1u);
    const UiImage& drawn = draws.items[0].image;
    EXPECT_EQ(draws.items[0].kind, KeptDraws::Item::Kind::Image);
    EXPECT_EQ(drawn.texture, sprite->texture);
    EXPECT_EQ(drawn.fill, ImageFill::Radial);
    EXPECT_FLOAT_EQ(drawn.fillAmount, 1.0f);
    // A 2:1 picture in a 200 x 50 pixel box keeps its shape: 100 x 50, centred.
    EXPECT_FLOAT_EQ(drawn.size.x, 100.0f);
    EXPECT_FLOAT_EQ(drawn.size.y, 50.0f);
    // The picture leaves 200 - 100 = 100 pixels of the box free, half of them on each side.
    EXPECT_FLOAT_EQ(drawn.position.x, 50.0f);
}

} // namespace
