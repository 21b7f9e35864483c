#pragma once
// Drops a few crates and balls onto the ground, and drops them again from the top
// once they have fallen through the holes and out of sight.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"

namespace sandbox {

class BodySpawner : public eng::Component {
public:
    std::vector<eng::TemplateRef> bodies;
    int count = 6;
    float spawnHeight = 2.0f;
    float halfWidth = 2.5f;
    float killBelow = -14.0f;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

private:
    void drop(eng::SceneObject* body, int index);
    std::vector<eng::Ref<eng::SceneObject>> spawned_;
};

} // namespace sandbox
