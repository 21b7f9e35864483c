/*
 * Derives every metric from the font size alone: "Hi a" in regular body text at size 10 is 3 * 5.5
 * + 3 = 19.5 wide, and each multi-byte UTF-8 character counts as one glyph.
 */
#include "engine/ui/estimated_text_measurer.h"

namespace eng {

float EstimatedTextMeasurer::textWidth(std::string_view text, FontRole role, float size, bool bold) {
    float glyph = (role == FontRole::Heading || bold) ? 0.6f : 0.55f;
    float width = 0.0f;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue; // UTF-8 continuation bytes belong to the previous character
        width += (c == ' ' ? 0.3f : glyph) * size;
    }
    return width;
}

float EstimatedTextMeasurer::lineHeight(FontRole, float size, bool) { return 1.2f * size; }

float EstimatedTextMeasurer::ascent(FontRole, float size, bool) { return 0.9f * size; }

} // namespace eng
