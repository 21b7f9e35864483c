#pragma once
// Makes a panel's buttons reachable by keyboard and controller while the panel
// is shown (scene data kind "FocusGroup", put on the panel's root). The buttons
// that can take the focus are the shown, interactable ones under the panel, in
// tree order; a panel inside with a focus group of its own keeps its buttons.
// Each time the panel is shown the focus starts over on its default button (the
// first one when none is set). Of several shown panels the one shown last leads
// (see FocusNavigator, which reads the keys and presses the focused button).
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"

namespace eng {

class FocusGroup : public Component {
public:
    Ref<Button> defaultButton; // where the focus starts; default: the first button
    Color highlightColor{1.0f, 0.886f, 0.478f, 1.0f}; // the focus ring and its glow

    void describe(FieldVisitor& v) override;
    void onEnable() override;

    // The buttons that can take the focus now, in tree order.
    std::vector<Button*> reachableButtons() const;
    // The focused button: the one chosen last while it can still take the focus,
    // otherwise the default or the first. Null when no button can take it.
    Button* focused() const;
    void focus(Button* button);
    // Tab (+1) and Shift+Tab (-1): the next or previous button, wrapping around.
    void stepFocus(int step);
    // An arrow: the nearest button that way on screen (pixels, y down); stays put when there is none.
    void moveFocusToward(Vec2 direction);

    // Rises every time a focus group is shown; the latest shown leads.
    long shownOrder() const { return shownOrder_; }
    // The leading group among those shown now; null when none is.
    static FocusGroup* leading(const Scene& scene);

private:
    int indexOf(const std::vector<Button*>& buttons, const Button* button) const;

    mutable Ref<Button> focused_;
    long shownOrder_ = 0;
};

} // namespace eng
