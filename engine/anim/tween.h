#pragma once
// Tweens: positions and scales that glide to a value over a duration.
//
//   eng::tweenMove(ore, magnet.position(), 2.0f);          // to a fixed world position
//   eng::tweenFollow(ore, magnet, 2.0f, [&] { ... });       // ends exactly on a moving object
//   eng::tweenScale(icon, 1.3f, 0.25f);                    // uniform local scale
//
// Every tween uses one easing, ease-out quad (fast start, gentle arrival):
// progress p in 0..1 becomes 1 - (1 - p)^2.
//
// A tween is run by a Tweener component that the first tween adds to the moved
// object, so tweens end with their object: once it is destroyed they stop without
// a word (no completion). They advance in game time (frozen at time scale 0) from
// the frame after they start, and pause while the object is hidden. A duration of
// zero or less applies the end value inside the call and reports completion there.
// A new tween of a property (position or scale) replaces the one running on that
// object; a replaced or cancelled tween leaves the object where it is and reports
// nothing. Completion callbacks run after the frame's tween step.
//
// Following: each frame the object sits at mix(start, target's current position,
// eased progress), so it lands exactly on the target however the target moved. If
// the target is destroyed on the way, the tween carries on to the target's last
// known position and completes there.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class SceneObject;
class Tweener;

// The easing every tween uses (see above).
float tweenEasing(float progress);

// A running tween, to ask about or cancel. An empty handle is never running.
class TweenHandle {
public:
    TweenHandle() = default;
    bool running() const;
    void cancel();

private:
    friend class Tweener;
    TweenHandle(Tweener* runner, uint32_t id);
    Ref<Tweener> runner_;
    uint32_t id_ = 0;
};

using TweenDone = std::function<void()>;

TweenHandle tweenMove(SceneObject& object, Vec3 worldTarget, float seconds, TweenDone onComplete = {});
TweenHandle tweenMoveLocal(SceneObject& object, Vec3 localTarget, float seconds, TweenDone onComplete = {});
TweenHandle tweenFollow(SceneObject& object, SceneObject& target, float seconds, TweenDone onComplete = {});
TweenHandle tweenScale(SceneObject& object, float uniformScale, float seconds, TweenDone onComplete = {});
// Stops every tween of the object where it is, without completion.
void cancelTweens(SceneObject& object);

class Tweener : public Component {
public:
    enum class Kind { MoveWorld, MoveLocal, Follow, Scale };
    struct Tween {
        uint32_t id = 0;
        Kind kind = Kind::MoveWorld;
        Vec3 from{0.0f};
        Vec3 to{0.0f}; // for Follow: the target's last known world position
        Ref<SceneObject> target;
        float seconds = 0.0f;
        float elapsed = 0.0f;
        long startFrame = 0;
        TweenDone onComplete;
    };

    // Starts a tween on this object (the free functions above fill it in).
    TweenHandle start(Tween tween);
    bool isRunning(uint32_t id) const;
    void cancel(uint32_t id);
    void cancelAll() { tweens_.clear(); }
    // Drops the running tween of the same property as `kind` (position or scale).
    void cancelProperty(Kind kind);
    size_t runningCount() const { return tweens_.size(); }

    void onFrame() override;

private:
    void apply(Tween& tween, float eased);

    std::vector<Tween> tweens_;
    uint32_t nextId_ = 1;
};

} // namespace eng
