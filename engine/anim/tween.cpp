/*
 * Moves and scales scene objects gradually to an end value. Each tween function captures the
 * current value as the start and passes a Tween to begin, which applies it at once for a duration
 * of zero or less, or else hands it to the object's Tweener, adding one if needed. The Tweener
 * steps its list tweens_ each frame, drops finished entries, and then runs their callbacks. A
 * TweenHandle holds only a reference to the runner and an id, so it can still be asked after the
 * tween has gone.
 */
#include "engine/anim/tween.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace eng {
namespace {

// Float steps rarely add up exactly to a duration; 100 x 0.02 must still finish at 2.
constexpr float kTimeSlack = 1e-5f;

// Three kinds write the position, so they replace one another; only Scale stands alone.
bool movesPosition(Tweener::Kind kind) { return kind != Tweener::Kind::Scale; }

// The end value of a tween, applied at once.
void applyEnd(SceneObject& object, const Tweener::Tween& t) {
    switch (t.kind) {
        case Tweener::Kind::MoveWorld:
        case Tweener::Kind::Follow:
            object.setPosition(t.to);
            break;
        case Tweener::Kind::MoveLocal:
            object.setLocalPosition(t.to);
            break;
        case Tweener::Kind::Scale:
            object.setLocalScale(t.to);
            break;
    }
}

Tweener::Tween makeTween(Tweener::Kind kind, Vec3 from, Vec3 to, float seconds, TweenDone onComplete) {
    Tweener::Tween t;
    t.kind = kind;
    t.from = from;
    t.to = to;
    t.seconds = seconds;
    t.onComplete = std::move(onComplete);
    return t;
}

TweenHandle begin(SceneObject& object, Tweener::Tween tween) {
    // Written as a negation so that a NaN duration also takes this branch.
    if (!(tween.seconds > 0.0f)) {
        // Applies inside the call, and wins over anything running on that property.
        if (auto* runner = object.getComponent<Tweener>()) runner->cancelProperty(tween.kind);
        applyEnd(object, tween);
        if (tween.onComplete) tween.onComplete();
        return {};
    }
    // An object on its way out gets no runner; the tween is dropped without its callback.
    if (object.isBeingDestroyed()) return {};
    Tweener* runner = object.getComponent<Tweener>();
    if (!runner) runner = object.addComponent<Tweener>();
    return runner->start(std::move(tween));
}

} // namespace

// Halfway in time is three quarters of the way: 0.5 gives 1 - 0.25 = 0.75. The clamp keeps
// progress outside 0 to 1 from overshooting either end.
float tweenEasing(float progress) {
    float p = std::clamp(progress, 0.0f, 1.0f);
    return 1.0f - (1.0f - p) * (1.0f - p);
}

TweenHandle::TweenHandle(Tweener* runner, uint32_t id) : runner_(runner), id_(id) {}

bool TweenHandle::running() const {
    Tweener* runner = runner_.get();
    return runner && runner->isRunning(id_);
}

void TweenHandle::cancel() {
    if (Tweener* runner = runner_.get()) runner->cancel(id_);
}

TweenHandle tweenMove(SceneObject& object, Vec3 worldTarget, float seconds, TweenDone onComplete) {
    return begin(object,
                 makeTween(Tweener::Kind::MoveWorld, object.position(), worldTarget, seconds, std::move(onComplete)));
}

TweenHandle tweenMoveLocal(SceneObject& object, Vec3 localTarget, float seconds, TweenDone onComplete) {
    return begin(
        object,
        makeTween(Tweener::Kind::MoveLocal, object.localPosition(), localTarget, seconds, std::move(onComplete)));
}

TweenHandle tweenFollow(SceneObject& object, SceneObject& target, float seconds, TweenDone onComplete) {
    Tweener::Tween t =
        makeTween(Tweener::Kind::Follow, object.position(), target.position(), seconds, std::move(onComplete));
    // onFrame refreshes the end position through this reference; the position read above serves
    // until the first step, or for good if the target goes away before that.
    t.target.reset(&target);
    return begin(object, std::move(t));
}

TweenHandle tweenScale(SceneObject& object, float uniformScale, float seconds, TweenDone onComplete) {
    return begin(
        object,
        makeTween(Tweener::Kind::Scale, object.localScale(), Vec3(uniformScale), seconds, std::move(onComplete)));
}

void cancelTweens(SceneObject& object) {
    if (auto* runner = object.getComponent<Tweener>()) runner->cancelAll();
}

TweenHandle Tweener::start(Tween tween) {
    // The tween of the same property goes first, so at most one position tween and one scale tween
    // run on an object at a time.
    cancelProperty(tween.kind);
    tween.id = nextId_++;
    tween.elapsed = 0.0f;
    tween.startFrame = time().frameNumber;
    uint32_t id = tween.id;
    tweens_.push_back(std::move(tween));
    return TweenHandle(this, id);
}

bool Tweener::isRunning(uint32_t id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
}

void Tweener::cancel(uint32_t id) {
    std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

void Tweener::cancelProperty(Kind kind) {
    std::erase_if(tweens_, [kind](const Tween& t) { return movesPosition(t.kind) == movesPosition(kind); });
}

// Mixes from the stored start, not from the present value, so whatever else sets the property in
// between is overwritten on the next step.
void Tweener::apply(Tween& t, float eased) {
    switch (t.kind) {
        case Kind::MoveWorld:
            object().setPosition(glm::mix(t.from, t.to, eased));
            break;
        case Kind::MoveLocal:
            object().setLocalPosition(glm::mix(t.from, t.to, eased));
            break;
        case Kind::Follow:
            object().setPosition(glm::mix(t.from, t.to, eased));
            break;
        case Kind::Scale:
            object().setLocalScale(glm::mix(t.from, t.to, eased));
            break;
    }
}

void Tweener::onFrame() {
    const GameTime& clock = time();
    // Callbacks are gathered here because start and the cancel methods change tweens_, which would
    // invalidate the iterator of the loop below.
    std::vector<TweenDone> finished;
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        Tween& t = *it;
        if (t.startFrame >= clock.frameNumber) { // started during this frame: its first step is the next one
            ++it;
            continue;
        }
        if (t.kind == Kind::Follow)
            if (SceneObject* target = t.target.get()) t.to = target->position();
        t.elapsed += clock.step;
        // With a duration of 2 and steps of 0.5, the first step gives progress 0.25, eased to
        // 0.4375; the fourth reaches 2 and takes this branch.
        if (t.elapsed + kTimeSlack >= t.seconds) {
            applyEnd(object(), t); // exactly on the end value, not a float's width away
            finished.push_back(std::move(t.onComplete));
            it = tweens_.erase(it);
        } else {
            apply(t, tweenEasing(t.elapsed / t.seconds));
            ++it;
        }
    }
    // After the loop: a callback may start new tweens or destroy the object.
    for (TweenDone& done : finished)
        if (done) done();
}

} // namespace eng
