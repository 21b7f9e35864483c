/*
 * Ties the name of a UI component kind, as scene data writes it, to the class that implements it.
 * The registry passed in receives the pairs, so this has to run before a scene that uses these
 * kinds is loaded.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/image_view.h"
#include "engine/ui/joystick.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/slider.h"

namespace eng {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<RectLayout>("RectLayout");
    registry.add<Label>("Label");
    registry.add<RichLabel>("RichLabel");
    // The one name that differs from its class: data says "Image", the code says ImageView.
    registry.add<ImageView>("Image");
    registry.add<Slider>("Slider");
    registry.add<Button>("Button");
    registry.add<Dropdown>("Dropdown");
    registry.add<DropdownItem>("DropdownItem");
    registry.add<DropdownBlocker>("DropdownBlocker");
    registry.add<CanvasGroup>("CanvasGroup");
    registry.add<Joystick>("Joystick");
    registry.add<FocusGroup>("FocusGroup");
}

} // namespace eng
