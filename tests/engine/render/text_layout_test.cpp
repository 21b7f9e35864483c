/*
 * Lays out short texts with a measurer of fixed character widths, so that each expected position
 * and size can be worked out by hand without a font. Covered are wrapping, explicit line breaks,
 * alignment, and spans of mixed size and weight. Line contents are compared by joining the runs of
 * each line back into strings.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Every character is 10 px wide at size 10 (scaled with size); bold adds 20 %.
class FixedMeasurer : public TextMeasurer {
public:
    float textWidth(std::string_view text, FontRole, float size, bool bold) override {
        return static_cast<float>(text.size()) * size * (bold ? 1.2f : 1.0f);
    }
    // At size 10 a line is 15 px high, 10 px of it above the baseline. The expected heights below
    // are multiples of this.
    float lineHeight(FontRole, float size, bool) override { return size * 1.5f; }
    float ascent(FontRole, float size, bool) override { return size; }
};

std::vector<std::string> lineTexts(const TextLayout& layout) {
    // Sized by the line count rather than by the runs, so a line without a run still shows up as
    // an empty string.
    std::vector<std::string> lines(static_cast<std::size_t>(layout.lineCount));
    for (const TextRun& run : layout.runs) {
        lines[static_cast<std::size_t>(run.line)] += run.text;
    }
    return lines;
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
    FixedMeasurer m;
    const TextLayout layout = layoutText("the quick brown fox", 10.0f, TextLayoutOptions{FontRole::Body, 100.0f}, m);
    // "the quick" takes 90 px, and " brown" would bring it to 150, past the limit of 100. The
    // space at the break belongs to neither line.
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"the quick", "brown fox"}));
    EXPECT_FLOAT_EQ(layout.size.y, 30.0f);
}

TEST(TextLayout, ExplicitBreaksAndOverlongWords) {
    FixedMeasurer m;
    const TextLayout layout =
        layoutText("a\nextraordinarily long\n\nend", 10.0f, TextLayoutOptions{FontRole::Body, 60.0f}, m);
    // The long word gets a line of its own rather than being cut; the empty line keeps its height.
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"a", "extraordinarily", "long", "", "end"}));
    // Five lines of 15 px, the empty one included.
    EXPECT_FLOAT_EQ(layout.size.y, 75.0f);
}

TEST(TextLayout, NoWrapWithoutAWidth) {
    FixedMeasurer m;
    const TextLayout layout = layoutText("one two three", 10.0f, TextLayoutOptions{}, m);
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_FLOAT_EQ(layout.size.x, 130.0f);
}

// "abcd" is 40 px wide in a width of 100, leaving 60: none of it goes before the text on the left,
// half in the centre and all of it on the right.
struct AlignCase {
    TextAlign align;
    float expectedX;
};

class Alignment : public testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PlacesEachLineWithinTheWidth) {
    FixedMeasurer m;
    const TextLayout layout = layoutText("abcd", 10.0f, TextLayoutOptions{FontRole::Body, 100.0f, GetParam().align}, m);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_FLOAT_EQ(layout.runs[0].position.x, GetParam().expectedX);
}

INSTANTIATE_TEST_SUITE_P(Cases, Alignment,
                         testing::Values(AlignCase{TextAlign::Left, 0.0f}, AlignCase{TextAlign::Center, 30.0f},
                                         AlignCase{TextAlign::Right, 60.0f}));

TEST(TextLayout, RichSpansShareABaselineAndKeepTheirOwnWidths) {
    FixedMeasurer m;
    const std::vector<TextSpan> spans{TextSpan{"Depth ", Color(1), 10.0f, false},
                                      TextSpan{"128", Color(1, 0, 0, 1), 20.0f, true}};
    const TextLayout layout = layoutText(spans, TextLayoutOptions{}, m);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[1].span, 1u);
    // The six characters of "Depth " count with their trailing space, so the second run starts at
    // 60. Its own width is 3 * 20 * 1.2 = 72.
    EXPECT_FLOAT_EQ(layout.runs[1].position.x, 60.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].width, 72.0f);
    // Ascents 10 and 20: the small run drops by the difference.
    EXPECT_FLOAT_EQ(layout.runs[0].position.y, 10.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].position.y, 0.0f);
    // The taller span sets the line height: 20 * 1.5 = 30.
    EXPECT_FLOAT_EQ(layout.size.y, 30.0f);
}

TEST(TextLayout, WordsRunningAcrossSpansAreNeverSplit) {
    FixedMeasurer m;
    // "12" and "K" form one word; the break must come before it, not inside it.
    const std::vector<TextSpan> spans{TextSpan{"cost 12", Color(1), 10.0f, false},
                                      TextSpan{"K", Color(1), 10.0f, true}};
    // "12K" measures 20 + 12 = 32 px. After "cost ", which takes 50, it would end at 82, past the
    // limit of 60, so both of its runs move to the second line.
    const TextLayout layout = layoutText(spans, TextLayoutOptions{FontRole::Body, 60.0f}, m);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"cost", "12K"}));
}

} // namespace
} // namespace eng
