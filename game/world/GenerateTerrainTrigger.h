#pragma once
// The trigger inside a terrain segment: the first time the machine enters it,
// the generator appends the next segment below.
#include "engine/core/scene_object.h"

namespace game {

class GenerateTerrainTrigger : public eng::Component {
public:
    bool cantGenerate = false;

    void describe(eng::FieldVisitor& v) override;
    void onTriggerEnter(const eng::Collision& other) override;
};

} // namespace game
