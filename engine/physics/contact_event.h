#pragma once
// What the world reports after a step about shapes touching each other.
//
// Every event is addressed to one side ("self") and names the other. A change
// of one shape pair produces one event per side, side after side.
//  - CollisionBegin: two solid shapes start touching.
//  - CollisionContinue: on every later step while they still touch; not on the
//    step that delivered the begin.
//  - CollisionEnd: they stop touching (also when one of them is disabled, or
//    destroyed, see below).
//  - TriggerEnter / TriggerExit: the same for pairs where at least one shape is
//    a trigger.
// Destroying a shape or its body ends its pairs: the surviving side gets its
// CollisionEnd / TriggerExit with the next step's events, with otherDestroyed
// set and the other side's last known data (its handles read as stale). No
// event is ever addressed to a destroyed shape, and no begin or continue names
// one.
// A touch broken and restored between two steps (an edge rebuilt in place, a
// body switched to kinematic) goes on as continue, without an end and a begin.
// Only pairs with at least one dynamic body touch at all: static and kinematic
// bodies pass through each other and each other's triggers.
#include <cstdint>
#include <functional>

#include "engine/physics/physics_ids.h"

namespace eng {

enum class ContactEventType { CollisionBegin, CollisionContinue, CollisionEnd, TriggerEnter, TriggerExit };

const char* contactEventTypeName(ContactEventType type);

struct ContactSide {
    ShapeId shape{};
    BodyId body{};
    uint64_t shapeUserData = 0;
    uint64_t bodyUserData = 0;
};

struct ContactEvent {
    ContactEventType type = ContactEventType::CollisionBegin;
    ContactSide self{};
    ContactSide other{};
    bool otherDestroyed = false;
};

using ContactHandler = std::function<void(const ContactEvent&)>;

} // namespace eng
