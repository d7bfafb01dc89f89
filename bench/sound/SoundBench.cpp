// Effects through the sound manager against plays made straight on engine audio
// sources. 1,000 effect plays cycle over the 23 effects with an effect pool of
// eight: in rounds of eight plays the manager's PlaySe finds a free source,
// stops the sources of the same file, and plays the clip as a one-shot; the
// bare side plays the same clips as one-shots on eight sources of its own.
// Both sides stop their sources after each round, so that every play is a real
// one. BM_PlaySeOverBare runs both in each iteration and reports the ratio of
// their processor times ("manager/bare", goal 1.5 or below) and the heap
// allocations the manager's plays made after the first round, which loads the
// clips ("allocations", goal 0).

#include "bench/support/CountingAllocator.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Sound/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPlays = 1000;
constexpr int kPoolSize = 8;

class NullSink final : public Engine::IAudioSink {
public:
    void Write(std::span<const float>) override {}
};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Scene {
    std::filesystem::path folder;
    std::unique_ptr<Engine::PreferenceStore> store;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    NullSink sink;
    std::unique_ptr<Engine::AudioMixer> mixer;
    Engine::Handle<Sound::SoundManager> manager;
    std::vector<Engine::Handle<Engine::AudioSource>> bare;
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;

    Scene() {
        Engine::Log::SetEnabled(false);
        folder = std::filesystem::temp_directory_path() / ("quarn-bench-sound-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
        store = std::make_unique<Engine::PreferenceStore>((folder / "preferences.db").string());
        Engine::PlayerPrefs::Bind(store.get());
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        mixer = std::make_unique<Engine::AudioMixer>(sink);
        GlobalData::Get();
        Sound::SoundManager::RegisterTemplate();
        manager = Engine::Instantiate(Engine::Templates::Find(Sound::SoundManager::TemplatePath))
                      ->GetComponent<Sound::SoundManager>();
        auto object = Engine::GameObject::Create("Bare");
        for (int i = 0; i < kPoolSize; ++i) bare.push_back(object->AddComponent<Engine::AudioSource>());
        for (int se = 0; se < Sound::kSeCount; ++se) {
            clips.push_back(Engine::AudioClip::LoadResource(Sound::SoundSe::Path(static_cast<Sound::SE>(se))));
        }
        // The first round: the manager loads its clips, both sides make their channels.
        ManagerPlays(Sound::kSeCount);
        BarePlays(Sound::kSeCount);
    }
    ~Scene() {
        runtime.reset();
        mixer.reset();
        Engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
        Engine::Log::SetEnabled(true);
    }

    void ManagerPlays(int plays) {
        Sound::SoundSe& se = *manager->SoundSe();
        for (int i = 0; i < plays; ++i) {
            manager->PlaySe(static_cast<Sound::SE>(i % Sound::kSeCount));
            if (i % kPoolSize == kPoolSize - 1) se.StopAllLoopSe();
        }
        se.StopAllLoopSe();
    }
    void BarePlays(int plays) {
        for (int i = 0; i < plays; ++i) {
            const auto& source = bare[static_cast<std::size_t>(i % kPoolSize)];
            const auto& clip = clips[static_cast<std::size_t>(i % Sound::kSeCount)];
            source->SetLoop(false);
            source->SetClip(clip);
            source->PlayOneShot(clip);
            if (i % kPoolSize == kPoolSize - 1) {
                for (const auto& s : bare) s->Stop();
            }
        }
        for (const auto& s : bare) s->Stop();
    }
};

void BM_PlaySeOverBare(benchmark::State& state) {
    Scene scene;
    double manager = 0.0;
    double bare = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = BenchSupport::Allocations();
        const double t0 = ThreadSeconds();
        scene.ManagerPlays(kPlays);
        const double t1 = ThreadSeconds();
        allocations += BenchSupport::Allocations() - before;
        scene.BarePlays(kPlays);
        const double t2 = ThreadSeconds();
        manager += t1 - t0;
        bare += t2 - t1;
    }
    state.SetItemsProcessed(state.iterations() * kPlays);
    state.counters["manager/bare"] = manager / bare;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PlaySeOverBare)->Unit(benchmark::kMicrosecond);

void BM_PlaySe1000(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.ManagerPlays(kPlays);
    state.SetItemsProcessed(state.iterations() * kPlays);
}
BENCHMARK(BM_PlaySe1000)->Unit(benchmark::kMicrosecond);

void BM_BarePlays1000(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.BarePlays(kPlays);
    state.SetItemsProcessed(state.iterations() * kPlays);
}
BENCHMARK(BM_BarePlays1000)->Unit(benchmark::kMicrosecond);

} // namespace
