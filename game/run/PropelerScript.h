#pragma once
// A propeller mounted on the machine: while it is mounted the machine's fuel
// capacity is larger by this propeller's share.
#include "engine/core/scene_object.h"
#include "game/run/MachineMovement.h"
#include "game/workshop/FuelCapacityPart.h"

namespace game {

class PropelerScript : public eng::Component, public FuelCapacityPart {
public:
    eng::Ref<MachineMovement> machineMov;
    float valueFuel = 0.0f;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
    // Takes this propeller's share back, just before it leaves the machine.
    void minusFuel() override;

private:
    bool counted_ = false; // the share is in the machine's capacity
};

} // namespace game
