#include "ui/graphics/AudioManager.h"

#include <benchmark/benchmark.h>

#include <SDL_mixer.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

// What a press waits for when its sound is the first after a quiet while:
// the manager opens the audio device inside Play, on the interface thread,
// whose tick is 50 ms. The shipped sounds, through SDL_mixer and the audio
// driver the environment names (SDL's dummy driver unless told otherwise;
// SDL_AUDIODRIVER=alsa AUDIODEV=null for ALSA's null device).
namespace
{
using Clock = std::chrono::steady_clock;

std::unique_ptr<CAudioManager> ShippedSounds()
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::unique_ptr<CAudioManager> manager(new CAudioManager(true));
    manager->LoadFolder(boost::filesystem::path(TAVRIK_PROGRAM_DIR) / "audio");
    return manager;
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times one Play of the positive sound; false (the run marked) when the
// device did not open.
bool TimePlay(benchmark::State& state, CAudioManager& manager)
{
    const Clock::time_point start = Clock::now();
    manager.Play("positive");
    state.SetIterationTime(Seconds(start));
    if (!manager.IsDeviceOpen())
    {
        state.SkipWithError("the audio device did not open");
        return false;
    }
    return true;
}

// One call a repetition, so that the spread shows: a press meets the worst
// case, not the mean.
void OneCallEach(benchmark::internal::Benchmark* benchmark)
{
    benchmark->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(25)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v)
                            { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v)
                            { return *std::max_element(v.begin(), v.end()); });
}
} // namespace

// The first sound of the session: open, decode every file, play.
static void BM_AudioPlayFirstOfSession(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::unique_ptr<CAudioManager> manager = ShippedSounds();
        if (!TimePlay(state, *manager))
        {
            break;
        }
    }
}
BENCHMARK(BM_AudioPlayFirstOfSession)->Apply(OneCallEach);

// The first sound after the device closed for quiet: open and play, the
// samples decoded before.
static void BM_AudioPlayAfterQuiet(benchmark::State& state)
{
    std::unique_ptr<CAudioManager> manager = ShippedSounds();
    for (auto _ : state)
    {
        manager->SetEnabled(false);
        manager->SetEnabled(true);
        if (!TimePlay(state, *manager))
        {
            break;
        }
    }
}
BENCHMARK(BM_AudioPlayAfterQuiet)->Apply(OneCallEach);

// A sound while the device is open, on a free channel.
static void BM_AudioPlayWhileOpen(benchmark::State& state)
{
    std::unique_ptr<CAudioManager> manager = ShippedSounds();
    manager->Play("positive");
    if (!manager->IsDeviceOpen())
    {
        state.SkipWithError("the audio device did not open");
        return;
    }
    for (auto _ : state)
    {
        Mix_HaltChannel(-1);
        const Clock::time_point start = Clock::now();
        manager->Play("positive");
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_AudioPlayWhileOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The tick that closes the device after quiet: it waits for SDL's audio
// thread to end.
static void BM_AudioCloseAfterQuiet(benchmark::State& state)
{
    std::unique_ptr<CAudioManager> manager = ShippedSounds();
    manager->SetPlayer([](Mix_Chunk*) {});
    for (auto _ : state)
    {
        manager->Play("positive");
        if (!manager->IsDeviceOpen())
        {
            state.SkipWithError("the audio device did not open");
            break;
        }
        const Clock::time_point start = Clock::now();
        manager->Tick(CAudioManager::kQuietSeconds);
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_AudioCloseAfterQuiet)->Apply(OneCallEach);

// An interface tick while the device is closed: the cost at rest.
static void BM_AudioTickWhileClosed(benchmark::State& state)
{
    std::unique_ptr<CAudioManager> manager = ShippedSounds();
    for (auto _ : state)
    {
        manager->Tick(0.05f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AudioTickWhileClosed);
