/*
 * Runs a state machine that animates a scene object and its children. The scene-data lists become
 * index-based runtime states and transitions in build, which runs once, on the start or on an
 * earlier play, and again on rebuild. Each frame at most one transition is taken, then the head
 * advances through the current state's clip, the tracks are written, and last the crossed events
 * are invoked. A current_ of -1 means no state, and the frame step then does nothing.
 */
#include "engine/anim/animator.h"

#include <string_view>

#include "engine/anim/anim_assets.h"
#include "engine/anim/color_target.h"
#include "engine/core/assets.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

void AnimState::describe(FieldVisitor& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
}

void AnimCondition::describe(FieldVisitor& v) {
    v("flag", flag);
    v("value", value);
}

void AnimTransition::describe(FieldVisitor& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("waitsForClip", waitsForClip);
    v("clipFraction", clipFraction);
}

void AnimEventBinding::describe(FieldVisitor& v) {
    v("name", name);
    v("calls", calls);
}

void Animator::describe(FieldVisitor& v) {
    v("defaultState", defaultState);
    v("unscaledTime", unscaledTime);
    v("states", states);
    v("transitions", transitions);
    v("clips", clips);
    v("events", events);
    v.handler("play", this, &Animator::play);
}

// Looks up without inserting, so a flag that was never set stays absent and reads false; a
// condition with value false therefore holds for it.
bool Animator::getBool(const std::string& flag) const {
    auto it = flags_.find(flag);
    return it != flags_.end() && it->second;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? runtime_[static_cast<size_t>(current_)].name : none;
}

bool Animator::currentClipFinished() const {
    if (current_ < 0) return false;
    const auto& clip = runtime_[static_cast<size_t>(current_)].clip;
    return !clip || head_.hasPlayed(*clip, 1.0f);
}

void Animator::onStart() {
    // Once built, edits to states, transitions or clips take effect only through rebuild, while
    // events and unscaledTime are read live each time.
    if (!built_) build();
    // play() before the start has already chosen a state.
    if (current_ < 0) enterDefault();
}

void Animator::rebuild() {
    build();
    // Cleared first because enterDefault enters nothing when there are no states; an old index
    // would then point past the end of the emptied runtime_.
    current_ = -1;
    enterDefault();
}

void Animator::enterDefault() {
    if (runtime_.empty()) return;
    int initial = defaultState.empty() ? 0 : findState(defaultState);
    if (initial < 0) {
        logError(object().path() + " (Animator): unknown default state '" + defaultState + "'");
        initial = 0;
    }
    enter(initial);
}

void Animator::build() {
    built_ = true;
    runtime_.clear();
    transitions_.clear();
    const std::string where = object().path() + " (Animator)";

    std::map<std::string, std::shared_ptr<const AnimClip>> inline_;
    for (const NamedAnimClip& named : clips) {
        auto clip = std::make_shared<AnimClip>(named.clip);
        std::string error;
        if (!clip->prepare(error)) {
            logError(where + ": clip '" + named.name + "': " + error);
            continue;
        }
        inline_[named.name] = std::move(clip);
    }
    for (const AnimState& state : states) {
        // A negative speed becomes 0, which freezes the head, as advance ignores a step that is
        // not above 0.
        RuntimeState rs{state.name, std::max(0.0f, state.speed), nullptr};
        if (!state.clip.empty()) {
            if (auto it = inline_.find(state.clip); it != inline_.end()) {
                rs.clip = it->second;
            } else {
                std::string error;
                auto asset = Assets::instance().get(AssetTraits<AnimClip>::kind, state.clip, error);
                if (asset)
                    rs.clip = std::static_pointer_cast<const AnimClip>(asset);
                else
                    logError(where + ": state '" + state.name + "': clip '" + state.clip + "' cannot be had" +
                             (error.empty() ? "" : ": " + error));
            }
        }
        // Pushed even when its clip could not be had: the state can still be entered and named by
        // transitions, it just writes nothing.
        runtime_.push_back(std::move(rs));
    }
    // Runs after the states are in runtime_, since findState searches that list. Transitions store
    // indices, and among states with the same name the first one is found.
    for (const AnimTransition& t : transitions) {
        RuntimeTransition rt{-1, findState(t.to), t.conditions, t.waitsForClip, t.clipFraction};
        if (rt.to < 0) {
            logError(where + ": transition to unknown state '" + t.to + "'");
            continue;
        }
        if (!t.fromAnyState()) {
            rt.from = findState(t.from);
            // In rt.from, -1 means any state, so a failed lookup must drop the transition; if
            // kept, it would apply from everywhere.
            if (rt.from < 0) {
                logError(where + ": transition from unknown state '" + t.from + "'");
                continue;
            }
        }
        transitions_.push_back(std::move(rt));
    }
}

