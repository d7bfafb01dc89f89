// The master data load of a 20 MB data set from its local encrypted files, as a
// start with unchanged versions does, with the thread pool (the machine's
// processors) beside the same load on one worker, in one run; and the memory
// the load takes: its peak resident set and what stays resident after it.
// Frames are stepped as fast as the loader allows (no frame pacing).
//
// The data set is the sample master data with every table's rows repeated so
// that the whole comes to about 20 MB, keeping the tables' relative sizes.
//
// Goals: the pooled load at most 40 ms and at least 4 times faster than one
// worker; a peak resident set of at most 150 MB during the load and at most
// 60 MB after it (the load's own: see BM_LoadMemory).

#include "src/Api/Response/Account/MasterVersionApiResponse.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/Settings/Settings.h"
#include "src/Data/Master/Loader/MasterData.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/threading/ThreadPool.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::size_t kTargetBytes = 20'000'000;

class Host final : public Engine::Component {};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"); 0 where there is none.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0.0;
}

// Starts a new peak of the resident set (Linux: "5" to clear_refs).
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The run's world: settings, a persistent data folder and preference store of
// its own, a runtime with a manual clock, and the scaled data set on disk.
struct World {
    World() {
        Engine::Log::SetEnabled(false);
        folder = std::filesystem::temp_directory_path() / ("quarn-bench-master-load-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Engine::DataPaths::SetPersistentDataPath((folder / "persistent").string());
        App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
        store = std::make_unique<Engine::PreferenceStore>(Engine::DataPaths::PreferencesFile());
        Engine::PlayerPrefs::Bind(store.get());
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        GlobalData::Get();
        // The loader's process globals are made before the world is, so that
        // they are still there when it goes at exit.
        App::MasterData::SetThreadPool(nullptr);

        tables = App::MasterData::GetMasterTableList();
        std::vector<nlohmann::json> samples;
        std::size_t sampleBytes = 0;
        for (App::IMasterTable* table : tables) {
            const std::string text =
                ReadFile(std::string(QUARN_RESOURCES_DIR) + "/master/" + table->GetTableName() + ".json");
            sampleBytes += text.size();
            samples.push_back(nlohmann::json::parse(text));
        }
        const std::size_t repeat = (kTargetBytes + sampleBytes - 1) / sampleBytes;
        versions = std::make_shared<Quarn::Api::Response::MasterVersionApiResponse>();
        versions->Result.emplace();
        for (std::size_t i = 0; i < tables.size(); ++i) {
            nlohmann::json rows = nlohmann::json::array();
            for (std::size_t copy = 0; copy < repeat; ++copy) {
                for (const nlohmann::json& row : samples[i]) rows.push_back(row);
            }
            const std::string text = rows.dump();
            jsonBytes += text.size();
            largestBytes = std::max(largestBytes, text.size());
            const std::string name = tables[i]->GetTableName();
            App::LocalFileSystem::SaveLocalMasterData(text, name);
            versions->Result->VersionList.push_back({name, 1});
        }
        App::MasterData::SaveMasterDataVersions(*versions);
    }
    ~World() {
        App::MasterData::SetThreadPool(nullptr);
        EmptyTables();
        runtime.reset();
        Engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        App::Settings::Uninstall();
        Engine::DataPaths::Reset();
        std::filesystem::remove_all(folder);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void EmptyTables() {
        for (App::IMasterTable* table : tables) table->DeleteData();
    }

    // One load on the pool, frames ticked back to back until it reports.
    bool Load(Engine::ThreadPool& pool) {
        App::MasterData::SetThreadPool(&pool);
        bool finished = false;
        auto host = Engine::GameObject::Create("TitleSceneManager")->AddComponent<Host>();
        host->StartCoroutine(
            App::MasterData::CheckMasterDataVersion({}, versions, [&finished](bool done) { finished = done; }));
        while (!finished) runtime->Tick();
        Engine::Object::Destroy(host->gameObject());
        runtime->Tick();
        return finished;
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::PreferenceStore> store;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<App::IMasterTable*> tables;
    std::shared_ptr<Quarn::Api::Response::MasterVersionApiResponse> versions;
    std::size_t jsonBytes = 0;
    std::size_t largestBytes = 0;
};

World& TheWorld() {
    static World s_World;
    return s_World;
}

void RunLoad(benchmark::State& state, Engine::ThreadPool& pool) {
    World& world = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        world.EmptyTables();
        state.ResumeTiming();
        if (!world.Load(pool)) state.SkipWithError("the load did not finish");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.jsonBytes));
    state.counters["tables"] = static_cast<double>(world.tables.size());
    state.counters["MB"] = static_cast<double>(world.jsonBytes) / 1e6;
    state.counters["largest_MB"] = static_cast<double>(world.largestBytes) / 1e6;
}

int PooledWorkers(const Engine::ThreadPool& pool) { return std::max(pool.MinThreads(), pool.ProcessorCount() - 2); }

void BM_LoadOnThePool(benchmark::State& state) {
    Engine::ThreadPool pool;
    state.counters["workers"] = PooledWorkers(pool);
    RunLoad(state, pool);
}

void BM_LoadOnOneWorker(benchmark::State& state) {
    Engine::ThreadPool pool(Engine::ThreadPoolOptions{.processorCount = 1});
    state.counters["workers"] = 1;
    RunLoad(state, pool);
}

// The resident set of one pooled load into empty tables: its peak, and what is
// resident once it has finished (the rows themselves included), beside the
// resident set before it. The process itself (its libraries, the runtime, the
// benchmark's own data set) is resident before the load starts, so the load's
// own share is what it adds: rss_load_MB after it and rss_peak_load_MB at its
// peak, over rss_before_MB.
void BM_LoadMemory(benchmark::State& state) {
    World& world = TheWorld();
    Engine::ThreadPool pool;
    double before = 0.0;
    double peak = 0.0;
    double after = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        world.EmptyTables();
#if defined(__GLIBC__)
        ::malloc_trim(0);
#endif
        before = StatusMegabytes("VmRSS");
        if (!ResetPeak()) {
            state.SkipWithError("the peak resident set cannot be reset here");
            break;
        }
        state.ResumeTiming();
        if (!world.Load(pool)) state.SkipWithError("the load did not finish");
        // Until the load's last work item, which gives the freed memory back,
        // has run.
        while (pool.WaitForProgress(1.0)) {
        }
        state.PauseTiming();
        peak = StatusMegabytes("VmHWM");
        after = StatusMegabytes("VmRSS");
        state.ResumeTiming();
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_peak_MB"] = peak;
    state.counters["rss_after_MB"] = after;
    state.counters["rss_load_MB"] = after - before;
    state.counters["rss_peak_load_MB"] = peak - before;
}

} // namespace

// The machine may be shared: each figure is taken over several repetitions, and
// the fastest beside the median shows what the load costs without the noise.
double Fastest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_LoadOnThePool)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadOnOneWorker)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
