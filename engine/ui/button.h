#pragma once
// A pressable button. Clicks run the handler list bound in scene data, then the
// listeners added in code. A non-interactable button (or one under a canvas
// group that is not interactable) still catches the press but does nothing and
// shows its disabled tint. While held it shows the pressed tint and shrinks a little.
#include <functional>
#include <vector>

#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_graphic.h"

namespace eng {

class Button : public Component, public PointerDownListener, public PointerUpListener, public ClickListener {
public:
    Ref<UiGraphic> targetGraphic; // tinted by the button's state; default: the graphic on this object
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.7f};
    float pressedScale = 0.95f;
    CallList onClick;

    void describe(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;
    void onDisable() override;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Own flag and every canvas group above.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Removes the listeners added in code; the scene-bound handler list stays.
    void removeAllListeners() { listeners_.clear(); }
    // What a click does, for code that presses the button itself.
    void click();

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;

private:
    void refreshLook();

    bool interactable_ = true;
    bool pressed_ = false;
    std::vector<std::function<void()>> listeners_;
};

} // namespace eng
