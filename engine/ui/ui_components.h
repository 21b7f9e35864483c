#pragma once
// Scene data kinds of the UI module: "Canvas", "RectLayout", "Label", "RichLabel",
// "Image", "Slider", "Button", "Dropdown", "DropdownItem", "DropdownBlocker",
// "CanvasGroup", "Joystick", "FocusGroup".
namespace eng {

class ComponentRegistry;
void registerUiComponents(ComponentRegistry& registry);

} // namespace eng
