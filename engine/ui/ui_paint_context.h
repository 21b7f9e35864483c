#pragma once
// What a widget needs to draw itself: where drawing goes, how wide text is, and
// the opacity inherited from the canvas groups above it.
#include "engine/render/text_layout.h"
#include "engine/render_scene/draw_target.h"

namespace eng {

struct UiPaintContext {
    DrawTarget& target;
    TextMeasurer& measurer;
    float alpha = 1.0f;
};

} // namespace eng
