/*
 * Describes clip data for reading, validates it and samples tracks over time. `prepare` has to run
 * between filling a clip and sampling it: it resolves property names, packs key values into
 * vectors and sorts keys and events by time. `sample` reads only the packed values and relies on
 * that order, so editing keys afterwards calls for another `prepare`.
 */
#include "engine/anim/anim_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Matching is exact and case-sensitive, and `out` keeps its old value when the name is unknown.
bool parseAnimProperty(const std::string& name, AnimProperty& out) {
    static const std::pair<const char*, AnimProperty> names[] = {
        {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale}, {"rotation", AnimProperty::Rotation},
        {"color", AnimProperty::Color},       {"alpha", AnimProperty::Alpha}, {"shown", AnimProperty::Shown},
    };
    for (auto& [text, property] : names)
        if (name == text) {
            out = property;
            return true;
        }
    return false;
}

int animPropertyWidth(AnimProperty property) {
    switch (property) {
        case AnimProperty::Position:
        case AnimProperty::Scale:
        case AnimProperty::Rotation:
            return 3;
        case AnimProperty::Color:
            return 4;
        case AnimProperty::Alpha:
        case AnimProperty::Shown:
            return 1;
    }
    return 1;
}

void AnimKey::describe(FieldVisitor& v) {
    v("time", time);
    v("value", value);
}

// `kind` is left out because `prepare` derives it from `property`.
void AnimTrack::describe(FieldVisitor& v) {
    v("path", path);
    v("property", property);
    v("step", step);
    v("keys", keys);
}

Vec4 AnimTrack::sample(float t) const {
    if (keys.empty()) return Vec4(0.0f);
    if (t <= keys.front().time) return keys.front().packed;
    if (t >= keys.back().time) return keys.back().packed;
    // First key strictly after t; the one before it is at or before t.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const AnimKey& k) { return time < k.time; });
    // The two early returns guarantee a key on each side of t, so `next` is neither the first key
    // nor the end. Where two inner keys share a time, t at that time starts from the later one,
    // which gives a clean jump.
    auto prev = next - 1;
    if (step) return prev->packed;
    float span = next->time - prev->time;
    // With keys at 1 and 3, t = 1.5 gives (1.5 - 1) / 2 = 0.25.
    float f = span > 0.0f ? (t - prev->time) / span : 1.0f;
    // Each component blends on its own, rotation included: going from 350 to 10 degrees turns back
    // through 180 instead of taking the short way.
    return glm::mix(prev->packed, next->packed, f);
}

void AnimEvent::describe(FieldVisitor& v) {
    v("time", time);
    v("name", name);
    v("arg", arg);
}

void AnimClip::describe(FieldVisitor& v) {
    v("length", length);
    v("loop", loop);
    v("tracks", tracks);
    v("events", events);
}

// Works in place and stops at the first error, so a rejected clip may be left with some tracks
// already packed and sorted.
bool AnimClip::prepare(std::string& error) {
    // The finite check is needed for NaN, which would pass the comparison with zero.
    if (!std::isfinite(length) || length < 0.0f) {
        error = "'length' must not be negative";
        return false;
    }
    float latest = 0.0f;
    for (size_t i = 0; i < tracks.size(); ++i) {
        AnimTrack& track = tracks[i];
        std::string where = "track " + std::to_string(i) + " ('" + track.path + "' " + track.property + ")";
        if (!parseAnimProperty(track.property, track.kind)) {
            error = where + ": unknown property '" + track.property +
                "' (position, scale, rotation, color, alpha or shown)";
            return false;
        }
        if (track.keys.empty()) {
            error = where + ": a track needs at least one key";
            return false;
        }
        size_t width = static_cast<size_t>(animPropertyWidth(track.kind));
        for (size_t k = 0; k < track.keys.size(); ++k) {
            AnimKey& key = track.keys[k];
            if (!std::isfinite(key.time) || key.time < 0.0f) {
                error = where + " key " + std::to_string(k) + ": 'time' must not be negative";
                return false;
            }
            if (key.value.size() != width) {
                error = where + " key " + std::to_string(k) + ": 'value' must hold " + std::to_string(width) +
                    (width == 1 ? " number" : " numbers");
                return false;
            }
            // Clearing first leaves unused components at zero, so an alpha key of 0.5 packs as
            // (0.5, 0, 0, 0).
            key.packed = Vec4(0.0f);
            for (size_t c = 0; c < width; ++c) key.packed[static_cast<int>(c)] = key.value[c];
            latest = std::max(latest, key.time);
        }
        // A stable sort keeps keys of equal time in their written order, which decides the value
        // on each side of a jump.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (!std::isfinite(events[i].time) || events[i].time < 0.0f) {
            error = "event " + std::to_string(i) + ": 'time' must not be negative";
            return false;
        }
        if (events[i].name.empty()) {
            error = "event " + std::to_string(i) + ": needs a 'name'";
            return false;
        }
        latest = std::max(latest, events[i].time);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    // A positive `length` wins even when keys lie beyond it: length 1 with a last key at 2 lasts 1
    // second. With length 0, the same clip lasts 2.
    duration_ = length > 0.0f ? length : latest;
    prepared_ = true;
    return true;
}

} // namespace eng
