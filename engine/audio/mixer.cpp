/*
 * Sums the playing clips into stereo blocks, scaled by source volume and by the levels of a group
 * tree. Setters change groups, parameters and sources under mutex_, and mix() holds the same mutex
 * for its block, so a change is heard from the next block on. mix() refreshes the linear group
 * gains first, because the sources read them, then adds fading tails and playing voices, limits
 * the sum and advances framesMixed_. play() and stop() hand a voice they cut off to the tail, and
 * call the listener only once the lock is released.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/decibels.h"
#include "engine/audio/soft_limiter.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Level changes glide over 5 ms so muting or a volume step does not click.
constexpr float kGainRampFrames = 0.005f * kMixSampleRate;
// Gain moves by 1/240 per frame, so the full 5 ms belongs to a change of 1.0; going from 1.0 to
// 0.5 takes 120 frames, or 2.5 ms.
constexpr float kGainStep = 1.0f / kGainRampFrames;
// A sound cut off by a restart or a stop fades out over 4 ms: short enough to
// sound like a cut, long enough that the wave does not jump.
constexpr size_t kTailFrames = static_cast<size_t>(0.004f * kMixSampleRate);

// One frame of the clip at a fractional position, interpolated. Past the last
// frame a loop continues at its start and a one-shot fades to silence.
void readFrame(const AudioClip& clip, bool loop, double position, float& left, float& right) {
    // The position must lie in [0, frameCount), which both callers ensure by wrapping or ending
    // before they read.
    const float* data = clip.samples().data();
    const size_t frameCount = clip.frameCount();
    const size_t index = static_cast<size_t>(position);
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    const bool hasNext = index + 1 < frameCount;
    // Index 0 is the loop's continuation, and for a one-shot it only keeps the read in range,
    // since nextWeight is 0 there. At a quarter past the last frame a one-shot gives 0.75 of that
    // frame, while a loop adds 0.25 of the first.
    const size_t next = hasNext ? index + 1 : 0;
    const float nextWeight = hasNext || loop ? fraction : 0.0f;
    if (clip.channels() == 2) {
        left = data[index * 2] * (1.0f - fraction) + data[next * 2] * nextWeight;
        right = data[index * 2 + 1] * (1.0f - fraction) + data[next * 2 + 1] * nextWeight;
    } else {
        left = right = data[index] * (1.0f - fraction) + data[next] * nextWeight;
    }
}

// NaN is tested first because std::clamp would hand it back unchanged, and it would then spread
// through the group gains.
float clampDb(float db) { return std::isnan(db) ? kSilenceDb : std::clamp(db, kSilenceDb, kMaxGainDb); }
} // namespace

Mixer::Mixer(std::string rootName) {
    if (rootName.empty()) rootName = "Master";
    // The root takes index 0 and is the one group without a parent, where the gain chain begins.
    groups_.push_back(std::unique_ptr<MixerGroup>(new MixerGroup(std::move(rootName), nullptr, 0)));
    root_ = groups_.front().get();
    groupGains_.assign(1, 1.0f);
}

Mixer::~Mixer() = default;

// --- groups -------------------------------------------------------------------

MixerGroup* Mixer::addGroup(MixerGroup* parent, std::string name) {
    std::lock_guard lock(mutex_);
    // ownsGroup() turns down a null parent as well. Barring '/' from names, together with unique
    // sibling names, means a path leads to one group at most.
    if (!ownsGroup(parent) || name.empty() || name.find('/') != std::string::npos) {
        logWarning("Mixer: cannot add group '" + name + "'");
        return nullptr;
    }
    for (const MixerGroup* child : parent->children_) {
        if (child->name_ == name) {
            logWarning("Mixer: group '" + child->path_ + "' already exists");
            return nullptr;
        }
    }
    // The size before the push is the new group's own slot, which ownsGroup() and the gain lookup
    // depend on. Appending also puts a child after its parent, the order updateGroupGains() needs.
    groups_.push_back(std::unique_ptr<MixerGroup>(new MixerGroup(std::move(name), parent, groups_.size())));
    MixerGroup* group = groups_.back().get();
    parent->children_.push_back(group);
    // groupGains_ runs parallel to groups_ and has to grow with it; the 1.0 holds only until the
    // next mix() works out the real value.
    groupGains_.push_back(1.0f);
    return group;
}

MixerGroup* Mixer::findGroup(std::string_view path) const {
    std::lock_guard lock(mutex_);
    for (const auto& group : groups_) {
        if (group->path_ == path) return group.get();
    }
    return nullptr;
}

void Mixer::setGroupVolume(MixerGroup* group, float db) {
    std::lock_guard lock(mutex_);
    // A null group or one from another mixer is ignored without a warning.
    if (ownsGroup(group)) group->volumeDb_ = clampDb(db);
}

float Mixer::groupVolume(const MixerGroup* group) const {
    std::lock_guard lock(mutex_);
    return ownsGroup(group) ? group->volumeDb_ : kSilenceDb;
}

bool Mixer::ownsGroup(const MixerGroup* group) const {
    // The index is only a hint for a lookup without a search; comparing the pointer is what
    // rejects another mixer's group that has the same index. Callers hold mutex_, as groups_ may
    // be growing.
    return group && group->index_ < groups_.size() && groups_[group->index_].get() == group;
}

// --- exposed parameters ---------------------------------------------------------

bool Mixer::exposeParameter(std::string name, MixerGroup* group) {
    std::lock_guard lock(mutex_);
    if (!ownsGroup(group) || name.empty()) return false;
    // emplace() leaves an existing binding alone and reports false. The group was checked above
    // and groups are not removed, so setParameter() can write through the stored pointer without
    // asking again.
    return parameters_.emplace(std::move(name), group).second;
}

bool Mixer::setParameter(std::string_view name, float db) {
    std::lock_guard lock(mutex_);
    const auto found = parameters_.find(name);
    if (found == parameters_.end()) return false;
    // This is the same field setGroupVolume() writes, so the later of the two calls wins.
    found->second->volumeDb_ = clampDb(db);
    return true;
}

bool Mixer::getParameter(std::string_view name, float& db) const {
    std::lock_guard lock(mutex_);
    const auto found = parameters_.find(name);
    if (found == parameters_.end()) return false;
    db = found->second->volumeDb_;
    return true;
}

// --- sources --------------------------------------------------------------------

SourceHandle Mixer::createSource(SourceSettings settings) {
    std::lock_guard lock(mutex_);
    SourceSlot slot;
    slot.settings = std::move(settings);
    slot.settings.volume = std::clamp(slot.settings.volume, 0.0f, 1.0f);
    slot.settings.pitch = std::clamp(slot.settings.pitch, kMinPitch, kMaxPitch);
    // An output is never left null or foreign, because the mixing code follows it without a check;
    // setOutput() falls back to the root in the same way.
    if (!ownsGroup(slot.settings.output)) slot.settings.output = root_;
    return sources_.add(std::move(slot));
}

bool Mixer::destroySource(SourceHandle source) {
    std::shared_ptr<const AudioClip> released; // freed after the lock is gone
    {
        std::lock_guard lock(mutex_);
        SourceSlot* slot = sources_.get(source);
        if (!slot) return false;
        // Taking the clip out first means that removing the slot cannot drop its last reference,
        // and free the samples, while the audio thread waits for the lock.
        released = std::move(slot->settings.clip);
        sources_.remove(source);
    }
    return true;
}

bool Mixer::isValid(SourceHandle source) const {
    std::lock_guard lock(mutex_);
    return sources_.get(source) != nullptr;
}

bool Mixer::setClip(SourceHandle source, std::shared_ptr<const AudioClip> clip) {
    {
        std::lock_guard lock(mutex_);
        SourceSlot* slot = sources_.get(source);
        if (!slot) return false;
        // A new clip stops the old one: its position means nothing for the new data.
        slot->settings.clip.swap(clip);
        // Clearing both playing and the tail matters: mixSource() and mixTail() dereference the
        // clip unchecked, and the new one may be null or empty.
        slot->playing = false;
        slot->voice.position = 0.0;
        slot->tailFramesLeft = 0;
    }
    return true; // `clip` now holds the old one and is released here, unlocked
}

bool Mixer::setVolume(SourceHandle source, float volume) {
    std::lock_guard lock(mutex_);
    SourceSlot* slot = sources_.get(source);
    if (!slot) return false;
    // std::clamp would let NaN through, so it is turned into silence here.
    slot->settings.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return true;
}

bool Mixer::setPitch(SourceHandle source, float pitch) {
    std::lock_guard lock(mutex_);
    SourceSlot* slot = sources_.get(source);
    if (!slot) return false;
    // A NaN step would make the read position NaN, which no comparison with the clip's length
    // would catch, so normal speed is used instead.
    slot->settings.pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
    return true;
}

bool Mixer::setLoop(SourceHandle source, bool loop) {
    std::lock_guard lock(mutex_);
    SourceSlot* slot = sources_.get(source);
    if (!slot) return false;
    slot->settings.loop = loop;
    return true;
}

bool Mixer::setOutput(SourceHandle source, MixerGroup* group) {
    std::lock_guard lock(mutex_);
    SourceSlot* slot = sources_.get(source);
    if (!slot) return false;
    slot->settings.output = ownsGroup(group) ? group : root_;
    return true;
}

std::optional<SourceSettings> Mixer::settings(SourceHandle source) const {
    std::lock_guard lock(mutex_);
    const SourceSlot* slot = sources_.get(source);
    if (!slot) return std::nullopt;
    // The caller gets a copy it can read without the lock; its clip pointer keeps the samples
    // alive even if the source is destroyed.
    return slot->settings;
}

bool Mixer::play(SourceHandle source) {
    bool started = false;
    uint64_t at = 0;
    {
        std::lock_guard lock(mutex_);
        SourceSlot* slot = sources_.get(source);
        if (!slot) return false;
        const AudioClip* clip = slot->settings.clip.get();
        // The tail copies the voice, so this has to come before position, playing and gainPrimed
        // are reset.
        beginTail(*slot);
        slot->voice.position = 0.0;
        slot->playing = clip && clip->frameCount() > 0;
        slot->gainPrimed = false;
        started = slot->playing;
        // Read under the same lock as the start, so no block can slip in between: this is the
        // first frame the next mix() will write.
        at = framesMixed_;
    }
    if (started) emit(source, true, at);
    // True means the handle was valid, not that sound started; a source without a clip gets true
    // as well.
    return true;
}

bool Mixer::stop(SourceHandle source) {
    bool stopped = false;
    uint64_t at = 0;
    {
        std::lock_guard lock(mutex_);
        SourceSlot* slot = sources_.get(source);
        if (!slot) return false;
        stopped = slot->playing;
        beginTail(*slot);
        slot->playing = false;
        slot->voice.position = 0.0;
        at = framesMixed_;
    }
    if (stopped) emit(source, false, at);
    return true;
}

void Mixer::beginTail(SourceSlot& slot) {
    // A start that was never mixed has not been heard: nothing to fade.
    if (!slot.playing || !slot.gainPrimed) return;
    // There is one tail per source, so a new cut replaces a fade still running. With two plays
    // between blocks, the first moves the heard voice here and the second returns above, leaving
    // that fade intact.
    slot.tail = slot.voice;
    slot.tailFramesLeft = kTailFrames;
}

void Mixer::emit(SourceHandle source, bool started, uint64_t frame) {
    // Runs with mutex_ released, so a listener may call back into the mixer without locking a
    // mutex its own thread already holds.
    if (listener_) listener_(SourceEvent{source, started, frame});
}

bool Mixer::isPlaying(SourceHandle source) const {
    std::lock_guard lock(mutex_);
    const SourceSlot* slot = sources_.get(source);
    return slot && slot->playing;
}

double Mixer::playbackTime(SourceHandle source) const {
    std::lock_guard lock(mutex_);
    const SourceSlot* slot = sources_.get(source);
    // The position counts clip frames, so 24000 reads as 0.5 s and pitch 2 passes two clip seconds
    // per real second. It advances once per block, and a loop may read at or past its length until
    // the next block wraps it.
    return slot && slot->playing ? slot->voice.position / kMixSampleRate : 0.0;
}

void Mixer::stopAll() {
    std::vector<SourceHandle> stopped;
    uint64_t at = 0;
    {
        std::lock_guard lock(mutex_);
        sources_.forEach([&](SourceHandle handle, SourceSlot& slot) {
            // Handles are gathered here and reported after the loop, since emitting now would call
            // the listener under the lock.
            if (slot.playing && listener_) stopped.push_back(handle);
            beginTail(slot);
            slot.playing = false;
            slot.voice.position = 0.0;
        });
        at = framesMixed_;
    }
    for (SourceHandle handle : stopped) emit(handle, false, at);
}

size_t Mixer::sourceCount() const {
    std::lock_guard lock(mutex_);
    return sources_.size();
}

// --- output ---------------------------------------------------------------------

void Mixer::mix(float* out, size_t frames) {
    std::memset(out, 0, frames * 2 * sizeof(float));
    std::lock_guard lock(mutex_);
    updateGroupGains();
    sources_.forEach([&](SourceHandle, SourceSlot& slot) {
        if (slot.tailFramesLeft > 0) mixTail(slot, out, frames);
        if (slot.playing) mixSource(slot, out, frames);
    });
    limiter_.process(out, frames);
    // The limiter keeps the sum under its ceiling; the soft curve is only a last
    // guard and leaves everything below its knee untouched.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = softLimit(out[i]);
    framesMixed_ += frames;
    // The tap sees the final, limited samples. It must not call the mixer's locking methods,
    // because this thread already holds mutex_.
    if (tap_) tap_(out, frames);
}

void Mixer::updateGroupGains() {
    // Parents precede their children in the table, so one pass suffices.
    for (size_t i = 0; i < groups_.size(); ++i) {
        const MixerGroup& group = *groups_[i];
        const float parentGain = group.parent_ ? groupGains_[group.parent_->index_] : 1.0f;
        // With a parent at -20 dB and a child at -20 dB, the child's entry becomes 0.1 * 0.1 =
        // 0.01.
        groupGains_[i] = parentGain * decibelsToGain(group.volumeDb_);
    }
}

void Mixer::mixSource(SourceSlot& slot, float* out, size_t frames) {
    const AudioClip& clip = *slot.settings.clip;
    const double length = static_cast<double>(clip.frameCount());
    const bool loop = slot.settings.loop;
    const double step = slot.settings.pitch;
    const float targetGain = slot.settings.volume * groupGains_[slot.settings.output->index_];
    // The first block after a start takes the target at once; gliding from the previous sound's
    // gain would blur the attack or let an old level be heard.
    if (!slot.gainPrimed) {
        slot.voice.gain = targetGain;
        slot.gainPrimed = true;
    }

    double position = slot.voice.position;
    float gain = slot.voice.gain;
    for (size_t i = 0; i < frames; ++i) {
        if (position >= length) {
            if (!loop) {
                slot.playing = false;
                break;
            }
            // fmod rather than a reset to 0 keeps the fraction, so a loop stays in time: 100.5 in
            // a 100-frame clip becomes 0.5. It also copes with a step longer than the clip. play()
            // rules out a length of 0.
            position = std::fmod(position, length);
        }
        float left, right;
        readFrame(clip, loop, position, left, right);
        if (gain != targetGain) {
            // min and max land exactly on the target, so the inequality above turns false and the
            // gain cannot swing around it.
            gain = gain < targetGain ? std::min(gain + kGainStep, targetGain) : std::max(gain - kGainStep, targetGain);
        }
        out[i * 2] += left * gain;
        out[i * 2 + 1] += right * gain;
        position += step;
    }
    slot.voice.gain = gain;
    // A one-shot that ran out exactly at the block's end is over now, not one block later.
    if (!loop && position >= length) slot.playing = false;
    slot.voice.position = slot.playing ? position : 0.0;
}

void Mixer::mixTail(SourceSlot& slot, float* out, size_t frames) {
    const AudioClip& clip = *slot.settings.clip;
    const double length = static_cast<double>(clip.frameCount());
    const bool loop = slot.settings.loop;
    const double step = slot.settings.pitch;
    // The level the cut-off sound had, followed down the group levels (a mute
    // during the fade still mutes it), times a straight line down to nothing.
    const float targetGain = slot.settings.volume * groupGains_[slot.settings.output->index_];
    // A voice cut at gain 0.8 fades from 0.8 even if the target has risen to 1.0, so the tail
    // never gets louder than what was heard.
    const float from = std::min(slot.tail.gain, targetGain);
    double position = slot.tail.position;
    size_t left = slot.tailFramesLeft;
    for (size_t i = 0; i < frames && left > 0; ++i, --left) {
        if (position >= length) {
            if (!loop) {
                left = 0;
                break;
            }
            position = std::fmod(position, length);
        }
        float l, r;
        readFrame(clip, loop, position, l, r);
        // The weight runs from 192/192 down to 1/192. A block of 128 frames stops with 64 left,
        // and the next one carries on from 64/192.
        const float gain = from * static_cast<float>(left) / static_cast<float>(kTailFrames);
        out[i * 2] += l * gain;
        out[i * 2 + 1] += r * gain;
        position += step;
    }
    slot.tail.position = position;
    slot.tailFramesLeft = left;
}

// --- watching ---------------------------------------------------------------------

uint64_t Mixer::framesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

Mixer::Levels Mixer::levels() const {
    std::lock_guard lock(mutex_);
    return Levels{limiter_.peakIn(), limiter_.samplesOverFullScaleIn(), limiter_.samplesReduced()};
}

// Takes no lock, and emit() reads listener_ without one, so set it on the thread that starts and
// stops sources.
void Mixer::setSourceListener(std::function<void(const SourceEvent&)> listener) { listener_ = std::move(listener); }

void Mixer::setOutputTap(std::function<void(const float*, size_t)> tap) {
    // mix() reads tap_ under this lock, so the tap cannot be swapped while a block is being handed
    // to it.
    std::lock_guard lock(mutex_);
    tap_ = std::move(tap);
}

} // namespace eng
