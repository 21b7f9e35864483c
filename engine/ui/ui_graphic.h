#pragma once
// Base of everything a canvas draws (images, labels). A graphic has a colour,
// may be a pointer hit target, and takes a state tint from a button on the same
// object (pressed or disabled look) without losing its own colour.
#include "engine/anim/color_target.h"
#include "engine/core/scene_object.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/ui_paint_context.h"

namespace eng {

class UiGraphic : public Component, public IColorTarget {
public:
    Color animatedColor() const override { return color; }
    void setAnimatedColor(Color c) override { color = c; }
    Color color{1.0f};
    bool raycastTarget = true;

    virtual void paint(UiPaintContext& context, const ScreenRect& rect) = 0;
    // Whether a pointer at this pixel hits the graphic.
    virtual bool hitTest(const ScreenRect& rect, Vec2 pixel) const { return raycastTarget && rect.contains(pixel); }

    void setStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }
    // Colour times the state tint, with the inherited opacity applied.
    Color paintColor(float alpha) const;
    Color paintColor(Color base, float alpha) const;

protected:
    void describeGraphic(FieldVisitor& v);

private:
    Color stateTint_{1.0f};
};

} // namespace eng
