#include "game/audio/GameSoundBank.h"

#include <future>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"
#include "engine/core/math.h"

namespace game {

using namespace eng::synth;
using eng::kPi;

namespace {

// Loudness targets (RMS of the loudest 50 ms): the UI stays below the action, the
// ambience sits well under everything. The ceiling leaves headroom for overlaps.
constexpr float kPeakCeiling = 0.89f;

// --- building blocks -----------------------------------------------------------

// One partial of a struck sound: frequency ratio, level and decay time constant.
struct Partial {
    float ratio;
    float level;
    float decay;
};

// A struck, ringing note (coin, bell, glass): sines that die away at their own rates.
Signal strike(float hz, float seconds, std::initializer_list<Partial> partials) {
    Signal note = silence(seconds);
    for (const Partial& partial : partials) {
        Signal part = tone(Waveform::Sine, hz * partial.ratio, seconds);
        applyExponentialDecay(part, partial.decay);
        mixInto(note, part, 0, partial.level);
    }
    fadeIn(note, 0.001f); // a 1 ms attack: crisp without a click
    return note;
}

// A short filtered noise burst: clicks, chips, ticks.
Signal noiseBurst(NoiseColor color, uint32_t seed, float seconds, float decay, Biquad::Kind kind, float hz, float q) {
    Signal burst = noise(color, seconds, seed);
    Biquad filter(kind, hz, q);
    for (float& sample : burst) sample = filter.process(sample);
    applyExponentialDecay(burst, decay);
    fadeIn(burst, 0.0005f);
    return burst;
}

// A low thump whose pitch falls as it dies: the body of a clunk or a combustion.
Signal thump(float startHz, float endHz, float seconds, float decay) {
    Signal body = tone(Waveform::Sine, Sweep{startHz, endHz}, seconds);
    applyExponentialDecay(body, decay);
    fadeIn(body, 0.001f);
    return body;
}

// One firing of the engine: a low pop for the weight, and a bark of exhaust in the
// mid range so the engine still reads on small speakers.
Signal combustion(NoiseSource& random, float bodyHz, float level) {
    Signal pulse = thump(bodyHz * 1.25f, bodyHz, 0.07f, 0.016f);
    Signal bark = noise(NoiseColor::White, 0.07f, static_cast<uint32_t>(random.uniform() * 1e6f));
    bandPass(bark, 380.0f + 120.0f * random.uniform(), 1.1f);
    applyExponentialDecay(bark, 0.011f);
    mixInto(pulse, bark, 0, 7.0f);
    Signal puff = noise(NoiseColor::White, 0.07f, static_cast<uint32_t>(random.uniform() * 1e6f));
    lowPass(puff, 1100.0f);
    applyExponentialDecay(puff, 0.006f);
    mixInto(pulse, puff, 0, 1.0f);
    scale(pulse, level * (0.85f + 0.3f * random.uniform()));
    return pulse;
}

// Fires the engine at `rateAt(t)` events per second; `levelAt(t)` shapes each firing
// and returns 0 for a misfire. Body pitch rises with the rate, as a revving engine does.
Signal engineRun(float seconds, uint32_t seed, const std::function<float(float)>& rateAt,
                 const std::function<float(float, NoiseSource&)>& levelAt) {
    Signal engine = silence(seconds);
    NoiseSource random(NoiseColor::White, seed);
    double phase = 0.99; // fire almost at once
    const size_t frames = engine.size(); // firings near the end grow the buffer; they are cut off below
    for (size_t i = 0; i < frames; ++i) {
        const float t = secondsOf(i);
        const float rate = rateAt(t);
        phase += rate / eng::kMixSampleRate;
        if (phase < 1.0) continue;
        phase -= 1.0;
        const float level = levelAt(t, random);
        if (level <= 0.0f) continue;
        mixInto(engine, combustion(random, 42.0f + rate * 0.9f, level), i);
    }
    engine.resize(frames);
    return engine;
}

// Runs a filter over a loop twice and keeps the second pass, so the filter's state
// at the start equals its state at the end and the loop stays seamless.
template <class Filter>
void filterLoop(Signal& loop, Filter filter) {
    for (float sample : loop) filter.process(sample);
    for (float& sample : loop) sample = filter.process(sample);
}

void finishOneShot(Signal& signal, float targetRms) {
    highPass(signal, 30.0f); // nothing below hearing, and no offset to thump the speaker
    removeDcOffset(signal);
    fadeIn(signal, 0.001f);
    fadeOut(signal, 0.015f);
    normalizeLoudness(signal, targetRms, kPeakCeiling);
}

void finishLoop(Signal& signal, float targetRms, float ceiling) {
    removeDcOffset(signal); // a constant shift keeps the seam intact
    const float level = rms(signal);
    const float top = peak(signal);
    if (level > 0.0f && top > 0.0f) scale(signal, std::min(targetRms / level, ceiling / top));
}

// --- the sounds --------------------------------------------------------------

// A soft, rounded pop: a falling sine with a breath of noise for the tap.
Signal buttonSound() {
    Signal pop = thump(1100.0f, 480.0f, 0.09f, 0.018f);
    Signal overtone = tone(Waveform::Sine, Sweep{2200.0f, 1000.0f}, 0.09f);
    applyExponentialDecay(overtone, 0.007f);
    mixInto(pop, overtone, 0, 0.2f);
    mixInto(pop, noiseBurst(NoiseColor::White, 101, 0.01f, 0.002f, Biquad::Kind::BandPass, 3000.0f, 1.0f), 0, 0.15f);
    lowPass(pop, 6000.0f);
    finishOneShot(pop, 0.12f);
    return pop;
}

// Two bright coin notes a fourth apart, with a glint on the first strike.
Signal buySound() {
    const std::initializer_list<Partial> coin = {
        {1.0f, 1.0f, 0.22f}, {2.0f, 0.25f, 0.11f}, {3.0f, 0.1f, 0.06f}, {4.2f, 0.07f, 0.035f}};
    Signal chime = strike(987.8f, 0.75f, coin); // B5
    mixInto(chime, strike(1318.5f, 0.68f, coin), framesFor(0.07f), 0.9f); // E6
    mixInto(chime, noiseBurst(NoiseColor::White, 202, 0.01f, 0.002f, Biquad::Kind::HighPass, 6000.0f, 0.7f), 0, 0.12f);
    lowPass(chime, 9000.0f);
    fadeOut(chime, 0.15f);
    finishOneShot(chime, 0.14f);
    return chime;
}

// A quick ratchet of four clicks, then the part seats with a metallic clunk.
Signal installPartSound() {
    Signal sound = silence(0.45f);
    for (int click = 0; click < 4; ++click) {
        Signal tick = noiseBurst(NoiseColor::White, 300 + static_cast<uint32_t>(click), 0.012f, 0.003f,
                                 Biquad::Kind::BandPass, 2500.0f, 3.0f);
        Signal ring = tone(Waveform::Sine, 1800.0f, 0.012f);
        applyExponentialDecay(ring, 0.004f);
        mixInto(tick, ring, 0, 0.4f);
        mixInto(sound, tick, framesFor(0.045f * static_cast<float>(click)), 0.7f + 0.1f * static_cast<float>(click));
    }
    const size_t seat = framesFor(0.18f);
    mixInto(sound, thump(140.0f, 55.0f, 0.25f, 0.05f), seat, 1.0f);
    mixInto(sound, strike(820.0f, 0.2f, {{1.0f, 1.0f, 0.05f}, {1.62f, 0.8f, 0.035f}, {2.77f, 0.5f, 0.02f}}), seat,
            0.5f);
    mixInto(sound, noiseBurst(NoiseColor::White, 310, 0.03f, 0.008f, Biquad::Kind::LowPass, 1500.0f, 0.7f), seat, 0.5f);
    lowPass(sound, 7000.0f);
    finishOneShot(sound, 0.16f);
    return sound;
}

// The idle firing rate; StartEngine settles on it so IdleEngine takes over smoothly.
constexpr float kIdleFiringRate = 24.0f;

// The starter whirs and the engine turns over twice, catches, revs and settles to idle.
Signal startEngineSound() {
    constexpr float kLength = 1.5f;
    constexpr float kCatch = 0.6f;
    Signal sound = silence(kLength);

    // Starter motor: a whine that sags on each compression stroke.
    Signal starter = tone(Waveform::Saw, Sweep{170.0f, 230.0f}, 0.7f);
    lowPass(starter, 900.0f);
    for (size_t i = 0; i < starter.size(); ++i) {
        starter[i] *= 0.7f + 0.3f * std::sin(2.0f * kPi * 8.0f * secondsOf(i));
    }
    fadeIn(starter, 0.03f);
    fadeOut(starter, 0.12f);
    mixInto(sound, starter, 0, 0.22f);

    auto rateAt = [](float t) {
        if (t < kCatch) return 8.0f; // cranking
        if (t < 0.95f) return 10.0f + (40.0f - 10.0f) * (t - kCatch) / (0.95f - kCatch); // the rev
        return kIdleFiringRate + (40.0f - kIdleFiringRate) * std::exp(-(t - 0.95f) / 0.15f);
    };
    auto levelAt = [](float t, NoiseSource&) {
        if (t < kCatch) return 0.35f; // compression chugs, no combustion yet
        return t < 1.0f ? 1.0f : 0.75f;
    };
    mixInto(sound, engineRun(kLength, 404, rateAt, levelAt));
    lowPass(sound, 1800.0f);
    saturate(sound, 1.5f);
    fadeOut(sound, 0.3f); // IdleEngine plays underneath and carries on
    finishOneShot(sound, 0.16f);
    return sound;
}

// Two seconds of idle, 48 firings exactly, with a slight lope on alternate strokes.
Signal idleEngineSound() {
    constexpr float kLength = 2.0f;
    constexpr int kFirings = static_cast<int>(kLength * kIdleFiringRate);
    Signal loop = silence(kLength);
    NoiseSource random(NoiseColor::White, 505);
    for (int firing = 0; firing < kFirings; ++firing) {
        const float jitter = (random.uniform() - 0.5f) * 0.08f / kIdleFiringRate;
        const float time = (static_cast<float>(firing) + 0.5f) / kIdleFiringRate + jitter;
        const float lope = firing % 2 == 0 ? 1.0f : 0.8f;
        // Wrapped, so a firing near the end rings on into the start.
        mixIntoWrapped(loop, combustion(random, 42.0f + kIdleFiringRate * 0.9f, lope), framesFor(time));
    }
    filterLoop(loop, Biquad(Biquad::Kind::LowPass, 1400.0f, kButterworthQ));
    filterLoop(loop, Biquad(Biquad::Kind::HighPass, 30.0f, kButterworthQ));
    saturate(loop, 1.5f);

    // Valve clatter: a faint hiss that pulses with the firing.
    constexpr float kCrossfade = 0.2f;
    Signal clatter = noise(NoiseColor::White, kLength + kCrossfade, 506);
    bandPass(clatter, 2200.0f, 1.2f);
    for (size_t i = 0; i < clatter.size(); ++i) {
        clatter[i] *= 0.5f + 0.5f * std::sin(2.0f * kPi * kIdleFiringRate * secondsOf(i));
    }
    makeSeamlessLoop(clatter, kCrossfade);
    mixInto(loop, clatter, 0, 0.05f);
    finishLoop(loop, 0.1f, 0.8f);
    return loop;
}

struct DrillVoice {
    uint32_t seed;
    float seconds;
    float rotationHz; // the chatter of the bit against the rock
    float grindHz; // centre of the grinding noise
    float motorHz;
};

// Grinding noise chattering at the rotation rate over a straining motor tone,
// with a crack at the first bite and chips flying off.
Signal drillRockSound(const DrillVoice& voice) {
    Signal grind = noise(NoiseColor::White, voice.seconds, voice.seed);
    Signal upper = grind;
    bandPass(grind, voice.grindHz, 1.2f);
    bandPass(upper, voice.grindHz * 1.95f, 2.0f);
    mixInto(grind, upper, 0, 0.5f);
    scale(grind, 3.0f); // narrow bands of noise come out quiet
    for (size_t i = 0; i < grind.size(); ++i) {
        const float chatter = 0.5f + 0.5f * std::sin(2.0f * kPi * voice.rotationHz * secondsOf(i));
        grind[i] *= 0.3f + 0.7f * chatter * chatter;
    }

    NoiseSource random(NoiseColor::White, voice.seed + 1);
    Signal motor = tone(
        Waveform::Saw, [&](float t) { return voice.motorHz * (1.0f + 0.03f * std::sin(2.0f * kPi * 9.0f * t)); },
        voice.seconds);
    lowPass(motor, 900.0f);
    mixInto(grind, motor, 0, 0.25f);

    mixInto(grind, noiseBurst(NoiseColor::White, voice.seed + 2, 0.03f, 0.006f, Biquad::Kind::LowPass, 4000.0f, 0.7f),
            0, 1.2f);
    mixInto(grind, thump(110.0f, 70.0f, 0.1f, 0.03f), 0, 0.8f);
    for (int chip = 0; chip < 7; ++chip) {
        const float time = 0.03f + random.uniform() * (voice.seconds - 0.15f);
        const uint32_t seed = voice.seed + 10 + static_cast<uint32_t>(chip);
        mixInto(grind, noiseBurst(NoiseColor::White, seed, 0.006f, 0.0015f, Biquad::Kind::BandPass, 4200.0f, 2.5f),
                framesFor(time), 0.6f + 0.4f * random.uniform());
    }

    applyEnvelope(grind, Adsr{0.004f, 0.08f, 0.75f, 0.12f});
    saturate(grind, 1.6f);
    lowPass(grind, 5000.0f); // after the grit, so its overtones stay gentle
    finishOneShot(grind, 0.16f);
    return grind;
}

struct SandVoice {
    uint32_t seed;
    float seconds;
    float grainHz; // centre of the crunch grains
    int grains;
};

// A soft shovel-into-sand crunch: a hushed body with a spray of tiny grains.
Signal drillSandSound(const SandVoice& voice) {
    Signal body = noise(NoiseColor::Pink, voice.seconds, voice.seed);
    bandPass(body, 900.0f, 0.6f);
    applyEnvelope(body, Adsr{0.02f, 0.1f, 0.5f, 0.15f});

    NoiseSource random(NoiseColor::White, voice.seed + 1);
    const Adsr density{0.015f, 0.12f, 0.4f, 0.1f};
    for (int grain = 0; grain < voice.grains; ++grain) {
        const float time = random.uniform() * voice.seconds * 0.85f;
        const float level =
            density.levelAt(time, voice.seconds * 0.85f - density.release) * (0.3f + 0.7f * random.uniform());
        const float hz = voice.grainHz * (0.7f + 0.6f * random.uniform());
        const uint32_t seed = voice.seed + 100 + static_cast<uint32_t>(grain);
        mixInto(body, noiseBurst(NoiseColor::White, seed, 0.005f, 0.0012f, Biquad::Kind::BandPass, hz, 1.5f),
                framesFor(time), 0.5f * level);
    }
    lowPass(body, 4500.0f);
    finishOneShot(body, 0.11f);
    return body;
}

// The engine coughs: firing slows, misses more and more, backfires twice and dies
// with a sigh of exhaust.
Signal noGasSound() {
    constexpr float kLength = 1.7f;
    auto rateAt = [](float t) { return 6.0f + (kIdleFiringRate - 6.0f) * std::exp(-t / 0.45f); };
    auto levelAt = [](float t, NoiseSource& random) {
        if (t > 1.3f) return 0.0f;
        const float missChance = std::min(0.55f, t * 0.6f);
        if (random.uniform() < missChance) return 0.0f;
        return std::max(0.25f, 1.0f - t * 0.55f);
    };
    Signal sound = engineRun(kLength, 707, rateAt, levelAt);
    for (float backfire : {0.52f, 0.93f}) {
        mixInto(sound, thump(90.0f, 50.0f, 0.12f, 0.03f), framesFor(backfire), 1.1f);
        mixInto(sound, noiseBurst(NoiseColor::White, 708, 0.05f, 0.012f, Biquad::Kind::LowPass, 1800.0f, 0.7f),
                framesFor(backfire), 0.7f);
    }
    Signal sigh = noise(NoiseColor::Pink, 0.4f, 709);
    sweptFilter(sigh, Biquad::Kind::LowPass, Sweep{1400.0f, 250.0f});
    applyEnvelope(sigh, Adsr{0.03f, 0.1f, 0.6f, 0.25f});
    mixInto(sound, sigh, framesFor(1.25f), 0.35f);
    lowPass(sound, 2000.0f);
    saturate(sound, 1.4f);
    finishOneShot(sound, 0.15f);
    return sound;
}

// A rising major arpeggio of glassy notes with a shimmering tail.
Signal diamondCollectSound() {
    Signal sound = silence(0.9f);
    const std::array<float, 4> notes = {1318.5f, 1661.2f, 1975.5f, 2637.0f}; // E6 G#6 B6 E7
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const float decay = last ? 0.3f : 0.16f;
        Signal note =
            strike(notes[i], 0.75f, {{1.0f, 1.0f, decay}, {2.0f, 0.25f, decay * 0.5f}, {2.76f, 0.12f, decay * 0.3f}});
        mixInto(sound, note, framesFor(0.05f * static_cast<float>(i)), last ? 1.0f : 0.75f);
    }
    Signal shimmer = silence(0.7f);
    for (float hz : {5200.0f, 6300.0f, 7900.0f}) mixInto(shimmer, tone(Waveform::Sine, hz, 0.7f), 0, 0.33f);
    for (size_t i = 0; i < shimmer.size(); ++i) {
        shimmer[i] *= 0.5f + 0.5f * std::sin(2.0f * kPi * 18.0f * secondsOf(i));
    }
    applyExponentialDecay(shimmer, 0.15f);
    fadeIn(shimmer, 0.02f);
    mixInto(sound, shimmer, framesFor(0.15f), 0.1f);
    fadeOut(sound, 0.2f);
    finishOneShot(sound, 0.14f);
    return sound;
}

// One water drop: a quick upward "plink" with the cave answering in fading echoes.
Signal drip(float hz, float level) {
    Signal plink = tone(Waveform::Sine, Sweep{hz, hz * 1.8f}, 0.06f);
    applyExponentialDecay(plink, 0.02f);
    fadeIn(plink, 0.0005f);
    Signal withEchoes = plink;
    float echoGain = 0.35f;
    for (float delay : {0.09f, 0.19f, 0.31f, 0.45f}) {
        Signal echo = plink;
        lowPass(echo, 2500.0f);
        mixInto(withEchoes, echo, framesFor(delay), echoGain);
        echoGain *= 0.55f;
    }
    scale(withEchoes, level);
    return withEchoes;
}

// Eight seconds of deep rumble and moving air, with drops falling here and there.
Signal caveAtmosphereSound() {
    constexpr float kLength = 8.0f;
    constexpr float kCrossfade = 0.5f;
    const float total = kLength + kCrossfade;

    Signal rumble = noise(NoiseColor::Brown, total, 808);
    highPass(rumble, 30.0f);
    lowPass(rumble, 120.0f);
    Signal air = noise(NoiseColor::Pink, total, 809);
    bandPass(air, 350.0f, 0.8f);
    Signal bed = silence(total);
    for (size_t i = 0; i < bed.size(); ++i) {
        // Swells whose periods divide the loop, so they line up again at the seam.
        const float phase = secondsOf(i) / kLength;
        const float rumbleSwell = 0.75f + 0.25f * std::sin(2.0f * kPi * 2.0f * phase);
        const float airSwell = 0.6f + 0.4f * std::sin(2.0f * kPi * 3.0f * phase + 1.0f);
        bed[i] = rumble[i] * 3.0f * rumbleSwell + air[i] * 5.0f * airSwell;
    }
    makeSeamlessLoop(bed, kCrossfade);

    struct Drop {
        float time;
        float hz;
        float level;
    };
    for (const Drop drop :
         {Drop{0.7f, 900.0f, 0.12f}, Drop{1.9f, 1250.0f, 0.08f}, Drop{2.45f, 1050.0f, 0.1f}, Drop{3.8f, 780.0f, 0.13f},
          Drop{5.1f, 1400.0f, 0.07f}, Drop{6.3f, 980.0f, 0.11f}, Drop{7.75f, 1150.0f, 0.09f}}) {
        mixIntoWrapped(bed, drip(drop.hz, drop.level), framesFor(drop.time));
    }
    finishLoop(bed, 0.05f, 0.6f);
    return bed;
}

using Builder = Signal (*)();

struct SoundDefinition {
    GameSoundEntry entry;
    Builder build;
};

const std::array<SoundDefinition, 12> kSounds = {{
    {{"CaveAtmosphere", true}, caveAtmosphereSound},
    {{"ButtonSound", false}, buttonSound},
    {{"Buy", false}, buySound},
    {{"InstallPart", false}, installPartSound},
    {{"StartEngine", false}, startEngineSound},
    {{"IdleEngine", true}, idleEngineSound},
    {{"DrillRock", false},
     [] {
         return drillRockSound({1001, 0.4f, 70.0f, 1800.0f, 140.0f});
     }},
    {{"DrillRock2", false},
     [] {
         return drillRockSound({1002, 0.45f, 55.0f, 1400.0f, 118.0f});
     }},
    {{"DrillAreia1", false},
     [] {
         return drillSandSound({2001, 0.3f, 2600.0f, 60});
     }},
    {{"DrillAreia2", false},
     [] {
         return drillSandSound({2002, 0.34f, 2000.0f, 70});
     }},
    {{"NoGas", false}, noGasSound},
    {{"DiamondCollect", false}, diamondCollectSound},
}};

const std::array<GameSoundEntry, kSounds.size()> kEntries = [] {
    std::array<GameSoundEntry, kSounds.size()> entries{};
    for (size_t i = 0; i < kSounds.size(); ++i) entries[i] = kSounds[i].entry;
    return entries;
}();

} // namespace

std::span<const GameSoundEntry> gameSoundList() { return kEntries; }

std::shared_ptr<eng::AudioClip> makeGameSound(std::string_view name) {
    for (const SoundDefinition& sound : kSounds) {
        if (sound.entry.name == name) return toClip(std::string(name), sound.build());
    }
    return nullptr;
}

void GameSoundBank::prepareAll() {
    for (const GameSoundEntry& entry : gameSoundList())
        if (!clips_.contains(entry.name))
            clips_.emplace(std::string(entry.name),
                           std::async(std::launch::async, [name = entry.name] { return makeGameSound(name); }).share());
}

std::shared_ptr<eng::AudioClip> GameSoundBank::get(std::string_view name) {
    if (const auto found = clips_.find(name); found != clips_.end()) return found->second.get();
    auto clip = makeGameSound(name);
    if (clip) {
        std::promise<std::shared_ptr<eng::AudioClip>> made;
        made.set_value(clip);
        clips_.emplace(std::string(name), made.get_future().share());
    }
    return clip;
}

} // namespace game
