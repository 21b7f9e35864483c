#pragma once
// Text widths without fonts (headless runs): an average glyph width per
// character, so layout and alignment still behave sensibly.
#include "engine/render/text_layout.h"

namespace eng {

class EstimatedTextMeasurer final : public TextMeasurer {
public:
    float textWidth(std::string_view text, FontRole role, float size, bool bold) override;
    float lineHeight(FontRole role, float size, bool bold) override;
    float ascent(FontRole role, float size, bool bold) override;
};

} // namespace eng
