#pragma once
// Draws every collider's outline over the scene; the C key toggles it.
#include "engine/core/scene_object.h"

namespace sandbox {

class ColliderDebugView : public eng::Component {
public:
    bool visible = false;
    void describe(eng::FieldVisitor& v) override { v("visible", visible); }
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
};

} // namespace sandbox
