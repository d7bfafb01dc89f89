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
// worker (BM_LoadPooledBesideOneWorker measures the two in pairs); a peak resident set of at most 150 MB during the
// load and at most 60 MB after it. The memory is measured twice: in a process that does nothing but the load
// (BM_LoadMemoryFreshProcess: the benchmark runs itself again with
// --load-only FOLDER over the data set this process wrote), and inside this
// process, whose own data set and runtime are resident before the load starts
// (BM_LoadMemory: what the load adds).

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
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::size_t kTargetBytes = 20'000'000;

class HostComponent final : public Engine::Component {};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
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

// The loader's surroundings: settings, a persistent data folder, a preference
// store of its own, a runtime with a manual clock, and the server's version
// list naming every table of the load list at version 1.
struct Host {
    Host(const std::filesystem::path& persistent, const std::filesystem::path& preferences) {
        Engine::Log::SetEnabled(false);
        Engine::DataPaths::SetPersistentDataPath(persistent.string());
        App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
        store = std::make_unique<Engine::PreferenceStore>(preferences.string());
        Engine::PlayerPrefs::Bind(store.get());
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        GlobalData::Get();
        // The loader's process globals are made before the host is, so that
        // they are still there when it goes at exit.
        App::MasterData::SetThreadPool(nullptr);

        tables = App::MasterData::GetMasterTableList();
        versions = std::make_shared<Quarn::Api::Response::MasterVersionApiResponse>();
        versions->Result.emplace();
        for (App::IMasterTable* table : tables) versions->Result->VersionList.push_back({table->GetTableName(), 1});
    }
    ~Host() {
        App::MasterData::SetThreadPool(nullptr);
        EmptyTables();
        runtime.reset();
        Engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        App::Settings::Uninstall();
        Engine::DataPaths::Reset();
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    void EmptyTables() {
        for (App::IMasterTable* table : tables) table->DeleteData();
    }

    // One load on the pool, frames ticked back to back until it reports. False
    // when it did not within a bound of frames (a stored copy that would have
    // to be downloaded waits for a server there is none of).
    bool Load(Engine::ThreadPool& pool) {
        App::MasterData::SetThreadPool(&pool);
        bool finished = false;
        auto host = Engine::GameObject::Create("TitleSceneManager")->AddComponent<HostComponent>();
        host->StartCoroutine(
            App::MasterData::CheckMasterDataVersion({}, versions, [&finished](bool done) { finished = done; }));
        for (long frame = 0; !finished && frame < kFrameBound; ++frame) runtime->Tick();
        Engine::Object::Destroy(host->gameObject());
        runtime->Tick();
        return finished;
    }

    static constexpr long kFrameBound = 50'000'000;
    std::unique_ptr<Engine::PreferenceStore> store;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<App::IMasterTable*> tables;
    std::shared_ptr<Quarn::Api::Response::MasterVersionApiResponse> versions;
};

// Where the data set's persistent data folder lies within the run's folder.
std::filesystem::path PersistentFolder(const std::filesystem::path& folder) { return folder / "persistent"; }

// The run's world: a folder of its own with the scaled data set on disk, and
// the host that loads it.
struct World {
    World()
        : folder{MakeFolder()}, host(PersistentFolder(folder.path), folder.path / "preferences" / "preferences.db") {
        std::vector<nlohmann::json> samples;
        std::size_t sampleBytes = 0;
        for (App::IMasterTable* table : host.tables) {
            const std::string text =
                ReadFile(std::string(QUARN_RESOURCES_DIR) + "/master/" + table->GetTableName() + ".json");
            sampleBytes += text.size();
            samples.push_back(nlohmann::json::parse(text));
        }
        const std::size_t repeat = (kTargetBytes + sampleBytes - 1) / sampleBytes;
        for (std::size_t i = 0; i < host.tables.size(); ++i) {
            nlohmann::json rows = nlohmann::json::array();
            for (std::size_t copy = 0; copy < repeat; ++copy) {
                for (const nlohmann::json& row : samples[i]) rows.push_back(row);
            }
            const std::string text = rows.dump();
            jsonBytes += text.size();
            largestBytes = std::max(largestBytes, text.size());
            App::LocalFileSystem::SaveLocalMasterData(text, host.tables[i]->GetTableName());
        }
        App::MasterData::SaveMasterDataVersions(*host.versions);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static std::filesystem::path MakeFolder() {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("quarn-bench-master-load-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made);
        return made;
    }

    // Removed once the host that uses it has gone.
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };

    Folder folder;
    Host host;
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
        world.host.EmptyTables();
        state.ResumeTiming();
        if (!world.host.Load(pool)) state.SkipWithError("the load did not finish");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.jsonBytes));
    state.counters["tables"] = static_cast<double>(world.host.tables.size());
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

// The pooled load beside the load on one worker in pairs: each iteration runs
// one of each back to back, so both see the same machine (on a shared machine
// separate runs move by half their time); the speed-up is the median of the
// pairs' ratios.
void BM_LoadPooledBesideOneWorker(benchmark::State& state) {
    World& world = TheWorld();
    Engine::ThreadPool pooled;
    Engine::ThreadPool single(Engine::ThreadPoolOptions{.processorCount = 1});
    std::vector<double> pooledMs;
    std::vector<double> singleMs;
    std::vector<double> speedUps;
    using Clock = std::chrono::steady_clock;
    const auto timed = [&](Engine::ThreadPool& pool) {
        world.host.EmptyTables();
        const Clock::time_point start = Clock::now();
        if (!world.host.Load(pool)) state.SkipWithError("the load did not finish");
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        pooledMs.push_back(timed(pooled));
        singleMs.push_back(timed(single));
        speedUps.push_back(singleMs.back() / pooledMs.back());
    }
    state.counters["workers"] = PooledWorkers(pooled);
    state.counters["pooled_ms"] = Median(pooledMs);
    state.counters["one_worker_ms"] = Median(singleMs);
    state.counters["speed_up"] = Median(speedUps);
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
        world.host.EmptyTables();
#if defined(__GLIBC__)
        ::malloc_trim(0);
#endif
        before = StatusMegabytes("VmRSS");
        if (!ResetPeak()) {
            state.SkipWithError("the peak resident set cannot be reset here");
            break;
        }
        state.ResumeTiming();
        if (!world.host.Load(pool)) state.SkipWithError("the load did not finish");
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

// The memory of a process that does nothing but the load: the data set this
// process wrote, loaded once into empty tables by a new process (this program
// with --load-only), which reports its resident set before the load, its peak
// during it and what stays resident after it ("before peak after" in MB).
// The process holds its libraries, the runtime and the rows in memory; it has
// no data set of its own and has run no other benchmark.
int LoadOnly(const std::filesystem::path& folder) {
    Engine::ThreadPool pool;
    Host host(PersistentFolder(folder), folder / "load-only-preferences" / "preferences.db");
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
    const double before = StatusMegabytes("VmRSS");
    if (!ResetPeak()) {
        std::fprintf(stderr, "the peak resident set cannot be reset here\n");
        return 2;
    }
    if (!host.Load(pool)) {
        std::fprintf(stderr, "the load did not finish\n");
        return 1;
    }
    while (pool.WaitForProgress(1.0)) {
    }
    std::printf("%.3f %.3f %.3f\n", before, StatusMegabytes("VmHWM"), StatusMegabytes("VmRSS"));
    return 0;
}

struct ProcessMemory {
    double before = 0.0;
    double peak = 0.0;
    double after = 0.0;
};

// Runs LoadOnly in a new process of this program; none when it fails.
std::optional<ProcessMemory> LoadInFreshProcess(const std::filesystem::path& folder) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string option = "--load-only";
    std::string where = folder.string();
    char* argv[] = {program.data(), option.data(), where.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    ProcessMemory memory;
    if (std::sscanf(output.c_str(), "%lf %lf %lf", &memory.before, &memory.peak, &memory.after) != 3) {
        return std::nullopt;
    }
    return memory;
}

// Five loads, each in its own process: the medians of what they report.
void BM_LoadMemoryFreshProcess(benchmark::State& state) {
    World& world = TheWorld();
    std::vector<double> before;
    std::vector<double> peak;
    std::vector<double> after;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const std::optional<ProcessMemory> memory = LoadInFreshProcess(world.folder.path);
            if (!memory) {
                state.SkipWithError("the load-only process failed");
                return;
            }
            before.push_back(memory->before);
            peak.push_back(memory->peak);
            after.push_back(memory->after);
        }
    }
    state.counters["rss_before_MB"] = Median(before);
    state.counters["rss_peak_MB"] = Median(peak);
    state.counters["rss_after_MB"] = Median(after);
    state.counters["rss_load_MB"] = Median(after) - Median(before);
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
BENCHMARK(BM_LoadPooledBesideOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_LoadMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LoadMemoryFreshProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--load-only") return LoadOnly(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
