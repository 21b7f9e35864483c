#pragma once
// Generation-checked handles to bodies and shapes of a PhysicsWorld. A handle
// remembers the slot and the generation it was given; once the body or shape is
// destroyed the slot's generation moves on, so an old handle reads as stale
// instead of reaching whatever reuses the slot.
#include <cstdint>

namespace eng {

struct BodyId {
    uint32_t index = 0; // slot 0 is never used: a default handle is empty
    uint32_t generation = 0;
    bool isNull() const { return index == 0; }
    bool operator==(const BodyId&) const = default;
};

struct ShapeId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool isNull() const { return index == 0; }
    bool operator==(const ShapeId&) const = default;
};

} // namespace eng
