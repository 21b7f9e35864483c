#pragma once
// A value between a minimum and a maximum, shown by a fill image and an
// optional handle. The fill image is filled by its fill amount when it has a
// fill method, otherwise its rectangle is stretched along the slider. Pressing
// or dragging on an interactable slider sets the value from the pointer.
#include <functional>
#include <vector>

#include "engine/ui/image_view.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_layout.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerDownListener, public DragPrepareListener, public DragListener {
public:
    Ref<ImageView> fillImage;
    Ref<RectLayout> handle;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    bool interactable = true;
    CallList onValueChanged;

    void describe(FieldVisitor& v) override;
    void onCreate() override;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); notifies only when the value changed.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0..1 along the range.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }

    void onPointerDown(const PointerEvent& event) override;
    void onDragPrepare(PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    float constrain(float value) const;
    void refreshVisuals();
    void setFromPointer(Vec2 pixel);
    bool canTakeInput() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

} // namespace eng
