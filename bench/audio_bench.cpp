// Cost of the audio callback's work and of building the game's sounds at start-up.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "game/audio/GameSoundBank.h"

namespace {

void BM_MixPlayingSources(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    constexpr size_t kFrames = 1024;
    eng::Mixer mixer;
    mixer.exposeParameter("volume", mixer.root());
    // One channel of 48000 equal samples; the sources share this clip and loop it, so none runs
    // out during the measurement.
    const auto clip = eng::AudioClip::fromSamples("noise", 1, std::vector<float>(48000, 0.01f));
    for (int i = 0; i < sources; ++i) {
        eng::SourceSettings settings;
        settings.clip = clip;
        settings.loop = true;
        // Gives 0.75, 0.85, 0.95, 1.05 and 1.15 in turn, never exactly 1.
        settings.pitch = 0.75f + 0.1f * static_cast<float>(i % 5); // force resampling
        mixer.play(mixer.createSource(settings));
    }
    // Two floats for each frame, one per output channel.
    std::vector<float> buffer(kFrames * 2);
    for (auto _ : state) {
        mixer.mix(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Items are output frames, not sources, so the rate falls as more sources are mixed.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFrames));
}
BENCHMARK(BM_MixPlayingSources)->Arg(1)->Arg(12)->Arg(32);

// One iteration makes every sound in the list once, so the time shown is for the whole set.
void BM_BuildAllGameSounds(benchmark::State& state) {
    for (auto _ : state) {
        for (const game::GameSoundEntry& entry : game::gameSoundList()) {
            benchmark::DoNotOptimize(game::makeGameSound(entry.name));
        }
    }
}
BENCHMARK(BM_BuildAllGameSounds)->Unit(benchmark::kMillisecond);

} // namespace
