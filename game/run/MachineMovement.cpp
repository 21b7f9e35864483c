/*
 * Drives the machine from the joystick on each physics step and burns fuel while it moves.
 * getOutAnimator starts a timed sequence that sets canMove; from then on onPhysicsStep turns the
 * stick into a downward direction and Movement applies the rotation and velocity. When the fuel is
 * gone, the step clears canMove and starts noMoreGas. The exhaust follows isMoving, so it is
 * updated last, after the step has settled that flag.
 */
#include "game/run/MachineMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"

namespace game {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kDriveOutSeconds = 1.2f;
constexpr float kNoFuelScreenDelay = 2.0f;
// The velocity formula is written per 1/60 s frame, so the speed scales with the step.
constexpr float kFramesPerSecond = 60.0f;
} // namespace

void MachineMovement::describe(eng::FieldVisitor& v) {
    v("_joystick", _joystick);
    v("_Speed", _Speed);
    v("_rotationSpeed", _rotationSpeed);
    v("freezeAngle", freezeAngle);
    v("_rb", _rb);
    v("canMove", canMove);
    v("parou", parou);
    v("_fuelSlider", _fuelSlider);
    v("maxValueFuel", maxValueFuel);
    v("valueFuel", valueFuel);
    v("isMoving", isMoving);
    v("screenNoMoreGas", screenNoMoreGas);
    v("particleGas", particleGas);
    v("audioMan", audioMan);
    v("angle", angle);
    v("tutoScript", tutoScript);
    v("depth", depth);
    v.handler("getAmountGas", this, &MachineMovement::getAmountGas);
    v.handler("getOutAnimator", this, &MachineMovement::getOutAnimator);
}

void MachineMovement::onStart() { canMove = false; }

void MachineMovement::getAmountGas() {
    if (!_fuelSlider) return;
    _fuelSlider->setRange(_fuelSlider->minValue(), maxValueFuel);
    _fuelSlider->setValue(maxValueFuel);
}

void MachineMovement::getOutAnimator() { startSequence(getOutAnim()); }

eng::Sequence MachineMovement::getOutAnim() {
    co_await eng::waitSeconds(kDriveOutSeconds);
    canMove = true;
}

void MachineMovement::stopOnce() {
    // Every driven step sets parou, so the body is halted once when driving ends. Later idle steps
    // do not touch its velocity.
    if (!parou) return;
    if (_rb) {
        _rb->setVelocity(eng::Vec2(0.0f));
        _rb->setAngularVelocity(0.0f);
    }
    parou = false;
}

void MachineMovement::onPhysicsStep() {
    const float dt = time().step;
    if (!canMove) {
        stopOnce();
    } else {
        const float h = _joystick ? _joystick->horizontal() : 0.0f;
        const float v = _joystick ? _joystick->vertical() : 0.0f;
        const float length = std::sqrt(h * h + v * v);
        eng::Vec2 direction(0.0f);
        // Dropping the length makes a light push drive as fast as a full one: (0.3, 0.4) has
        // length 0.5 and becomes (0.6, 0.8).
        if (length > kNoInput) direction = eng::Vec2(h / length, v / length);
        const bool input = direction != eng::Vec2(0.0f);
        // A purely sideways push counts as standing still: it burns no fuel and stops the machine.
        if (input && direction.y != 0.0f) {
            // Pushing up still drives down: the vertical part is mirrored.
            if (direction.y > 0.0f) direction.y = -direction.y;
            if (_fuelSlider) {
                // One unit of fuel is one second of driving. valueFuel copies the slider, or is
                // itself the tank when there is no slider.
                _fuelSlider->setValue(_fuelSlider->value() - dt);
                valueFuel = _fuelSlider->value();
            } else {
                valueFuel -= dt;
            }
            parou = true;
            Movement(direction.x, direction.y);
            isMoving = true;
        } else {
            isMoving = false;
            stopOnce();
        }
    }

    const float fuel = _fuelSlider ? _fuelSlider->value() : valueFuel;
    // Clearing canMove keeps the sequence from starting again on the next step. That step also
    // halts the body, because parou is still set from the last drive.
    if (fuel <= 0.0f && canMove) {
        isMoving = false;
        canMove = false;
        startSequence(noMoreGas());
    }
    updateExhaust();
}

float MachineMovement::targetTilt(float H, float V) {
    // The tilt is measured from the vertical and is the same for up and down: (1, 1) and (1, -1)
    // both give 45 degrees.
    if (V > 0.0f) return std::atan2(H, V) * kDegreesPerRadian;
    if (V < 0.0f) return std::atan2(H, -V) * kDegreesPerRadian;
    return 0.0f;
}

float MachineMovement::shortestTurn(float from, float to) {
    float d = to - from;
    // Wraps the difference into one full turn, so the next line can pick the shorter way. From 350
    // to 10, -340 becomes 20; from 10 to 350, 340 becomes -20.
    d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

void MachineMovement::Movement(float dirx, float diry) {
    const float h = _joystick ? _joystick->horizontal() : 0.0f;
    const float v = _joystick ? _joystick->vertical() : 0.0f;
    const float dt = time().step;

    if (tutoScript && tutoScript->object().shownSelf()) tutoScript->fifthStepTutorial();

    if (!freezeAngle) {
        const float H = h * dt * _Speed;
        const float V = v * dt * _Speed;
        const float target = targetTilt(H, V);
        // The share of the remaining turn made in this step, capped at 1 so the angle cannot
        // overshoot. It uses the raw stick, so a light push turns the machine more slowly although
        // it drives at full speed.
        const float rate = std::clamp(std::sqrt(H * H + V * V) * dt * _rotationSpeed, 0.0f, 1.0f);
        angle += rate * shortestTurn(angle, target);
        if (_rb) _rb->moveRotation(angle);
    }
    if (_rb)
        _rb->setVelocity(eng::Vec2(dt * (_Speed * dirx * kFramesPerSecond), dt * (_Speed * diry * kFramesPerSecond)));
}

void MachineMovement::updateExhaust() {
    if (particleGas.empty()) return;
    // The first entry stands for the whole list in the test below, so a destroyed one must make
    // way first.
    if (!particleGas.front()) particleGas.erase(particleGas.begin());
    if (particleGas.empty()) return;
    const bool wanted = isMoving;
    // Emitting, not merely showing the last particles of an earlier stop.
    auto emitting = [](const eng::ParticleEffect& effect) { return effect.emitter().isEmitting(); };
    if (particleGas.front() && emitting(*particleGas.front()) == wanted) return;
    // Entry 0 differs from what is wanted: bring every live entry in line and
    // drop the destroyed ones, visiting each remaining entry once.
    std::erase_if(particleGas, [](const eng::Ref<eng::ParticleEffect>& effect) { return !effect; });
    for (const eng::Ref<eng::ParticleEffect>& effect : particleGas) {
        if (wanted && !emitting(*effect)) effect->play();
        if (!wanted && emitting(*effect)) effect->stop();
    }
}

eng::Sequence MachineMovement::noMoreGas() {
    if (audioMan) {
        // Silencing comes first, or it would cut off the "NoGas" sound as well.
        audioMan->StopAllSound();
        audioMan->Play("NoGas");
    }
    co_await eng::waitSeconds(kNoFuelScreenDelay);
    if (depth) depth->tryHighScore();
    if (screenNoMoreGas) screenNoMoreGas->setShown(true);
}

} // namespace game
