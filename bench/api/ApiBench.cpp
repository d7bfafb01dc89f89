// A batch of 1,000 small requests to a loopback server: through the request
// connector (queue, identity headers, nonce, form body, the frame loop's
// driving of the transfers, answer parsing and the success steps), and the same
// requests made with bare libcurl in the same run. Goals: the connector's batch
// at most 1.05 times bare libcurl's on the multi interface, and at most 2 frames
// a request (median). Bare libcurl runs three ways: blocking (curl_easy_perform,
// which sleeps until the answer), and on the multi interface driven by a busy
// loop or by a loop that sleeps in curl_multi_poll until the answer comes. The
// connector runs two ways, each beside the bare loop that waits as it does:
// frames ticked back to back (beside the busy loop), and frames run as a game
// loop that waits on the network runs them (WaitForNetwork between two frames,
// beside the sleeping loop). On a loopback connection the answer comes within
// microseconds, so a thread that sleeps for it pays the wake-up, which a busy
// loop does not: the two pairs keep that apart from what the connector costs.
// Both sides send a POST with the nine identity headers and a two-field form,
// read the same small JSON answer and keep their connection for the next
// request. The engine's web request alone, driven by the same frame loop, is
// measured too, so the connector's own share can be told from the transfer's.
// The goal's ratios are also measured in pairs (BM_ConnectorOverBare...): a
// bare batch and a connector batch back to back in each iteration, so that on
// a loaded machine the load changes both sides of a ratio alike.
// The log is off, as in a production build.

#include "bench/api/BenchPeer.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Request/ApiConnection.h"
#include "src/Api/Request/FormFields.h"
#include "src/Api/Response/JsonResponseBase.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Settings/Settings.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBatch = 1000;
constexpr char kAnswer[] = R"({"Code":0,"Message":"","ServerTime":"2024-01-01 00:00:00","MasterVersionSum":0})";

// Connections stay open for the next request on both sides, as a game client
// talking to its one server keeps them.
ApiBench::BenchPeer& Server() {
    static ApiBench::BenchPeer s_Server(kAnswer);
    return s_Server;
}

void ServeAnswers() { (void)Server(); }

std::string UrlOf(int index) { return Server().Url("/v1/bench?i=" + std::to_string(index)); }

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The identity headers of the bare requests, built once: what the bare side
// leaves out of its per-request work.
curl_slist* BareHeaders() {
    curl_slist* headers = nullptr;
    for (const char* header :
         {"User-id: 1001", "User-uuid: 3f1c2d9e-8a7b-4c5d-9e0f-1a2b3c4d5e6f",
          "User-hash: 0123456789abcdef0123456789abcdef", "Device-type: 2", "App-version: 1.0.0",
          "Master-version-sum: 0", "Assetbundle-version: 0", "Debug-key;", "nonce: fedcba9876543210fedcba9876543210"}) {
        headers = curl_slist_append(headers, header);
    }
    return headers;
}

// A bare request's options: the POST of the form with the headers, its body
// collected into `body`.
void SetBareRequest(CURL* easy, const std::string& url, curl_slist* headers, std::string& body) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "Page=1&Kind=2");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
}

