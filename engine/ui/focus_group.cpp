/*
 * Keeps the focus of one panel by walking the object tree afresh whenever the focus is read or
 * moved, so hidden or disabled buttons drop out without any notification. Steps and directional
 * moves work on indices into that list: focused() gives the current one, the navigation functions
 * pick the next, and -1 leaves the focus where it is. A counter shared by all groups decides which
 * panel leads.
 */
#include "engine/ui/focus_group.h"

#include <algorithm>

#include "engine/ui/focus_navigation.h"
#include "engine/ui/rect_layout.h"

namespace eng {

namespace {

long nextShownOrder() {
    static long counter = 0;
    return ++counter;
}

bool canTakeFocus(const Button& button) {
    return button.isActiveAndEnabled() && button.isInteractable() && !button.isBeingDestroyed();
}

void collectButtons(const SceneObject& object, const FocusGroup& owner, std::vector<Button*>& out) {
    if (!object.shownInHierarchy() || object.isBeingDestroyed()) return;
    // An enabled inner group hides its whole subtree from the outer one; once disabled, its
    // buttons count for the outer panel again. The owner is exempt, or the walk would stop at its
    // own root.
    if (auto* inner = object.getComponent<FocusGroup>(); inner && inner != &owner && inner->isActiveAndEnabled()) return;
    for (auto& c : object.components())
        if (auto* button = dynamic_cast<Button*>(c.get()); button && canTakeFocus(*button)) out.push_back(button);
    for (const SceneObject* child : object.children()) collectButtons(*child, owner, out);
}

} // namespace

void FocusGroup::describe(FieldVisitor& v) {
    v("defaultButton", defaultButton);
    v("highlightColor", highlightColor);
}

void FocusGroup::onEnable() {
    shownOrder_ = nextShownOrder();
    focused_.reset();
}

std::vector<Button*> FocusGroup::reachableButtons() const {
    std::vector<Button*> buttons;
    collectButtons(object(), *this, buttons);
    return buttons;
}

int FocusGroup::indexOf(const std::vector<Button*>& buttons, const Button* button) const {
    auto it = std::find(buttons.begin(), buttons.end(), button);
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

Button* FocusGroup::focused() const {
    std::vector<Button*> buttons = reachableButtons();
    if (buttons.empty()) return nullptr;
    // The order is the priority: last choice, then default. Whatever wins is stored, so a focused
    // button found unusable here does not regain the focus by itself later. With no usable button
    // the function has already returned, and the earlier choice is kept.
    for (const Ref<Button>& choice : {focused_, defaultButton})
        if (indexOf(buttons, choice.get()) >= 0) {
            focused_.reset(choice.get());
            return choice.get();
        }
    focused_.reset(buttons.front());
    return buttons.front();
}

void FocusGroup::focus(Button* button) {
    // Null or an unreachable button is ignored and the present focus stays.
    if (indexOf(reachableButtons(), button) >= 0) focused_.reset(button);
}

void FocusGroup::stepFocus(int step) {
    std::vector<Button*> buttons = reachableButtons();
    int next = stepInOrder(static_cast<int>(buttons.size()), indexOf(buttons, focused()), step);
    if (next >= 0) focused_.reset(buttons[static_cast<size_t>(next)]);
}

void FocusGroup::moveFocusToward(Vec2 direction) {
    std::vector<Button*> buttons = reachableButtons();
    std::vector<ScreenRect> rects;
    rects.reserve(buttons.size());
    for (Button* b : buttons) rects.push_back(uiScreenRect(b->object()));
    int next = nearestInDirection(rects, indexOf(buttons, focused()), direction);
    if (next >= 0) focused_.reset(buttons[static_cast<size_t>(next)]);
}

FocusGroup* FocusGroup::leading(const Scene& scene) {
    FocusGroup* lead = nullptr;
    for (FocusGroup* group : scene.findComponents<FocusGroup>())
        if (group->isActiveAndEnabled() && (!lead || group->shownOrder_ > lead->shownOrder_)) lead = group;
    return lead;
}

} // namespace eng
