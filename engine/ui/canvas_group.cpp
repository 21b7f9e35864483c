/*
 * Registers the group's fields and decides whether an object may react, by walking from it up
 * through its parents until a group forbids it.
 */
#include "engine/ui/canvas_group.h"

namespace eng {

void CanvasGroup::describe(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("takesPointerHits", takesPointerHits);
}

bool groupsAllowInteraction(const SceneObject& object) {
    // Starts at the object itself; a disabled or inactive group is passed over.
    for (const SceneObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* group = dynamic_cast<CanvasGroup*>(c.get()))
                if (group->isActiveAndEnabled() && !group->interactable) return false;
    return true;
}

} // namespace eng
