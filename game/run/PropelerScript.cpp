/*
 * Adds this propeller's share to both the capacity and the current fuel of the machine tagged
 * Player at start; minusFuel, also exposed as a named handler, takes the same amount off both.
 */
#include "game/run/PropelerScript.h"

#include "engine/core/scene.h"

namespace game {

void PropelerScript::describe(eng::FieldVisitor& v) {
    v("machineMov", machineMov);
    v("valueFuel", valueFuel);
    v.handler("minusFuel", this, &PropelerScript::minusFuel);
}

void PropelerScript::onStart() {
    eng::SceneObject* machine = scene().findWithTag("Player");
    machineMov = machine ? machine->getComponent<MachineMovement>() : nullptr;
    // Without a machine counted_ stays false, so a later minusFuel changes nothing.
    if (!machineMov) return;
    machineMov->maxValueFuel += valueFuel;
    machineMov->valueFuel += valueFuel;
    counted_ = true;
}

void PropelerScript::minusFuel() {
    // Only a share that was added is taken back, and only once.
    if (!counted_ || !machineMov) return;
    machineMov->maxValueFuel -= valueFuel;
    machineMov->valueFuel -= valueFuel;
    counted_ = false;
}

} // namespace game
