/*
 * Supplies Label's layout with spans parsed from markup, applying scale and paint colour after
 * parsing so that tag values are treated like the label's own.
 */
#include "engine/ui/rich_label.h"

#include "engine/ui/rich_text.h"

namespace eng {

std::vector<TextSpan> RichLabel::spans(float scale, float alpha) const {
    TextSpan base{"", color, fontSize, bold};
    std::vector<TextSpan> parsed = parseRichText(text, base);
    for (TextSpan& span : parsed) {
        span.size *= scale;
        span.color = paintColor(span.color, alpha);
    }
    return parsed;
}

} // namespace eng
