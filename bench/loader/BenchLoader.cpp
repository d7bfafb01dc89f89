// Loading every master table of a master data set of about 20 MB of JSON from
// its local encrypted files, as a start with unchanged versions does: with the
// thread pool (the machine's processors), with one worker, and, for scale, the
// plain decrypt-and-parse of the same files into JSON documents on one thread.
// Frames are stepped as fast as the loader allows (no frame pacing).
//
// The data set is the sample master data with every table's rows repeated so
// that the whole comes to about 20 MB, keeping the tables' relative sizes.
//
// Goals: the pooled load at least 4 times faster than the one-worker load, and
// the pooled load of the whole set under 1 second.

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

namespace {

constexpr std::size_t kTargetBytes = 20'000'000;

class Host final : public Engine::Component {};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The run's world: settings, a persistent data folder and preference store of
// its own, a runtime with a manual clock, and the scaled data set on disk.
struct World {
    World() {
        Engine::Log::SetEnabled(false);
        // The loader's process globals are made before the world is, so that
        // they are still there when it goes at exit.
        App::MasterData::SetThreadPool(nullptr);
        folder = std::filesystem::temp_directory_path() / ("quarn-bench-loader-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Engine::DataPaths::SetPersistentDataPath((folder / "persistent").string());
        App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
        store = std::make_unique<Engine::PreferenceStore>(Engine::DataPaths::PreferencesFile());
        Engine::PlayerPrefs::Bind(store.get());
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        GlobalData::Get();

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
            const std::string name = tables[i]->GetTableName();
            App::LocalFileSystem::SaveLocalMasterData(text, name);
            versions->Result->VersionList.push_back({name, 1});
        }
        App::MasterData::SaveMasterDataVersions(*versions);
    }
    ~World() {
        App::MasterData::SetThreadPool(nullptr);
        for (App::IMasterTable* table : tables) table->DeleteData();
        runtime.reset();
        Engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        App::Settings::Uninstall();
        Engine::DataPaths::Reset();
        std::filesystem::remove_all(folder);
    }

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
}

void BM_LoadOnThePool(benchmark::State& state) {
    Engine::ThreadPool pool;
    state.counters["workers"] = std::max(pool.MinThreads(), pool.ProcessorCount() - 2);
    RunLoad(state, pool);
}

void BM_LoadOnOneWorker(benchmark::State& state) {
    Engine::ThreadPool pool(Engine::ThreadPoolOptions{.processorCount = 1});
    state.counters["workers"] = 1;
    RunLoad(state, pool);
}

// The same files decrypted and parsed into JSON documents one after another:
// no typed rows, no frames, no workers.
void BM_DecryptAndParseSerially(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        for (App::IMasterTable* table : world.tables) {
            const std::string text = App::LocalFileSystem::LoadLocalMasterData(table->GetTableName());
            benchmark::DoNotOptimize(nlohmann::json::parse(text));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.jsonBytes));
    state.counters["MB"] = static_cast<double>(world.jsonBytes) / 1e6;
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
BENCHMARK(BM_DecryptAndParseSerially)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
