/*
 * Works out the screen rectangles of UI elements by recursion through the object tree.
 * uiScreenRect() climbs to the outermost canvas, and on the way back down each RectLayout places
 * itself in its parent's rectangle through layoutIn(). No result is cached here, so a query walks
 * the ancestors again and sees the current field values. setScreenPosition() runs the same anchor
 * arithmetic backwards.
 */
#include "engine/ui/rect_layout.h"

#include "engine/ui/canvas.h"

namespace eng {

void RectLayout::describe(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("size", size);
    v("offset", offset);
    v("wide", wide);
    v("wideAnchorMin", wideAnchorMin);
    v("wideAnchorMax", wideAnchorMax);
    v("widePivot", widePivot);
    v("wideSize", wideSize);
    v("wideOffset", wideOffset);
    v("wideScale", wideScale, 0.05f, 20.0f);
    v("wideFromAspect", wideFromAspect, 0.0f, 100.0f);
}

bool RectLayout::usesWide() const {
    if (!wide) return false;
    const Canvas* canvas = Canvas::of(object());
    // The comparison is strict: at 1.0 a square screen keeps the normal placement. At 1.5, a 1600
    // by 900 screen is wide, as 1600 > 1350. Without a canvas the normal fields apply.
    return canvas && canvas->screenSize().x > canvas->screenSize().y * wideFromAspect;
}

ScreenRect RectLayout::layoutIn(const ScreenRect& parent) const {
    const bool w = usesWide();
    const Vec2 aMin = w ? wideAnchorMin : anchorMin;
    const Vec2 aMax = w ? wideAnchorMax : anchorMax;
    const Vec2 pv = w ? widePivot : pivot;
    Vec2 anchorLow = parent.pointAt(aMin);
    Vec2 anchorHigh = parent.pointAt(aMax);
    Vec2 span = anchorHigh - anchorLow;
    // The offset uses the parent's scale, not the element's own. With a parent from x = 0 to 400
    // at scale 2, anchors and pivot at 0.5 and offset 10, the pivot lands at 200 + 20 = 220.
    Vec2 pivotPoint = anchorLow + span * pv + (w ? wideOffset : offset) * parent.scale;

    Vec3 local = object().localScale();
    Vec2 ownScale = Vec2(local.x, local.y) * feedbackScale_ * (w ? wideScale : 1.0f);
    // Own scale multiplies the stretched span as well as the size, but not pivotPoint, so the
    // element grows about its pivot.
    Vec2 extent = (span + (w ? wideSize : size) * parent.scale) * ownScale;

    ScreenRect r;
    r.size = extent;
    r.min = pivotPoint - extent * pv;
    // Children multiply their sizes and offsets by this, which is how scaling reaches them.
    r.scale = parent.scale * ownScale;
    return r;
}

ScreenRect uiScreenRect(const SceneObject& object) {
    SceneObject* parent = object.parent();
    bool insideCanvas = parent && parent->getComponentInParent<Canvas>();
    // A canvas inside another canvas is laid out like any other element.
    if (Canvas* canvas = object.getComponent<Canvas>(); canvas && !insideCanvas) return canvas->screenRect();
    // A root without a canvas has no area, and its scale of one keeps later divisions by scale
    // valid.
    if (!parent) return ScreenRect{Vec2(0.0f), Vec2(0.0f), Vec2(1.0f)};
    ScreenRect parentRect = uiScreenRect(*parent);
    if (RectLayout* layout = object.getComponent<RectLayout>()) return layout->layoutIn(parentRect);
    return parentRect;
}

ScreenRect RectLayout::screenRect() const { return uiScreenRect(object()); }

void RectLayout::setScreenPosition(Vec2 pixel) {
    SceneObject* parent = object().parent();
    ScreenRect parentRect = parent ? uiScreenRect(*parent) : ScreenRect{};
    const bool w = usesWide();
    Vec2 anchorLow = parentRect.pointAt(w ? wideAnchorMin : anchorMin);
    Vec2 anchorHigh = parentRect.pointAt(w ? wideAnchorMax : anchorMax);
    // The pivot point does not depend on the element's size or own scale, so solving for the
    // offset needs neither.
    Vec2 reference = anchorLow + (anchorHigh - anchorLow) * (w ? widePivot : pivot);
    Vec2 scale = parentRect.scale;
    // A zero scale cannot be inverted; the offset is left as it was.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    (w ? wideOffset : offset) = (pixel - reference) / scale;
}

// The pivot keeps its value and remains the centre for scaling.
void RectLayout::stretchToParent() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    size = Vec2(0.0f);
    offset = Vec2(0.0f);
}

} // namespace eng
