/*
 * Lays out one block of text inside a rectangle and hands it to the render target. paint() calls
 * layout(), which takes the styled pieces from the virtual spans(), so a subclass can change the
 * styling and keep the same measuring, shrinking and alignment. Canvas units become pixels on the
 * way, through the rectangle's vertical scale.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/ui/enum_field.h"

namespace eng {

namespace {
const std::pair<FontRole, const char*> kRoles[] = {{FontRole::Body, "body"}, {FontRole::Heading, "heading"}};
const std::pair<TextAlign, const char*> kAligns[] = {
    {TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}};
const std::pair<VerticalAlign, const char*> kVerticalAligns[] = {
    {VerticalAlign::Top, "top"}, {VerticalAlign::Middle, "middle"}, {VerticalAlign::Bottom, "bottom"}};

float alignFraction(TextAlign a) { return a == TextAlign::Left ? 0.0f : a == TextAlign::Center ? 0.5f : 1.0f; }
float alignFraction(VerticalAlign a) {
    return a == VerticalAlign::Top ? 0.0f : a == VerticalAlign::Middle ? 0.5f : 1.0f;
}
} // namespace

void Label::describe(FieldVisitor& v) {
    v("text", text);
    enumField(v, "fontRole", fontRole, kRoles);
    v("fontSize", fontSize);
    v("bold", bold);
    describeGraphic(v);
    enumField(v, "alignment", alignment, kAligns);
    enumField(v, "verticalAlignment", verticalAlignment, kVerticalAligns);
    v("wrap", wrap);
    v("lineSpacing", lineSpacing);
    v("shrinkToFit", shrinkToFit);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
    v("shadowOffset", shadowOffset);
    v("shadowColor", shadowColor);
}

std::vector<TextSpan> Label::spans(float scale, float alpha) const {
    // No spans is the sign by which paint() skips drawing.
    if (text.empty()) return {};
    return {TextSpan{text, paintColor(alpha), fontSize * scale, bold}};
}

UiText Label::layout(TextMeasurer& measurer, const ScreenRect& rect, float alpha) const {
    float scale = rect.scale.y;
    UiText out;
    out.spans = spans(scale, alpha);
    out.layout.role = fontRole;
    out.layout.align = alignment;
    out.layout.lineSpacing = lineSpacing;
    // With wrapping off the width is passed as zero, and overflow and horizontal placement are
    // dealt with below instead.
    out.layout.maxWidth = wrap ? rect.size.x : 0.0f;
    TextLayout lines = layoutText(out.spans, out.layout, measurer);
    if (shrinkToFit) {
        // Wrapped lines break anew at each size, so step down rather than solve.
        auto fits = [&] {
            // When wrapping, only the height is tested, since line breaking takes care of the
            // width. Half a pixel of overflow is tolerated.
            return (wrap || lines.size.x <= rect.size.x + 0.5f) && lines.size.y <= rect.size.y + 0.5f;
        };
        for (float fit = 1.0f; !fits() && fit > 0.5f;) {
            // fit is the total shrink so far: 1, 0.92, 0.846 and on. The step is relative to the
            // current size, and the last one is cut short so that fit lands on 0.5, where the loop
            // ends even if the text still overflows.
            const float step = std::max(0.5f, fit * 0.92f) / fit;
            fit *= step;
            // Scaling the spans in place keeps the ratio between pieces of different size.
            for (TextSpan& span : out.spans) span.size *= step;
            lines = layoutText(out.spans, out.layout, measurer);
        }
    }

    Vec2 position = rect.min;
    // With wrapping the renderer aligns each line inside maxWidth; without it the block is placed here.
    if (!wrap) position.x += (rect.size.x - lines.size.x) * alignFraction(alignment);
    // Text taller than the rectangle makes the difference negative, so middle alignment overflows
    // the top and bottom equally.
    position.y += (rect.size.y - lines.size.y) * alignFraction(verticalAlignment);
    out.position = position;

    out.outlineWidth = outlineWidth * scale;
    out.outlineColor = paintColor(outlineColor, alpha);
    // With a fully transparent shadow colour the shadow fields of the result keep their defaults.
    if (shadowColor.a > 0.0f) {
        out.shadowOffset = shadowOffset * scale;
        out.shadowColor = paintColor(shadowColor, alpha);
    }
    return out;
}

void Label::paint(UiPaintContext& context, const ScreenRect& rect) {
    UiText laidOut = layout(context.measurer, rect, context.alpha);
    if (laidOut.spans.empty()) return;
    context.target.drawText(laidOut);
}

} // namespace eng
