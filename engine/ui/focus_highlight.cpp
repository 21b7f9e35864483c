#include "engine/ui/focus_highlight.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kBreathSeconds = 1.2f;
// Canvas units.
constexpr float kRingGap = 8.0f; // between the button's edge and the ring
constexpr float kRingGrow = 5.0f; // how far the ring breathes out
constexpr float kRingWidth = 7.0f;
constexpr float kGlowSoftness = 30.0f;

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
    glow.shadowColor = withAlpha(look.color, (0.45f + 0.35f * pulse) * context.alpha);
    glow.shadowOffset = Vec2(0.0f);
    glow.shadowSoftness = (kGlowSoftness + 10.0f * pulse) * button.scale.y;
    context.target.drawUiRect(glow);
}

void paintFocusRing(UiPaintContext& context, const ScreenRect& button, const FocusHighlightLook& look) {
    float pulse = focusPulse(look.seconds);
    float scale = button.scale.y;
    // A thin dark line under the bright ring keeps it readable on light panels.
    UiRect edge = around(button, kRingGap + kRingGrow * pulse + 2.0f, look.cornerRadius);
    edge.outlineWidth = (kRingWidth + 4.0f) * scale;
    edge.outlineColor = withAlpha(Color(0.165f, 0.102f, 0.141f, 0.55f), context.alpha);
    context.target.drawUiRect(edge);
    UiRect ring = around(button, kRingGap + kRingGrow * pulse, look.cornerRadius);
    ring.outlineWidth = kRingWidth * scale;
    ring.outlineColor = withAlpha(look.color, context.alpha);
    context.target.drawUiRect(ring);
}

} // namespace eng
