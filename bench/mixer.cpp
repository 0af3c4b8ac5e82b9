// One mixer callback (512 frames at 48 kHz, a period of 10.67 ms) with the music playing through
// FluidSynth and 16 of the engine's own synthesiser voices sounding. The goal is under 5 % of the period,
// and no heap allocation on the mixer's path.
#include <benchmark/benchmark.h>

#include <vector>

#include "Goals.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "support/alloc/AllocationCounter.h"

namespace {

void BM_MixerCallback(benchmark::State& state) {
    auto bank = std::make_shared<tw::AudioBank>();
    bank->Load(std::string(TW_SOURCE_DIR) + "/content/audio/bank.json");
    tw::AudioSystem::Settings settings;
    settings.manualDevice = true;
    tw::AudioSystem audio(bank, settings);
    audio.SetGlobalParameterByName("GameboyFilter", 1);
    audio.SetGlobalParameterByName("BallSpeed", 2);
    tw::EventInstance music = audio.CreateInstance("event:/Music/Music");
    music.Start();
    // Four rolls of four sustained voices each: 16 voices that never end.
    for (int i = 0; i < 4; ++i)
        audio.CreateInstance("event:/SFX/Ball/BallRoll").Start();
    audio.Flush();
    std::vector<float> out(2 * 512);
    tw::AudioMixer& mixer = audio.Mixer();
    for (int i = 0; i < 100; ++i)
        mixer.Render(out.data(), 512);  // past the first notes
    const uint64_t allocationsBefore = tw::test::AllocationCount();
    for (auto _ : state) {
        mixer.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    const double allocations = static_cast<double>(tw::test::AllocationCount() - allocationsBefore);
    state.counters["voices"] = mixer.ActiveVoiceCount();
    state.counters["allocations_per_callback"] = allocations / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixerCallback)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(
        argc, argv,
        {{"BM_MixerCallback", "mixer callback (5 % of a 10.67 ms period)", 533, "us", ""},
         {"BM_MixerCallback", "mixer callback: heap allocations", 0, "allocs", "allocations_per_callback"}});
}
