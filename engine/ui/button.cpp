/*
 * Turns pointer events into clicks and shows the button's state by tint and scale. Events and
 * setters change only the flags and then call refreshLook, the one place that derives the look
 * from them. It also runs every frame, since a canvas group above can switch the button off
 * without any call reaching it.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_layout.h"

namespace eng {

void Button::describe(FieldVisitor& v) {
    v("interactable", interactable_);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("pressedScale", pressedScale);
    v("onClick", onClick);
    v.handler("setInteractable", this, &Button::setInteractable);
}

void Button::onCreate() {
    // Fills only an empty reference, so a graphic chosen beforehand is kept.
    if (!targetGraphic) targetGraphic.reset(object().getComponent<UiGraphic>());
    refreshLook();
}

// Canvas groups above may change at any time; the look follows once per frame.
void Button::onFrame() { refreshLook(); }

void Button::onDisable() {
    // Ends the hold, so a button disabled under the finger does not come back pressed.
    pressed_ = false;
    refreshLook();
}

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
    refreshLook();
}

bool Button::isInteractable() const { return interactable_ && groupsAllowInteraction(object()); }

void Button::click() {
    // Checked here so that presses made from code obey the same rule as pointer clicks.
    if (!isInteractable()) return;
    // Copies: a handler may add or clear listeners, or destroy this button.
    CallList calls = onClick;
    auto listeners = listeners_;
    // Only the local copies are used from here on. A listener added during the click waits for the
    // next one, and one removed during it still runs this time.
    calls.invoke();
    for (auto& listener : listeners) listener();
}

void Button::onPointerDown(const PointerEvent&) {
    pressed_ = isInteractable();
    refreshLook();
}

void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    refreshLook();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::refreshLook() {
    bool usable = isInteractable();
    // Losing interactability cancels the hold for good: when it returns, the button shows its
    // normal tint until pressed again.
    if (!usable) pressed_ = false;
    Color tint = !usable ? disabledColor : pressed_ ? pressedColor : normalColor;
    if (UiGraphic* graphic = targetGraphic.get()) graphic->setStateTint(tint);
    if (RectLayout* layout = object().getComponent<RectLayout>())
        layout->setFeedbackScale(pressed_ ? pressedScale : 1.0f);
}

} // namespace eng
