#pragma once
// The look of the keyboard focus: a soft glow behind the focused button and a
// rounded ring just outside its edge, following the button's own corner radius,
// both breathing gently (by real time, so it also moves while the game is paused).
#include "engine/ui/screen_rect.h"
#include "engine/ui/ui_paint_context.h"

namespace eng {

struct FocusHighlightLook {
    Color color{1.0f};
    float cornerRadius = 0.0f; // the button's, canvas units
    float seconds = 0.0f; // real time, drives the pulse
};

// 0..1, one slow breath every 1.2 s.
float focusPulse(float seconds);
// Drawn before the button, so the button sits on its glow.
void paintFocusGlow(UiPaintContext& context, const ScreenRect& button, const FocusHighlightLook& look);
// Drawn after the button.
void paintFocusRing(UiPaintContext& context, const ScreenRect& button, const FocusHighlightLook& look);

} // namespace eng
