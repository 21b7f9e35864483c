#pragma once
// Sets the frame rate on start: vertical sync off and a fixed target, so the
// drive feels the same on every screen.
#include <cstdint>

#include "engine/core/scene_object.h"

namespace game {

class FPSScript : public eng::Component {
public:
    std::int32_t targetFrameRate = 60;
    void describe(eng::FieldVisitor& v) override { v("targetFrameRate", targetFrameRate, -1, 1000); }
    void onStart() override;
};

} // namespace game
