#pragma once
// An animation controller: named boolean flags choose between states, each state
// plays a clip on the object and its children.
//
// Scene data ("type": "Animator"):
//   "defaultState": "Idle"          entered on start (empty: the first state)
//   "unscaledTime": false           true: plays in real time, also while the game is paused
//   "states": [ {"name": "Idle", "clip": "MoneyIdle", "speed": 1} ]
//   "transitions": [ {"from": "Idle", "to": "Pulse",          "from" "" or "*": from any state
//                     "conditions": [ {"flag": "Plus", "value": true} ],
//                     "waitsForClip": false, "clipFraction": 1} ]  exit time: fraction of one pass
//   "clips": [ {"name": "MoneyIdle", ...clip fields...} ]    inline clips (see anim_clip.h)
//   "events": [ {"name": "hideLogo", "calls": [ {"target": "#cam", "handler": "changeAnimationOB"} ]} ]
// A state's clip is looked up among the inline clips first, then as an "animclip" asset.
//
// Each frame, while the animator is enabled and its object shown: the first listed
// transition that applies moves to its target state (one per frame; an any-state
// transition never re-enters the state it leads to), then the current state's clip
// advances by the frame's step times its speed, its tracks are written, and the
// clip events the head crossed are invoked. A disabled animator neither advances nor
// writes, and resumes where it was when enabled again. Flags keep their values
// whether or not the animator runs; a flag never set reads false.
//
// A clip event named N invokes the animator's "events" binding named N when there
// is one (handlers anywhere in the scene); otherwise the handler N of every
// component on the animator's own object that offers it, with the event's "arg"
// converted to the handler's argument kind. An event nothing handles is a warning.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/anim_clip.h"
#include "engine/anim/clip_playhead.h"
#include "engine/core/component.h"

namespace eng {

struct AnimState {
    std::string name;
    std::string clip; // empty: a state that writes nothing
    float speed = 1.0f;
    void describe(FieldVisitor& v);
};

struct AnimCondition {
    std::string flag;
    bool value = true;
    void describe(FieldVisitor& v);
};

struct AnimTransition {
    std::string from; // "" or "*": any state
    std::string to;
    std::vector<AnimCondition> conditions;
    bool waitsForClip = false;
    float clipFraction = 1.0f;
    void describe(FieldVisitor& v);
    bool fromAnyState() const { return from.empty() || from == "*"; }
};

struct AnimEventBinding {
    std::string name;
    CallList calls;
    void describe(FieldVisitor& v);
};

class Animator : public Component {
public:
    // Scene data; read when the animator starts (see rebuild for changes later).
    std::string defaultState;
    bool unscaledTime = false;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<NamedAnimClip> clips;
    std::vector<AnimEventBinding> events;

    void describe(FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    void setBool(const std::string& flag, bool value) { flags_[flag] = value; }
    bool getBool(const std::string& flag) const;

    // Jumps to a state now, from its beginning (also bindable as handler "play").
    void play(const std::string& state);
    const std::string& currentState() const;
    float stateClipTime() const { return head_.time(); }
    // The current state has played its clip to the end at least once.
    bool currentClipFinished() const;

    // Re-reads the scene-data fields and re-enters the default state.
    void rebuild();

private:
    struct RuntimeState {
        std::string name;
        float speed = 1.0f;
        std::shared_ptr<const AnimClip> clip;
    };

    struct RuntimeTransition {
        int from = -1; // -1: any state
        int to = 0;
        std::vector<AnimCondition> conditions;
        bool waitsForClip = false;
        float clipFraction = 1.0f;
    };

    void build();
    void enterDefault();
    int findState(const std::string& name) const;
    void enter(int state);
    const RuntimeTransition* chooseTransition() const;
    void writeTracks(const AnimClip& clip, float time);
    SceneObject* trackObject(const std::string& path);
    void invoke(const AnimEvent& event);

    std::map<std::string, bool> flags_;
    std::vector<RuntimeState> runtime_;
    std::vector<RuntimeTransition> transitions_;
    int current_ = -1;
    ClipPlayhead head_;
    bool built_ = false;
    std::set<std::string> warned_; // each missing path or unhandled event is reported once
};

} // namespace eng
