#pragma once
// Lays out plain or rich text (spans with their own colour, size and weight) into
// lines: word wrap to a width, explicit line breaks, left/centre/right alignment.
// Pure arithmetic over a TextMeasurer, so it works without fonts or a GPU.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

// Which typeface family a text uses: bold friendly headings and numbers, or body text.
enum class FontRole { Heading, Body };

struct TextSpan {
    std::string text;
    Color color{1.0f};
    float size = 32.0f; // pixels
    bool bold = false;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float textWidth(std::string_view text, FontRole role, float size, bool bold) = 0;
    virtual float lineHeight(FontRole role, float size, bool bold) = 0;
    virtual float ascent(FontRole role, float size, bool bold) = 0;
};

struct TextLayoutOptions {
    FontRole role = FontRole::Body;
    float maxWidth = 0.0f; // 0: no wrapping
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1.0f; // multiplier of each line's height
};

// A piece of one span on one line, with its top-left corner relative to the block's top-left.
struct TextRun {
    std::string text;
    std::size_t span = 0;
    Vec2 position{0.0f};
    float width = 0.0f;
    int line = 0;
};

struct TextLayout {
    std::vector<TextRun> runs;
    Vec2 size{0.0f}; // block size: widest line (or maxWidth when wrapping) by total height
    int lineCount = 0;
};

TextLayout layoutText(const std::vector<TextSpan>& spans, const TextLayoutOptions& options, TextMeasurer& measurer);
TextLayout layoutText(std::string_view text, float size, const TextLayoutOptions& options, TextMeasurer& measurer);

} // namespace eng
