#pragma once
// An animation clip: keyframed tracks on the animated object or its children,
// plus named events at points in time. The same shape is read from scene data
// (an animator's inline "clips") and from "animclip" assets:
//   { "length": 1.0,          // seconds; 0 or absent: the latest key or event time
//     "loop": false,          // once: holds the last frame
//     "tracks": [ { "path": "Handle/Icon",   // "" is the animated object itself
//                   "property": "position",  // position | scale | rotation | color | alpha | shown
//                   "step": false,           // true: hold each key until the next (no blending)
//                   "keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]} ] } ],
//     "events": [ {"time": 0.5, "name": "changeAnimationOB", "arg": ""} ] }
// Key values: 3 numbers for position/scale/rotation (local; rotation in euler degrees),
// 4 for color (r, g, b, a), 1 for alpha and for shown (0 hidden, otherwise shown).
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace eng {

enum class AnimProperty { Position, Scale, Rotation, Color, Alpha, Shown };

// "position" -> Position ...; false for an unknown name.
bool parseAnimProperty(const std::string& name, AnimProperty& out);
// How many numbers one key of the property holds.
int animPropertyWidth(AnimProperty property);

struct AnimKey {
    float time = 0.0f;
    std::vector<float> value;
    Vec4 packed{0.0f}; // value, filled in by AnimClip::prepare
    void describe(FieldVisitor& v);
};

struct AnimTrack {
    std::string path;
    std::string property = "position";
    bool step = false;
    std::vector<AnimKey> keys;
    AnimProperty kind = AnimProperty::Position; // filled in by AnimClip::prepare
    void describe(FieldVisitor& v);

    // The track's value at a time (before the first key: the first; after the last: the last).
    Vec4 sample(float time) const;
};

struct AnimEvent {
    float time = 0.0f;
    std::string name; // the event binding or handler it invokes (see Animator)
    std::string arg; // converted to the handler's argument kind when it is called directly
    void describe(FieldVisitor& v);
};

struct AnimClip {
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
    void describe(FieldVisitor& v);

    // Checks the data and readies it for playback (property kinds, sorted keys and
    // events, duration). Call once after filling the fields; false with error set on bad data.
    bool prepare(std::string& error);
    // Seconds of one pass.
    float duration() const { return duration_; }
    bool prepared() const { return prepared_; }

private:
    float duration_ = 0.0f;
    bool prepared_ = false;
};

// An inline clip in an animator's scene data: a name plus the clip's own fields.
struct NamedAnimClip {
    std::string name;
    AnimClip clip;
    void describe(FieldVisitor& v) {
        v("name", name);
        clip.describe(v);
    }
};

} // namespace eng
