/*
 * Maps each contact event type to a constant string spelled like its enumerator.
 */
#include "engine/physics/contact_event.h"

namespace eng {

const char* contactEventTypeName(ContactEventType type) {
    switch (type) {
        case ContactEventType::CollisionBegin:
            return "CollisionBegin";
        case ContactEventType::CollisionContinue:
            return "CollisionContinue";
        case ContactEventType::CollisionEnd:
            return "CollisionEnd";
        case ContactEventType::TriggerEnter:
            return "TriggerEnter";
        case ContactEventType::TriggerExit:
            return "TriggerExit";
    }
    // Reached just by a value outside the enumerators; the caller still gets a string, not null.
    return "?";
}

} // namespace eng
