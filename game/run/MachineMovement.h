#pragma once
// The drilling machine during a run: the stick steers it, always downward, at
// one speed; its nose tilts toward the side it heads for; every driving physics
// step burns that step's time from the fuel gauge, and an empty gauge ends the
// run ("NoGas", then two seconds later the best depth is kept and the no-fuel
// screen shows). Until Play, and for 1.2 s after it, the stick does nothing.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics_scene/rigid_body_2d.h"
#include "engine/render_scene/particle_effect.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "game/audio/AudioManager.h"
#include "game/run/BestDepthKeeper.h"
#include "game/workshop/TutorialScript.h"

namespace game {

class MachineMovement : public eng::Component {
public:
    eng::Ref<eng::Joystick> _joystick;
    float _Speed = 5.0f;
    float _rotationSpeed = 5.0f;
    bool freezeAngle = false;
    eng::Ref<eng::RigidBody2D> _rb;
    bool canMove = true;
    bool parou = false; // a stop is owed: the first step without driving zeroes the body's motion
    eng::Ref<eng::Slider> _fuelSlider;
    float maxValueFuel = 0.0f; // the base capacity from scene data plus every mounted propeller's share
    float valueFuel = 0.0f;
    bool isMoving = false;
    eng::Ref<eng::SceneObject> screenNoMoreGas;
    std::vector<eng::Ref<eng::ParticleEffect>> particleGas; // exhaust; entry 0 stands for all
    eng::Ref<AudioManager> audioMan;
    float angle = 0.0f; // tilt in degrees, counter-clockwise positive
    eng::Ref<TutorialScript> tutoScript;
    eng::Ref<BestDepthKeeper> depth;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;
    void onPhysicsStep() override;

    // Full tank at the present capacity.
    void getAmountGas();
    // The stick takes effect 1.2 s of game time from now.
    void getOutAnimator();
    // Tilt and velocity of one driving step in that (unit or zero) direction.
    void Movement(float dirx, float diry);

    // Stick deflections shorter than this count as none.
    static constexpr float kNoInput = 0.00001f;
    // Target tilt in degrees for stick offsets H, V: atan2(H, |V|).
    static float targetTilt(float H, float V);
    // The signed difference from `from` to `to` in degrees, the short way round (-180..180].
    static float shortestTurn(float from, float to);

private:
    eng::Sequence getOutAnim();
    eng::Sequence noMoreGas();
    void stopOnce();
    void updateExhaust();
};

} // namespace game
