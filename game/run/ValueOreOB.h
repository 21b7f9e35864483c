#pragma once
// A loose valuable (an ore chunk thrown out by the drill, a gem): its money
// value before a magnet's multiplier, and for chunks that are not gems a
// lifetime in game seconds after which it vanishes.
#include <cstdint>

#include "engine/core/scene_object.h"

namespace game {

class ValueOreOB : public eng::Component {
public:
    std::int32_t valueOre = 0;
    bool isGem = false;
    float secondsToDisappear = 10.0f;

    void describe(eng::FieldVisitor& v) override;
    void onFrame() override;
};

} // namespace game
