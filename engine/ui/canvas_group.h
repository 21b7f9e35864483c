#pragma once
// Settings shared by a whole UI subtree: its opacity, whether its widgets react,
// and whether pointer hits stop on it or pass through to what lies beneath
// (a dragged icon must not hide the slot under the finger).
#include "engine/core/scene_object.h"

namespace eng {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool takesPointerHits = true;

    void describe(FieldVisitor& v) override;
};

// False when any active canvas group on the object or above it is not interactable.
bool groupsAllowInteraction(const SceneObject& object);

} // namespace eng