void BM_BareLibcurl(benchmark::State& state) {
    ServeAnswers();
    curl_slist* headers = BareHeaders();
    std::size_t received = 0;
    // One handle for the batch, so its connection is kept for the next request.
    CURL* easy = curl_easy_init();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            std::string body;
            const std::string url = UrlOf(i);
            SetBareRequest(easy, url, headers, body);
            if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("a bare request failed");
            received += body.size();
        }
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    benchmark::DoNotOptimize(received);
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["us_per_request"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// One batch of the same requests on libcurl's multi interface, driven by a
// loop that calls it over and over (`sleeps` false), or that sleeps in
// curl_multi_poll until a socket is ready between two calls (`sleeps` true):
// the bare baselines of the connector's two loops. Returns the body bytes
// received.
std::size_t BareMultiBatch(CURLM* multi, curl_slist* headers, bool sleeps) {
    std::size_t received = 0;
    for (int i = 0; i < kBatch; ++i) {
        std::string body;
        CURL* easy = curl_easy_init();
        const std::string url = UrlOf(i);
        SetBareRequest(easy, url, headers, body);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_multi_add_handle(multi, easy);
        int running = 1;
        for (;;) {
            curl_multi_perform(multi, &running);
            if (!running) break;
            if (sleeps) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        received += body.size();
    }
    return received;
}

void BareLibcurlMulti(benchmark::State& state, bool sleeps) {
    ServeAnswers();
    curl_slist* headers = BareHeaders();
    CURLM* multi = curl_multi_init();
    std::size_t received = 0;
    for (auto _ : state) {
        received += BareMultiBatch(multi, headers, sleeps);
    }
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    benchmark::DoNotOptimize(received);
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["us_per_request"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_BareLibcurlMulti(benchmark::State& state) { BareLibcurlMulti(state, false); }
void BM_BareLibcurlMultiSleeping(benchmark::State& state) { BareLibcurlMulti(state, true); }

class ConnectorSetup {
public:
    ConnectorSetup() {
        Engine::Log::SetEnabled(false);
        m_Folder = std::filesystem::temp_directory_path() / ("quarn-bench-api-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
        m_Store = std::make_unique<Engine::PreferenceStore>((m_Folder / "preferences.db").string());
        Engine::PlayerPrefs::Bind(m_Store.get());
        m_Runtime = std::make_unique<Engine::Runtime>(m_Clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        GlobalData::Get().localUserData.set_user_id("1001");
        GlobalData::Get().localUserData.set_uuid("3f1c2d9e-8a7b-4c5d-9e0f-1a2b3c4d5e6f");
        GlobalData::Get().localUserData.set_uuid_check("0123456789abcdef0123456789abcdef");
        m_Connector = Quarn::Api::APIConnector::Instance();
        m_Runtime->Tick();
    }
    ~ConnectorSetup() {
        m_Runtime.reset();
        Engine::PlayerPrefs::Bind(nullptr);
        m_Store.reset();
        std::filesystem::remove_all(m_Folder);
        Engine::Log::SetEnabled(true);
    }

    Quarn::Api::APIConnector& Connector() { return *m_Connector; }
    void Tick() { m_Runtime->Tick(); }

private:
    std::filesystem::path m_Folder;
    std::unique_ptr<Engine::PreferenceStore> m_Store;
    Engine::ManualClock m_Clock;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    Engine::Handle<Quarn::Api::APIConnector> m_Connector;
};

// One batch through the connector, its frames run back to back (`waits`
// false), or as a game loop that waits on the network runs them (`waits`
// true): between two frames the loop waits until a transfer has something to
// do (at once when none is in flight). A request's frames are counted from
// the frame after the one that handled the answer before it to the frame that
// handles its own, into `framesPerRequest`; `frames` counts every frame.
// False when a request failed.
bool ConnectorBatch(ConnectorSetup& setup, bool waits, std::size_t& frames, std::vector<int>& framesPerRequest) {
    int answered = 0;
    std::size_t lastAnswerFrame = frames;
    framesPerRequest.clear();
    for (int i = 0; i < kBatch; ++i) {
        setup.Connector().WWW(UrlOf(i), Quarn::Api::FormFields{{"Page", "1"}, {"Kind", "2"}},
                              Quarn::ApiBase::Response::JsonResponseBase::Parse,
                              [&](const Quarn::Api::ResponsePointer&) {
                                  ++answered;
                                  framesPerRequest.push_back(static_cast<int>(frames - lastAnswerFrame));
                                  lastAnswerFrame = frames;
                              });
    }
    while (answered < kBatch) {
        if (waits) Engine::WebRequest::WaitForNetwork(1.0);
        ++frames;
        setup.Tick();
        if (setup.Connector().IsPause()) return false;
    }
    return true;
}

void Connector(benchmark::State& state, bool waits) {
    ServeAnswers();
    ConnectorSetup setup;
    std::size_t frames = 0;
    std::vector<int> framesPerRequest;
    framesPerRequest.reserve(kBatch);
    for (auto _ : state) {
        if (!ConnectorBatch(setup, waits, frames, framesPerRequest)) {
            state.SkipWithError("a request through the connector failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["us_per_request"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["frames_per_request"] =
        static_cast<double>(frames) / (static_cast<double>(state.iterations()) * kBatch);
    // Of the last batch.
    std::sort(framesPerRequest.begin(), framesPerRequest.end());
    if (!framesPerRequest.empty()) {
        state.counters["frames_per_request_median"] = framesPerRequest[framesPerRequest.size() / 2];
        state.counters["frames_per_request_max"] = framesPerRequest.back();
    }
}

// CPU time of the calling thread and of the whole process (the server's
// threads and the kernel's work on their behalf included).
struct CpuTimes {
    std::chrono::nanoseconds thread{};
    std::chrono::nanoseconds process{};
    std::chrono::microseconds user{};

    static CpuTimes Now() {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        const auto read = [](clockid_t clock) {
            timespec now{};
            ::clock_gettime(clock, &now);
            return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
        };
        return {read(CLOCK_THREAD_CPUTIME_ID), read(CLOCK_PROCESS_CPUTIME_ID),
                std::chrono::seconds(usage.ru_utime.tv_sec) + std::chrono::microseconds(usage.ru_utime.tv_usec)};
    }
    CpuTimes operator-(const CpuTimes& other) const {
        return {thread - other.thread, process - other.process, user - other.user};
    }
    CpuTimes& operator+=(const CpuTimes& other) {
        thread += other.thread;
        process += other.process;
        user += other.user;
        return *this;
    }
};

// The goal's ratio measured in pairs: each iteration runs a bare batch and a
// connector batch, one right after the other, each loop waiting as its
// partner does (`waits`), so a change of the machine's load between two
// benchmarks shows on both sides of the ratio instead of in it. The time
// reported is the connector's; `ratio` is the connector's time over the bare
// side's, summed over the pairs. Where a side's wall time goes, a request:
// the CPU time of the client's own thread (`client_cpu_us`, in and out of the
// kernel; `client_user_us` of it outside, as the kernel splits it by its
// ticks) and of the server's threads (`server_cpu_us`); what the wall time has
// beyond their sum was spent with neither running, waiting for a wake-up or
// for the machine. The bare side's figures carry the prefix `bare_`.
void ConnectorOverBare(benchmark::State& state, bool waits) {
    ServeAnswers();
    ConnectorSetup setup;
    curl_slist* headers = BareHeaders();
    CURLM* multi = curl_multi_init();
    std::size_t frames = 0;
    std::size_t received = 0;
    std::vector<int> framesPerRequest;
    framesPerRequest.reserve(kBatch);
    std::chrono::steady_clock::duration bare{};
    std::chrono::steady_clock::duration connector{};
    CpuTimes bareCpu;
    CpuTimes connectorCpu;
    for (auto _ : state) {
        const CpuTimes startCpu = CpuTimes::Now();
        const auto start = std::chrono::steady_clock::now();
        received += BareMultiBatch(multi, headers, waits);
        const auto middle = std::chrono::steady_clock::now();
        const CpuTimes middleCpu = CpuTimes::Now();
        const bool answered = ConnectorBatch(setup, waits, frames, framesPerRequest);
        const auto end = std::chrono::steady_clock::now();
        const CpuTimes endCpu = CpuTimes::Now();
        if (!answered) {
            state.SkipWithError("a request through the connector failed");
            break;
        }
        bare += middle - start;
        connector += end - middle;
        bareCpu += middleCpu - startCpu;
        connectorCpu += endCpu - middleCpu;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    benchmark::DoNotOptimize(received);
    const double requests = static_cast<double>(state.iterations()) * kBatch;
    if (requests > 0 && bare.count() > 0) {
        state.counters["bare_us_per_request"] = std::chrono::duration<double, std::micro>(bare).count() / requests;
        state.counters["us_per_request"] = std::chrono::duration<double, std::micro>(connector).count() / requests;
        state.counters["ratio"] =
            std::chrono::duration<double>(connector).count() / std::chrono::duration<double>(bare).count();
        const auto perRequest = [requests](std::chrono::nanoseconds time) {
            return std::chrono::duration<double, std::micro>(time).count() / requests;
        };
        state.counters["bare_client_cpu_us"] = perRequest(bareCpu.thread);
        state.counters["bare_client_user_us"] = perRequest(bareCpu.user);
        state.counters["bare_server_cpu_us"] = perRequest(bareCpu.process - bareCpu.thread);
        state.counters["client_cpu_us"] = perRequest(connectorCpu.thread);
        state.counters["client_user_us"] = perRequest(connectorCpu.user);
        state.counters["server_cpu_us"] = perRequest(connectorCpu.process - connectorCpu.thread);
    }
    std::sort(framesPerRequest.begin(), framesPerRequest.end());
    if (!framesPerRequest.empty()) {
        state.counters["frames_per_request_median"] = framesPerRequest[framesPerRequest.size() / 2];
    }
}

void BM_ConnectorOverBareMulti(benchmark::State& state) { ConnectorOverBare(state, false); }
void BM_ConnectorOverBareMultiSleeping(benchmark::State& state) { ConnectorOverBare(state, true); }

void BM_ConnectorBackToBack(benchmark::State& state) { Connector(state, false); }
void BM_Connector(benchmark::State& state) { Connector(state, true); }

// The engine's web request alone, polled by the frame loop, without the connector.
void BM_WebRequest(benchmark::State& state) {
    ServeAnswers();
    ConnectorSetup setup;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            Engine::WebRequest request = Engine::WebRequest::Post(UrlOf(i), {{"Page", "1"}, {"Kind", "2"}});
            request.Send();
            while (!request.IsDone()) {
                Engine::WebRequest::WaitForNetwork(1.0);
                setup.Tick();
            }
            benchmark::DoNotOptimize(request.Text());
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["us_per_request"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// The connector's own work for one request, without the transfer: the record,
// the identity headers and a new nonce, the web request built with its form
// and headers (not sent), and the answer read. What the connector adds to a
// request's CPU time whatever the network does.
class OwnWork {
public:
    void Run() {
        auto record = std::make_shared<Quarn::Api::ConnectOne>();
        record->SetUrl(m_Url);
        record->SetParameters(Quarn::Api::FormFields{{"Page", "1"}, {"Kind", "2"}});
        record->SetParser(Quarn::ApiBase::Response::JsonResponseBase::Parse);
        const std::string nonce = Quarn::Api::ApiNonce::Create(1.5, ++m_Renewal, LocalUserDataController::CHECK_SALT());
        Engine::WebRequest request = Quarn::Api::ApiPostConnection::Request(
            m_Url, record->Parameters(),
            Quarn::Api::ApiRequestHeaders::Values(m_Global.localUserData, m_Global.takeOver, nonce, false));
        const auto answer = record->Parser()(kAnswer);
        benchmark::DoNotOptimize(answer->Code);
    }

private:
    GlobalData& m_Global = GlobalData::Get();
    std::uint64_t m_Renewal = 0;
    const std::string m_Url = UrlOf(0);
};

void BM_ConnectorOwnWork(benchmark::State& state) {
    ConnectorSetup setup;
    OwnWork work;
    for (auto _ : state) {
        work.Run();
    }
    state.SetItemsProcessed(state.iterations());
}

// The same work as a request meets it: between two of them the network stack
// and libcurl have run, and what the connector's code and data held in the
// core's caches is gone. Before each round 1 MiB of other memory is written
// (more than one core's level-two cache); only the work itself is timed.
void BM_ConnectorOwnWorkCold(benchmark::State& state) {
    ConnectorSetup setup;
    OwnWork work;
    std::vector<unsigned char> other(std::size_t{1} << 20, 1);
    for (auto _ : state) {
        for (std::size_t i = 0; i < other.size(); i += 64) other[i] += 1;
        benchmark::ClobberMemory();
        const auto start = std::chrono::steady_clock::now();
        work.Run();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_ConnectorOwnWork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectorOwnWorkCold)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_BareLibcurlMulti)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ConnectorBackToBack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareLibcurlMultiSleeping)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WebRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareLibcurl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Connector)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ConnectorOverBareMulti)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);
BENCHMARK(BM_ConnectorOverBareMultiSleeping)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);
