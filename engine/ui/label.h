#pragma once
// A text label: plain text in one style, aligned inside its rectangle, with an
// optional outline and drop shadow. Sizes are canvas units. Not a hit target
// unless asked, so a label on a button lets the press reach the button.
#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/ui/ui_graphic.h"

namespace eng {

enum class VerticalAlign { Top, Middle, Bottom };

class Label : public UiGraphic {
public:
    std::string text;
    FontRole fontRole = FontRole::Body;
    float fontSize = 48.0f;
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = true; // break lines at the rectangle's width
    float lineSpacing = 1.0f;
    // A text too big for its rectangle (a long translation) is drawn smaller,
    // down to half its size, instead of running over the rectangle's edges.
    bool shrinkToFit = false;
    float outlineWidth = 0.0f; // canvas units
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vec2 shadowOffset{0.0f, 4.0f};
    Color shadowColor{0.0f}; // transparent: no shadow

    Label() { raycastTarget = false; }
    void describe(FieldVisitor& v) override;
    void paint(UiPaintContext& context, const ScreenRect& rect) override;

    // The styled pieces of the text at a scale and opacity (the rich label parses tags here).
    virtual std::vector<TextSpan> spans(float scale, float alpha) const;
    // The text as laid out for a rectangle: where the block goes and its lines.
    UiText layout(TextMeasurer& measurer, const ScreenRect& rect, float alpha) const;
};

} // namespace eng
