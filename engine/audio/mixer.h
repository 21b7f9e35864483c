#pragma once
// The mixer: a tree of groups with levels, named parameters bound to group levels,
// and the sound sources that play clips into it. Every call is safe from the main
// thread while the audio thread runs mix(); the lock is held only for the call.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/master_limiter.h"
#include "engine/audio/mixer_group.h"
#include "engine/audio/sound_source.h"
#include "engine/core/slot_table.h"

namespace eng {

class AudioClip;

class Mixer {
public:
    explicit Mixer(std::string rootName = "Master");
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- groups -------------------------------------------------------------
    MixerGroup* root() const { return root_; }
    // Adds a child group; null (with a warning) when the name is empty, holds a
    // '/', or the parent already has a child of that name.
    MixerGroup* addGroup(MixerGroup* parent, std::string name);
    // Exact path from the root, "Master" or "Master/Effects"; null when absent.
    MixerGroup* findGroup(std::string_view path) const;
    // Level in decibels, clamped to [kSilenceDb, kMaxGainDb].
    void setGroupVolume(MixerGroup* group, float db);
    float groupVolume(const MixerGroup* group) const;

    // --- exposed parameters ---------------------------------------------------
    // Binds `name` to the level of `group`; false when the name is already bound.
    bool exposeParameter(std::string name, MixerGroup* group);
    // False (and no change) when no parameter has that name.
    bool setParameter(std::string_view name, float db);
    bool getParameter(std::string_view name, float& db) const;

    // --- sources ------------------------------------------------------------
    SourceHandle createSource(SourceSettings settings = {});
    // Every call below answers false (or nothing) for a stale or empty handle.
    bool destroySource(SourceHandle source);
    bool isValid(SourceHandle source) const;
    bool setClip(SourceHandle source, std::shared_ptr<const AudioClip> clip);
    bool setVolume(SourceHandle source, float volume);
    bool setPitch(SourceHandle source, float pitch);
    bool setLoop(SourceHandle source, bool loop);
    bool setOutput(SourceHandle source, MixerGroup* group);
    std::optional<SourceSettings> settings(SourceHandle source) const;

    // Starts from the beginning, cutting off a sound that is still playing. A
    // source without a clip (or with an empty one) does not start. What was
    // playing is not dropped mid-wave but faded out over a few milliseconds, under
    // the new start, so cutting off or stopping a sound never clicks.
    bool play(SourceHandle source);
    bool stop(SourceHandle source);
    bool isPlaying(SourceHandle source) const;
    // Seconds into the clip of a playing source; 0 when stopped.
    double playbackTime(SourceHandle source) const;
    void stopAll();
    size_t sourceCount() const;

    // --- output -------------------------------------------------------------
    // Mixes every playing source into `frames` interleaved stereo frames, replacing
    // the buffer's content, and passes the sum through the master limiter.
    // Allocates nothing; called by the audio thread.
    void mix(float* interleavedStereo, size_t frames);
    void mix(std::span<float> interleavedStereo) { mix(interleavedStereo.data(), interleavedStereo.size() / 2); }

    // --- watching, for measuring tools and tests --------------------------------
    // Frames mixed since the mixer was made: the output position a start lands on.
    uint64_t framesMixed() const;
    // What the master limiter saw: the loudest summed sample, how many samples a
    // plain sum would have clipped, and how many the limiter turned down.
    struct Levels {
        float peakBeforeLimit = 0.0f;
        size_t samplesOverFullScaleBeforeLimit = 0;
        size_t samplesLimited = 0;
    };
    Levels levels() const;
    // Told on the calling thread, after the fact, of every start and of every stop
    // of a playing source, with the output frame it takes effect at.
    struct SourceEvent {
        SourceHandle source;
        bool started;
        uint64_t frame;
    };
    void setSourceListener(std::function<void(const SourceEvent&)> listener);
    // Handed every finished block on the mixing thread, with the lock held: keep it short.
    void setOutputTap(std::function<void(const float* interleavedStereo, size_t frames)> tap);

private:
    // Where a clip is being read and at what gain.
    struct Voice {
        double position = 0.0; // in frames of the clip
        float gain = 0.0f; // the gain actually used, gliding towards the target
    };
    struct SourceSlot {
        SourceSettings settings;
        bool playing = false;
        Voice voice;
        bool gainPrimed = false; // a fresh start uses its target gain at once
        // The sound that was cut off by a restart or a stop, fading out.
        Voice tail;
        size_t tailFramesLeft = 0;
    };

    bool ownsGroup(const MixerGroup* group) const;
    void updateGroupGains();
    // Moves the playing voice into the fading tail (when there is one to fade).
    void beginTail(SourceSlot& slot);
    void mixSource(SourceSlot& slot, float* out, size_t frames);
    void mixTail(SourceSlot& slot, float* out, size_t frames);
    void emit(SourceHandle source, bool started, uint64_t frame);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<MixerGroup>> groups_;
    std::vector<float> groupGains_; // linear, ancestors included; refreshed per mix
    MixerGroup* root_ = nullptr;
    std::map<std::string, MixerGroup*, std::less<>> parameters_;
    SlotTable<SourceHandle, SourceSlot> sources_;
    MasterLimiter limiter_{kMasterCeiling};
    uint64_t framesMixed_ = 0;
    std::function<void(const SourceEvent&)> listener_; // main thread only
    std::function<void(const float*, size_t)> tap_;
};

} // namespace eng
