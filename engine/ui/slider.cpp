/*
 * Keeps a value inside a range and mirrors it onto a fill image and a handle. A press or drag
 * becomes a fraction of the slider's rectangle and passes through setNormalizedValue() to
 * setValue(), where constrain() fits it to the range, the visuals are refreshed and a changed
 * value is announced. describe() visits the limits and the value as they are, so onCreate() has to
 * put them in order.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/enum_field.h"

namespace eng {

namespace {
const std::pair<SliderDirection, const char*> kDirections[] = {{SliderDirection::LeftToRight, "leftToRight"},
                                                               {SliderDirection::RightToLeft, "rightToLeft"},
                                                               {SliderDirection::BottomToTop, "bottomToTop"},
                                                               {SliderDirection::TopToBottom, "topToBottom"}};

bool horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
} // namespace

void Slider::describe(FieldVisitor& v) {
    v("minValue", min_);
    v("maxValue", max_);
    v("value", value_);
    v("wholeNumbers", wholeNumbers);
    v("interactable", interactable);
    enumField(v, "direction", direction, kDirections);
    v("fillImage", fillImage);
    v("handle", handle);
    v("onValueChanged", onValueChanged);
    v.handler("setValue", this, &Slider::setValue);
}

void Slider::onCreate() {
    // std::clamp in constrain() requires min_ <= max_, so the limits are swapped before the value
    // is fitted. The onValueChanged calls are not made here.
    if (max_ < min_) std::swap(min_, max_);
    value_ = constrain(value_);
    refreshVisuals();
}

void Slider::setRange(float min, float max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    // Fits the current value to the new limits and notifies if that moved it: 8 becomes 5 when the
    // range shrinks to 0..5.
    setValue(value_);
    refreshVisuals();
}

float Slider::constrain(float value) const {
    // NaN compares false with everything, so clamp would let it through and setValue() would see a
    // change on each call.
    if (std::isnan(value)) value = min_;
    value = std::clamp(value, min_, max_);
    if (wholeNumbers) value = std::round(value);
    return value;
}

void Slider::setValueWithoutNotify(float value) {
    value_ = constrain(value);
    refreshVisuals();
}

void Slider::setValue(float value) {
    float before = value_;
    setValueWithoutNotify(value);
    // Compares the fitted values, so dragging on past an end does not notify again.
    if (value_ == before) return;
    // Both lists are copied because a callback may add or remove listeners, which would upset the
    // loop; such changes count from the next notification.
    CallList calls = onValueChanged;
    auto listeners = listeners_;
    calls.invoke();
    for (auto& listener : listeners) listener(value_);
}

// Equal limits give 0 instead of a division by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

// Fractions outside 0..1 stop at the ends, as when the pointer leaves the slider. In a range of
// 10..20, 0.25 gives 12.5.
void Slider::setNormalizedValue(float fraction) { setValue(min_ + std::clamp(fraction, 0.0f, 1.0f) * (max_ - min_)); }

void Slider::refreshVisuals() {
    float t = normalizedValue();
    bool across = horizontal(direction);
    bool flipped = reversed(direction);
    if (ImageView* fill = fillImage.get()) {
        if (fill->fillMethod != ImageFill::None) {
            fill->fillAmount = t;
        } else if (RectLayout* layout = fill->object().getComponent<RectLayout>()) {
            // UI space is y down, so "bottom to top" grows from anchor 1 towards 0.
            int axis = across ? 0 : 1;
            bool fromHigh = across ? flipped : !flipped;
            // Only the anchors along the slider are written. At t = 0.3, left to right covers 0 to
            // 0.3, while right to left and bottom to top cover 0.7 to 1.
            layout->anchorMin[axis] = fromHigh ? 1.0f - t : 0.0f;
            layout->anchorMax[axis] = fromHigh ? 1.0f : t;
        }
    }
    if (RectLayout* knob = handle.get()) {
        int axis = across ? 0 : 1;
        bool fromHigh = across ? flipped : !flipped;
        float at = fromHigh ? 1.0f - t : t;
        // Equal anchors pin the handle to a point, so it keeps its own size along the slider.
        knob->anchorMin[axis] = at;
        knob->anchorMax[axis] = at;
    }
}

bool Slider::canTakeInput() const { return interactable && groupsAllowInteraction(object()); }

// The reverse of the mapping in refreshVisuals(). For bottom to top, with the top at y = 100 and a
// height of 200, a pointer at y = 150 is 0.25 along and gives 0.75.
void Slider::setFromPointer(Vec2 pixel) {
    ScreenRect rect = uiScreenRect(object());
    int axis = horizontal(direction) ? 0 : 1;
    if (rect.size[axis] <= 0.0f) return;
    float along = (pixel[axis] - rect.min[axis]) / rect.size[axis];
    bool fromHigh = horizontal(direction) ? reversed(direction) : !reversed(direction);
    setNormalizedValue(fromHigh ? 1.0f - along : along);
}

void Slider::onPointerDown(const PointerEvent& event) {
    if (canTakeInput()) setFromPointer(event.position);
}

void Slider::onDragPrepare(PointerEvent& event) { event.useDragThreshold = false; }

void Slider::onDrag(const PointerEvent& event) {
    // Asked again during the drag, so a slider that stops being interactable in mid-press stops
    // following.
    if (canTakeInput()) setFromPointer(event.position);
}

} // namespace eng
