#pragma once
// The Play button. A run needs a mounted propeller and a mounted drill or
// grinder; then it freezes the slots, starts the camera move, fills the tank,
// starts the engine sounds and the drive-out animation, swaps the workshop
// controls for the drive controls and moves the tutorial on. Without them it
// shows, for 4 s of game time, the message that the machine cannot start.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "game/audio/AudioManager.h"
#include "game/collect/PowerUpsScript.h"
#include "game/run/MachineMovement.h"
#include "game/run_flow/ChangeCameraScript.h"
#include "game/workshop/BuyItemScript.h"
#include "game/workshop/SlotToolController.h"
#include "game/workshop/TutorialScript.h"

namespace game {

class ClickPlayBTN : public eng::Component {
public:
    static constexpr double kMessageSeconds = 4.0;

    std::vector<eng::Ref<eng::SceneObject>> allActivateObjects;
    std::vector<eng::Ref<eng::SceneObject>> allDeactivateObjects;
    eng::Ref<eng::RigidBody2D> rb;
    eng::Ref<SlotToolController> slotController;
    eng::Ref<ChangeCameraScript> changeCamera;
    eng::Ref<MachineMovement> machineMov;
    eng::Ref<AudioManager> audioMan;
    eng::Ref<eng::Animator> machineAnimator;
    eng::Ref<PowerUpsScript> powerScripts;
    eng::Ref<BuyItemScript> buyItemDrill;
    eng::Ref<BuyItemScript> buyItemGrinder;
    eng::Ref<BuyItemScript> buyItemPropeler;
    eng::Ref<TutorialScript> tutoScript;
    eng::Ref<eng::SceneObject> textOBCant;
    bool playCant = false;

    void describe(eng::FieldVisitor& v) override;

    void pressPlay();

private:
    bool machineCanRun();
    eng::Sequence textCant();
};

} // namespace game
