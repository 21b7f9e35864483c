/*
 * Feeds a table of markup strings to parseRichText with a plain base span and compares the
 * returned spans field by field. A tag restyles the text from where it opens until its own closing
 * tag, and markup the parser can't read comes back as literal text. The second test goes through a
 * RichLabel on the test canvas, where scale and opacity are applied on top of the parsed styles.
 */
#include <gtest/gtest.h>

#include "engine/ui/rich_label.h"
#include "engine/ui/rich_text.h"
#include "ui_test_support.h"

using namespace eng;

namespace {

// The defaults equal the base span passed to the parser, so a case spells out just what its tags
// change.
struct Expected {
    std::string text;
    bool bold = false;
    float size = 30.0f;
    Color color{1.0f};
};

TEST(RichText, TagsBecomeStyledSpansAndBrokenMarkupStaysText) {
    struct Case {
        const char* markup;
        std::vector<Expected> spans;
    };
    // The fourth hex pair of a colour is its alpha: 0x80 is 128, hence 128/255.
    const Color red(1, 0, 0, 1), half(0, 0, 1, 128.0f / 255.0f);
    // Tags may overlap: in the "both" case </b> arrives while the colour is still open and ends
    // the bold alone. A stray </b> stays as text, while a missing one lets the style run to the
    // end.
    const std::vector<Case> cases = {
        {"plain", {{"plain"}}},
        {"a <b>bold</b> word", {{"a "}, {"bold", true}, {" word"}}},
        {"<color=#ff0000>red <size=50>big</size></color> end",
         {{"red ", false, 30, red}, {"big", false, 50, red}, {" end"}}},
        {"<color=#0000ff80>x</color>", {{"x", false, 30, half}}},
        {"<b><color=red>both</b> only red</color>", {{"both", true, 30, red}, {" only red", false, 30, red}}},
        {"1 < 2 and <i>x</i> </b>", {{"1 < 2 and <i>x</i> </b>"}}},
        {"<color=#zzzzzz>bad</color>", {{"<color=#zzzzzz>bad</color>"}}},
        {"<size=-4>no</size>", {{"<size=-4>no</size>"}}},
        {"<b>unclosed", {{"unclosed", true}}},
    };
    TextSpan base{"", Color(1.0f), 30.0f, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        std::vector<TextSpan> spans = parseRichText(c.markup, base);
        // Has to be fatal, because the loop below indexes c.spans by the size of the parsed list.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            EXPECT_EQ(spans[i].bold, c.spans[i].bold);
            EXPECT_FLOAT_EQ(spans[i].size, c.spans[i].size);
            EXPECT_EQ(spans[i].color, c.spans[i].color);
        }
    }
}

TEST(RichText, ARichLabelScalesItsSpansAndAppliesItsOpacity) {
    ui_test::UiScene ui;
    SceneObject* o = ui.scene.createObject("Text", ui.canvasObject);
    o->addComponent<RectLayout>()->stretchToParent();
    auto* label = o->addComponent<RichLabel>();
    label->fontSize = 40;
    label->text = "<b>Gold</b> <size=80>x2</size>";
    std::vector<TextSpan> spans = label->spans(0.5f, 0.5f);
    // "Gold", the single space between the tags, and "x2": the unstyled gap is a span of its own,
    // so the big text is index 2. The sizes are 40 * 0.5 = 20 and 80 * 0.5 = 40.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_TRUE(spans[0].bold);
    EXPECT_FLOAT_EQ(spans[0].size, 20.0f);
    EXPECT_FLOAT_EQ(spans[2].size, 40.0f);
    EXPECT_FLOAT_EQ(spans[2].color.a, 0.5f);
}

} // namespace
