#include "engine/ui/focus_highlight.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kBreathSeconds = 1.2f;
// Canvas units.
constexpr float kRingGap = 9.0f; // between the button's edge and the ring
constexpr float kRingGrow = 5.0f; // how far the ring breathes out
constexpr float kRingWidth = 8.0f;
constexpr float kEdgeWidth = 2.0f; // the dark line on either side of the ring
constexpr float kGlowSoftness = 34.0f;
// Pixels: on a small window the ring still reads as a ring.
constexpr float kThinnestRing = 3.0f;
constexpr float kThinnestEdge = 1.5f;

Color withAlpha(Color c, float alpha) { return Color(c.r, c.g, c.b, c.a * alpha); }

UiRect around(const ScreenRect& button, float outsetUnits, float cornerRadiusUnits) {
    float scale = button.scale.y;
    float out = outsetUnits * scale;
    UiRect r;
    r.position = button.min - Vec2(out);
    r.size = button.size + Vec2(2.0f * out);
    float radius = (cornerRadiusUnits > 0.0f ? cornerRadiusUnits + outsetUnits : 0.0f) * scale;
    r.cornerRadius = std::min(radius, 0.5f * std::min(r.size.x, r.size.y));
    r.fill = Color(0.0f);
    return r;
}

} // namespace

float focusPulse(float seconds) {
    constexpr float kTwoPi = 6.2831853f;
    return 0.5f - 0.5f * std::cos(kTwoPi * seconds / kBreathSeconds);
}

void paintFocusGlow(UiPaintContext& context, const ScreenRect& button, const FocusHighlightLook& look) {
    float pulse = focusPulse(look.seconds);
    UiRect glow = around(button, kRingGap, look.cornerRadius);
    glow.shadowColor = withAlpha(look.color, (0.5f + 0.35f * pulse) * context.alpha);
    glow.shadowOffset = Vec2(0.0f);
    glow.shadowSoftness = (kGlowSoftness + 12.0f * pulse) * button.scale.y;
    context.target.drawUiRect(glow);
}

void paintFocusRing(UiPaintContext& context, const ScreenRect& button, const FocusHighlightLook& look) {
    float pulse = focusPulse(look.seconds);
    float scale = button.scale.y;
    float ringPixels = std::max(kRingWidth * scale, kThinnestRing);
    float edgePixels = std::max(kEdgeWidth * scale, kThinnestEdge);
    float outset = kRingGap + kRingGrow * pulse;
    // A thin dark line on both sides of the bright ring keeps it readable on light panels.
    UiRect edge = around(button, outset + edgePixels / scale, look.cornerRadius);
    edge.outlineWidth = ringPixels + 2.0f * edgePixels;
    edge.outlineColor = withAlpha(Color(0.165f, 0.102f, 0.141f, 0.55f), context.alpha);
    context.target.drawUiRect(edge);
    UiRect ring = around(button, outset, look.cornerRadius);
    ring.outlineWidth = ringPixels;
    ring.outlineColor = withAlpha(look.color, context.alpha);
    context.target.drawUiRect(ring);
}

} // namespace eng
