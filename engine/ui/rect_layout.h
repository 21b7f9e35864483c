#pragma once
// Places a UI element inside its parent's rectangle. UI space is y down like the
// screen: anchor (0, 0) is the parent's top-left corner, (1, 1) its bottom-right.
//   anchorMin / anchorMax  fractions of the parent; equal anchors pin a point,
//                          different anchors stretch with the parent
//   size                   canvas units added to the anchored span (the size when anchors meet)
//   pivot                  the element's own reference point, 0..1 across it
//   offset                 canvas units from the anchor reference point to the pivot
// The object's local scale (and a button's press feedback) scales the element
// and its children about the pivot. Objects without a RectLayout fill their parent.
//
// A portrait UI may place an element elsewhere on a wide screen: with `wide`
// set, on a screen whose width is more than wideFromAspect times its height,
// the wide* fields replace the five above and wideScale scales the element and
// its children (a landscape shop beside the machine instead of under it).
#include "engine/core/scene_object.h"
#include "engine/ui/screen_rect.h"

namespace eng {

class RectLayout : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 size{100.0f};
    Vec2 offset{0.0f};

    bool wide = false;
    Vec2 wideAnchorMin{0.5f};
    Vec2 wideAnchorMax{0.5f};
    Vec2 widePivot{0.5f};
    Vec2 wideSize{100.0f};
    Vec2 wideOffset{0.0f};
    float wideScale = 1.0f;
    float wideFromAspect = 1.0f;

    void describe(FieldVisitor& v) override;

    // The wide placement is in force: `wide` is set and the canvas's screen is wide enough.
    bool usesWide() const;

    // This element's rectangle given its parent's.
    ScreenRect layoutIn(const ScreenRect& parent) const;
    // This element's rectangle now, laid out from its canvas down.
    ScreenRect screenRect() const;
    // Moves the pivot onto a screen pixel (keeps anchors and size).
    void setScreenPosition(Vec2 pixel);
    // Anchors spanning the whole parent, no offsets.
    void stretchToParent();

    // Extra scale for visual feedback (pressed buttons); not scene data.
    void setFeedbackScale(float scale) { feedbackScale_ = scale; }
    float feedbackScale() const { return feedbackScale_; }

private:
    float feedbackScale_ = 1.0f;
};

// The rectangle of any object under a canvas (the full canvas for the canvas
// object, the parent's for objects without a RectLayout). Outside a canvas: empty.
ScreenRect uiScreenRect(const SceneObject& object);

} // namespace eng
