#pragma once
// The record handed to every pointer event handler. Objects are held by
// generation-checked references, so one destroyed by an earlier handler of the
// same release reads as absent.
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class SceneObject;

struct PointerEvent {
    Vec2 position{0.0f}; // pixels, y down
    Vec2 delta{0.0f}; // pixels moved since the previous event of this press
    Vec2 pressPosition{0.0f}; // where the press began
    bool dragging = false;
    // Handlers of the initialize-drag event may turn this off to get drag events at
    // the first movement (joysticks, sliders).
    bool useDragThreshold = true;

    Ref<SceneObject> pressed; // the object that took the pointer down (or would take the click)
    Ref<SceneObject> hit; // what is under the pointer now; absent over empty space
    Ref<SceneObject> dragged; // the object receiving begin drag / drag / end drag

    SceneObject* pressedObject() const { return pressed.get(); }
    SceneObject* hitObject() const { return hit.get(); }
    SceneObject* draggedObject() const { return dragged.get(); }
};

} // namespace eng
