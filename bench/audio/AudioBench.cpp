// Mixing against bare adding: 64 audio sources playing looped 44.1 kHz clips
// (32 stereo, 32 mono) are mixed for one second of output (48,000 frames,
// resampled, scaled by their volumes, clipped at the end), beside a bare loop
// that adds the same 64 sounds, already resampled to 48 kHz stereo and
// scaled, into one buffer. BM_MixOverBareAdd runs both in each iteration and
// reports the ratio of their processor times ("mix/bare"), which should stay
// at 2 or below. BM_Mix64Sources and BM_BareAdd64Buffers time each alone.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kSources = 64;
constexpr int kClipRate = 44100;
constexpr std::size_t kClipFrames = 2 * kClipRate; // two seconds, longer than the mixed second
constexpr std::size_t kOutputFrames = 48000;

// Counts the frames written and keeps nothing, as a device that is fed would.
class CountingSink final : public Engine::IAudioSink {
public:
    void Write(std::span<const float> samples) override {
        benchmark::DoNotOptimize(samples.data());
        frames += samples.size() / 2;
    }
    std::size_t frames = 0;
};

struct Scene {
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    CountingSink sink;
    std::unique_ptr<Engine::AudioMixer> mixer;
    std::vector<Engine::Handle<Engine::AudioSource>> sources;
    // Each sound resampled to 48 kHz stereo and scaled, one second of it.
    std::vector<std::vector<float>> resampled;
    std::vector<float> bare;

    Scene() {
        runtime = std::make_unique<Engine::Runtime>(clock);
        mixer = std::make_unique<Engine::AudioMixer>(sink);
        for (int s = 0; s < kSources; ++s) {
            const int channels = s % 2 == 0 ? 2 : 1;
            std::vector<float> samples;
            samples.reserve(kClipFrames * static_cast<std::size_t>(channels));
            const double hertz = 110.0 + 37.0 * s;
            for (std::size_t i = 0; i < kClipFrames; ++i) {
                const auto v = static_cast<float>(
                    0.5 * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / kClipRate));
                for (int c = 0; c < channels; ++c) {
                    samples.push_back(c == 0 ? v : -v);
                }
            }
            auto clip = Engine::AudioClip::Create("tone", channels, kClipRate, samples);
            auto source = Engine::GameObject::Create("Source")->AddComponent<Engine::AudioSource>();
            source->SetClip(clip);
            source->SetLoop(true);
            source->SetVolume(1.0f / 16.0f);
            source->Play();
            sources.push_back(source);

            std::vector<float> out(kOutputFrames * 2);
            for (std::size_t k = 0; k < kOutputFrames; ++k) {
                const double at = static_cast<double>(k) * kClipRate / 48000.0;
                const auto i = static_cast<std::size_t>(at);
                const auto t = static_cast<float>(at - static_cast<double>(i));
                for (int c = 0; c < 2; ++c) {
                    const int from = channels == 2 ? c : 0;
                    const float a = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(from)];
                    const float b =
                        samples[(i + 1) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(from)];
                    out[2 * k + static_cast<std::size_t>(c)] = (a + (b - a) * t) / 16.0f;
                }
            }
            resampled.push_back(std::move(out));
        }
        bare.resize(kOutputFrames * 2);
    }
    ~Scene() {
        mixer.reset();
        sources.clear();
        runtime.reset();
    }

    void Mix() { mixer->Mix(kOutputFrames); }

    // The plain sum of the 64 buffers, one buffer at a time.
    float BareAdd() {
        std::fill(bare.begin(), bare.end(), 0.0f);
        for (const auto& buffer : resampled) {
            const float* from = buffer.data();
            float* to = bare.data();
            for (std::size_t i = 0; i < kOutputFrames * 2; ++i) {
                to[i] += from[i];
            }
        }
        benchmark::DoNotOptimize(bare.data());
        return bare[0];
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_Mix64Sources(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.Mix();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kOutputFrames));
}
BENCHMARK(BM_Mix64Sources)->Unit(benchmark::kMillisecond);

void BM_BareAdd64Buffers(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.BareAdd());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kOutputFrames));
}
BENCHMARK(BM_BareAdd64Buffers)->Unit(benchmark::kMillisecond);

// The thread's processor time in seconds: other work on a loaded machine
// does not count, as it would in wall-clock time.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_MixOverBareAdd(benchmark::State& state) {
    Scene& scene = TheScene();
    double mix = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        scene.Mix();
        const double middle = ThreadSeconds();
        benchmark::DoNotOptimize(scene.BareAdd());
        const double end = ThreadSeconds();
        mix += middle - start;
        bare += end - middle;
    }
    state.counters["mix/bare"] = mix / bare;
}
BENCHMARK(BM_MixOverBareAdd)->Unit(benchmark::kMillisecond);

} // namespace
