#include "engine/ui/rect_layout.h"

#include "engine/ui/canvas.h"

namespace eng {

void RectLayout::describe(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("size", size);
    v("offset", offset);
}

ScreenRect RectLayout::layoutIn(const ScreenRect& parent) const {
    Vec2 anchorLow = parent.pointAt(anchorMin);
    Vec2 anchorHigh = parent.pointAt(anchorMax);
    Vec2 span = anchorHigh - anchorLow;
    Vec2 pivotPoint = anchorLow + span * pivot + offset * parent.scale;

    Vec3 local = object().localScale();
    Vec2 ownScale = Vec2(local.x, local.y) * feedbackScale_;
    Vec2 extent = (span + size * parent.scale) * ownScale;

    ScreenRect r;
    r.size = extent;
    r.min = pivotPoint - extent * pivot;
    r.scale = parent.scale * ownScale;
    return r;
}

ScreenRect uiScreenRect(const SceneObject& object) {
    SceneObject* parent = object.parent();
    bool insideCanvas = parent && parent->getComponentInParent<Canvas>();
    // A canvas inside another canvas is laid out like any other element.
    if (Canvas* canvas = object.getComponent<Canvas>(); canvas && !insideCanvas) return canvas->screenRect();
    if (!parent) return ScreenRect{Vec2(0.0f), Vec2(0.0f), Vec2(1.0f)};
    ScreenRect parentRect = uiScreenRect(*parent);
    if (RectLayout* layout = object.getComponent<RectLayout>()) return layout->layoutIn(parentRect);
    return parentRect;
}

ScreenRect RectLayout::screenRect() const { return uiScreenRect(object()); }

void RectLayout::setScreenPosition(Vec2 pixel) {
    SceneObject* parent = object().parent();
    ScreenRect parentRect = parent ? uiScreenRect(*parent) : ScreenRect{};
    Vec2 anchorLow = parentRect.pointAt(anchorMin);
    Vec2 anchorHigh = parentRect.pointAt(anchorMax);
    Vec2 reference = anchorLow + (anchorHigh - anchorLow) * pivot;
    Vec2 scale = parentRect.scale;
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    offset = (pixel - reference) / scale;
}

void RectLayout::stretchToParent() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    size = Vec2(0.0f);
    offset = Vec2(0.0f);
}

} // namespace eng