int Animator::findState(const std::string& name) const {
    for (size_t i = 0; i < runtime_.size(); ++i)
        if (runtime_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::enter(int state) {
    current_ = state;
    head_.restart();
}

void Animator::play(const std::string& state) {
    if (!built_) build();
    int index = findState(state);
    if (index < 0) {
        logWarning(object().path() + " (Animator): no state '" + state + "' to play");
        return;
    }
    enter(index);
}

// Returns the first applicable transition in listed order, or null. It indexes runtime_ with
// current_, so there must be a current state; onFrame checks that first.
const Animator::RuntimeTransition* Animator::chooseTransition() const {
    for (const RuntimeTransition& t : transitions_) {
        // With current_ at 1, a transition from 2 is skipped, and so is an any-state one leading
        // to 1. One listed from 1 to 1 passes and restarts the state.
        if (t.from >= 0 ? t.from != current_ : t.to == current_) continue;
        bool holds = true;
        for (const AnimCondition& c : t.conditions) holds = holds && getBool(c.flag) == c.value;
        if (!holds) continue;
        if (t.waitsForClip) {
            const auto& clip = runtime_[static_cast<size_t>(current_)].clip;
            if (clip && !head_.hasPlayed(*clip, t.clipFraction)) continue;
        }
        return &t;
    }
    return nullptr;
}

void Animator::onFrame() {
    if (current_ < 0) return;
    // Tested before the head advances, so the wait sees the time played up to the previous frame,
    // and a newly entered state already plays this frame's step.
    if (const RuntimeTransition* t = chooseTransition()) enter(t->to);

    const RuntimeState& state = runtime_[static_cast<size_t>(current_)];
    if (!state.clip) return;
    // Hold the clip: an event handler may change state or rebuild while we fire.
    std::shared_ptr<const AnimClip> clip = state.clip;
    float step = unscaledTime ? time().realStep : time().step;
    std::vector<AnimEvent> crossed;
    head_.advance(*clip, step * state.speed, crossed);
    writeTracks(*clip, head_.time());
    // Fired after the tracks are written, so handlers find the object in this frame's pose.
    for (const AnimEvent& e : crossed) invoke(e);
}

// Walks down one child per path segment: "arm/hand" asks this object for "arm" and that child for
// "hand". An empty path gives the animator's own object, and empty segments, as in "arm//hand",
// are skipped.
SceneObject* Animator::trackObject(const std::string& path) {
    SceneObject* o = &object();
    std::string_view rest = path;
    while (o && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        if (!name.empty()) o = o->findChild(name);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    // The prefix keeps paths, colour targets and events apart in the one set warned_. The insert
    // reports true only the first time, so a missing child does not log on each frame.
    if (!o && warned_.insert("path:" + path).second)
        logWarning(object().path() + " (Animator): no child '" + path + "' to animate");
    return o;
}

void Animator::writeTracks(const AnimClip& clip, float t) {
    for (const AnimTrack& track : clip.tracks) {
        SceneObject* target = trackObject(track.path);
        if (!target) continue;
        Vec4 v = track.sample(t);
        switch (track.kind) {
            case AnimProperty::Position:
                target->setLocalPosition(Vec3(v));
                break;
            case AnimProperty::Scale:
                target->setLocalScale(Vec3(v));
                break;
            case AnimProperty::Rotation:
                target->setLocalEulerAngles(Vec3(v));
                break;
            case AnimProperty::Shown:
                target->setShown(v.x >= 0.5f);
                break;
            case AnimProperty::Color:
            case AnimProperty::Alpha: {
                IColorTarget* colourable = nullptr;
                for (auto& c : target->components())
                    if (!c->isBeingDestroyed() && (colourable = dynamic_cast<IColorTarget*>(c.get()))) break;
                if (!colourable) {
                    if (warned_.insert("color:" + track.path).second)
                        logWarning(object().path() + " (Animator): '" + track.path + "' has nothing with a colour");
                    break;
                }
                if (track.kind == AnimProperty::Color) {
                    colourable->setAnimatedColor(v);
                } else {
                    // An alpha track reads the colour back and changes only a, so the other
                    // channels are written back as read.
                    Color c = colourable->animatedColor();
                    c.a = v.x;
                    colourable->setAnimatedColor(c);
                }
                break;
            }
        }
    }
}

namespace {
// Text that only begins with a number still converts, so "12px" gives 12 for Int. A Bool is true
// only for exactly "true" or "1", and empty text gives 0 for both number kinds.
HandlerArg convertArg(const std::string& text, HandlerArgKind kind) {
    try {
        switch (kind) {
            case HandlerArgKind::None:
                return std::monostate{};
            case HandlerArgKind::Bool:
                return text == "true" || text == "1";
            case HandlerArgKind::Int:
                return text.empty() ? 0 : std::stoi(text);
            case HandlerArgKind::Float:
                return text.empty() ? 0.0f : std::stof(text);
            case HandlerArgKind::Text:
                return text;
        }
    } catch (const std::exception&) {
        // A malformed number falls back to the handler's default argument.
    }
    return std::monostate{};
}
} // namespace

// The first binding with the event's name wins and ends the call, even when its call list is
// empty; the object's own components are then not asked.
void Animator::invoke(const AnimEvent& event) {
    for (const AnimEventBinding& binding : events)
        if (binding.name == event.name) {
            // Copy: a handler may edit this animator's bindings.
            CallList calls = binding.calls;
            calls.invoke();
            return;
        }
    bool handled = false;
    // Collect first: a handler may add components to this object.
    std::vector<Ref<Component>> targets;
    for (auto& c : object().components())
        if (!c->isBeingDestroyed()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        HandlerSlot slot = c->findHandler(event.name);
        if (!slot.call) continue;
        handled = true;
        slot.call(convertArg(event.arg, slot.argKind));
    }
    if (!handled && warned_.insert("event:" + event.name).second)
        logWarning(object().path() + " (Animator): nothing handles the animation event '" + event.name + "'");
}

} // namespace eng
