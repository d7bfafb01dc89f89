#include "src/Data/Master/Loader/MasterData.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Connector/AnswerLimit.h"
#include "src/Api/Response/Account/MasterApiResponse.h"
#include "src/Api/Response/Account/MasterVersionApiResponse.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/ZR/Encrypt.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Files.h"
#include "engine/threading/Countdown.h"
#include "engine/threading/ResultQueue.h"
#include "engine/threading/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <unordered_set>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace App {

namespace {

using Quarn::Api::APIConnector;
using Quarn::Api::ConnectOne;
using Quarn::Api::ResponsePointer;
using Quarn::Api::Response::MasterApiResponse;
using Quarn::Api::Response::MasterVersionApiResponse;

constexpr std::string_view kUnstableMessage = "通信が不安定です\n時間をおいてお試し下さい。";

Engine::ThreadPool*& PoolSlot() {
    static Engine::ProcessGlobal<Engine::ThreadPool*> s_Pool{"the master data pool"};
    return s_Pool.Get();
}

MasterData::TableListSource& TableSource() {
    static Engine::ProcessGlobal<MasterData::TableListSource> s_Source{"the master table list source"};
    return s_Source.Get();
}

Engine::ThreadPool& Pool() {
    Engine::ThreadPool* pool = PoolSlot();
    return pool != nullptr ? *pool : Engine::ThreadPool::Default();
}

// A cached table whose worker could not fill it.
struct FailedParse {
    IMasterTable* table = nullptr;
    std::string reason;
};

// The state of one run. Shared by the routine, the request callbacks and the
// work items, so that whichever ends last lets it go.
struct LoadRun {
    // The cipher of the local files, for the workers that decrypt them.
    std::string key;
    std::string iv;
    // Where the workers queue the row ranges of large tables.
    Engine::ThreadPool* pool = nullptr;
    bool isWait = false;
    int retryCount = 0;
    // Cached tables whose parse has not finished.
    Engine::Countdown localLoadCount;
    Engine::ResultQueue<FailedParse> failedParses;
    std::unordered_map<std::string, int> mOldVersions;
    std::unordered_map<std::string, int> mNewVersions;
    // Tables whose rows in memory and local file are those of the server's
    // version: the ones the kept version list may name.
    std::unordered_set<std::string> current;
};

// The last run: a new one waits for the workers of a run that was cut short.
std::weak_ptr<LoadRun>& PreviousRun() {
    static Engine::ProcessGlobal<std::weak_ptr<LoadRun>> s_Run{"the last master data run"};
    return s_Run.Get();
}

// The pool's maximum lowered for the run and restored when the run ends, also
// when it is cut short (the routine's frame is destroyed with this guard).
class PoolLimit {
public:
    explicit PoolLimit(Engine::ThreadPool& pool) : m_Pool(pool), m_Saved(pool.MaxThreads()) {
        m_Pool.SetMaxThreads(std::max(m_Pool.MinThreads(), m_Pool.ProcessorCount() - 2));
    }
    ~PoolLimit() { Restore(); }
    PoolLimit(const PoolLimit&) = delete;
    PoolLimit& operator=(const PoolLimit&) = delete;

    void Restore() {
        if (m_Restored) return;
        m_Restored = true;
        m_Pool.SetMaxThreads(m_Saved);
    }

private:
    Engine::ThreadPool& m_Pool;
    int m_Saved;
    bool m_Restored = false;
};

// The decrypted text of a local file; "" when there is no usable copy
// (missing, unreadable, not decryptable, or the file store could not be reached).
std::string ReadLocal(std::string_view name) {
    try {
        return LocalFileSystem::LoadLocalMasterData(name);
    } catch (const std::exception& error) {
        Engine::Log::Warning("Master data " + std::string(name) + ": the local copy cannot be read (" + error.what() +
                             "); it counts as missing");
        return {};
    }
}

// The path of a table's local file when it holds something: a regular file
// that is not empty. None when there is no local copy (or the file store
// cannot be reached): the table is then downloaded. Only looked at, not read:
// the worker that parses the table reads and decrypts it.
std::optional<std::string> StoredCopy(std::string_view name) {
    try {
        std::string path = LocalFileSystem::GetLocalMasterDataFileFullPath(name);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error || size == 0) return std::nullopt;
        return path;
    } catch (const std::exception& error) {
        Engine::Log::Warning("Master data " + std::string(name) + ": the local copy cannot be read (" + error.what() +
                             "); it counts as missing");
        return std::nullopt;
    }
}

// The cipher settings of the local files; empty (every local copy then fails to
// decrypt and is downloaded) when the build has none.
void ReadCipher(LoadRun& run) {
    try {
        const Settings& settings = Settings::Current();
        run.key = settings.GetString(LocalFileSystem::KeySettingName);
        run.iv = settings.GetString(LocalFileSystem::IvSettingName);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Master data: the local copies cannot be decrypted: ") + error.what());
        run.key.clear();
        run.iv.clear();
    }
}

// Gives the allocator's free memory back to the system.
void ReleaseFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// One cached table being filled from its text, range by range.
struct TableLoad {
    IMasterTable* table = nullptr;
    std::unique_ptr<IMasterTable::RangeLoad> load;
    // Ranges not yet read; whoever reads the last one finishes the table.
    std::atomic<std::size_t> left{0};
    // The first failure of a range; the table is then not finished.
    std::mutex failureLock;
    std::string failure;
};

std::string Reason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "an unknown failure";
    }
}

// Reads one range of the table; the one that reads the last range joins the
// ranges into the table, or hands the table back to the main thread when that
// fails. Runs under the caller's count of the run's work.
void ReadTableRange(const std::shared_ptr<LoadRun>& run, const std::shared_ptr<TableLoad>& load, std::size_t index) {
    try {
        load->load->ReadRange(index);
    } catch (...) {
        const std::lock_guard lock(load->failureLock);
        if (load->failure.empty()) load->failure = Reason(std::current_exception());
    }
    if (load->left.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    std::string reason;
    {
        const std::lock_guard lock(load->failureLock);
        reason = load->failure;
    }
    if (reason.empty()) {
        try {
            if (load->load->Finish()) return;
            reason = "its text is not a readable row list";
        } catch (...) {
            reason = Reason(std::current_exception());
        }
    }
    load->load.reset();
    run->failedParses.Push(FailedParse{load->table, std::move(reason)});
}

// The worker's body: reads and decrypts the table's local file and fills the
// table from it; the rows of a large table are read in ranges on further work
// items (see MasterData::RangeBytes). A table it could not fill is handed back
// to the main thread; the count drops whatever happens.
// Runs the parts on the calling thread and on helpers queued on the pool. Each
// part is taken by whoever comes to it first, so the caller never waits for a
// part nobody has started (a busy pool only leaves it all of them), only for
// parts that other threads are running; a helper that comes after the last
// part was taken does nothing. The first exception of a part is rethrown once
// every part has run.
void RunParts(Engine::ThreadPool& pool, std::size_t count, const std::function<void(std::size_t)>& part) {
    struct Shared {
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> done{0};
        std::size_t count = 0;
        const std::function<void(std::size_t)>* part = nullptr;
        std::mutex failureLock;
        std::exception_ptr failure;

        void Work() {
            for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
                try {
                    (*part)(i);
                } catch (...) {
                    const std::lock_guard lock(failureLock);
                    if (!failure) failure = std::current_exception();
                }
                done.fetch_add(1, std::memory_order_acq_rel);
                done.notify_all();
            }
        }
    };
    const auto shared = std::make_shared<Shared>();
    shared->count = count;
    shared->part = &part;
    for (std::size_t i = 1; i < count; ++i) {
        if (!pool.QueueUserWorkItem([shared] { shared->Work(); })) break;
    }
    shared->Work();
    for (std::size_t done; (done = shared->done.load(std::memory_order_acquire)) < count;) {
        shared->done.wait(done, std::memory_order_acquire);
    }
    if (shared->failure) std::rethrow_exception(shared->failure);
}

// How many ranges a stored text of this size is decrypted in.
std::size_t DecryptParts(const Engine::ThreadPool& pool, std::size_t bytes) {
    const std::size_t parts = bytes / MasterData::DecryptPartBytes;
    return std::clamp<std::size_t>(parts, 1, static_cast<std::size_t>(std::max(1, pool.ProcessorCount())));
}

void ThreadStarter(const std::shared_ptr<LoadRun>& run, IMasterTable* table, const std::string& path) {
    Engine::Countdown::Guard done(run->localLoadCount);
    std::string reason;
    try {
        std::optional<std::string> text;
        std::optional<std::string> stored = Engine::Files::ReadAllText(path);
        if (!stored || stored->empty()) {
            reason = "the file is gone or empty";
        } else {
            try {
                // Decrypted in the file's own buffer; a large one in ranges on
                // further workers.
                const std::size_t parts = DecryptParts(*run->pool, stored->size());
                text = ZR::Encrypt::decryptDataInPlace(
                    std::move(*stored), run->key, run->iv, parts,
                    [pool = run->pool](std::size_t count, const std::function<void(std::size_t)>& part) {
                        RunParts(*pool, count, part);
                    });
            } catch (const Engine::FormatException&) {
                reason = "it is not a cipher text";
            }
            stored.reset();
        }
        if (reason.empty() && !text) reason = "it does not decrypt";
        if (reason.empty()) {
            const auto load = std::make_shared<TableLoad>();
            load->table = table;
            load->load = table->LoadLocalDataInRanges(std::move(*text), MasterData::RangeBytes);
            const std::size_t ranges = load->load->RangeCount();
            load->left.store(ranges, std::memory_order_relaxed);
            std::vector<std::size_t> unqueued;
            for (std::size_t i = 1; i < ranges; ++i) {
                run->localLoadCount.Increment();
                const bool queued = run->pool->QueueUserWorkItem([run, load, i] {
                    Engine::Countdown::Guard rangeDone(run->localLoadCount);
                    ReadTableRange(run, load, i);
                });
                if (!queued) {
                    run->localLoadCount.Decrement();
                    unqueued.push_back(i);
                }
            }
            ReadTableRange(run, load, 0);
            for (std::size_t i : unqueued) ReadTableRange(run, load, i);
            return;
        }
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
        reason = "an unknown failure";
    }
    run->failedParses.Push(FailedParse{table, std::move(reason)});
}

void SendTableRequest(const std::shared_ptr<LoadRun>& run, IMasterTable* table, bool resend);

// Imports one downloaded table or sends its request again; true when the table
// was imported.
bool RetryLoadMasterData(const std::shared_ptr<LoadRun>& run, IMasterTable* iMasterData,
                         const std::shared_ptr<MasterApiResponse>& iMasterApiResponse) {
    const std::string name = iMasterData->GetTableName();
    if (iMasterApiResponse && iMasterData->Import(iMasterApiResponse->Result)) {
        bool saved = false;
        try {
            saved = iMasterData->SaveLocalData();
        } catch (const std::exception& error) {
            Engine::Log::Error("Master data " + name + ": the local copy cannot be written (" + error.what() + ")");
        }
        if (saved) {
            run->current.insert(name);
        } else {
            Engine::Log::Warning("Master data " + name +
                                 " is not kept on the device; the next start downloads it again");
        }
        run->retryCount = 0;
        return true;
    }
    if (run->retryCount < MasterData::RetryLimit) {
        ++run->retryCount;
        SendTableRequest(run, iMasterData, true);
        return false;
    }
    MasterData::OpenShutDownModal(std::string(), std::string(kUnstableMessage));
    return false;
}

void OnTableAnswer(const std::shared_ptr<LoadRun>& run, IMasterTable* table, const ResponsePointer& response) {
    if (!response) {
        // Nothing came: the table stays empty and is not counted as current.
        Engine::Log::Info("中身が入ってないよ");
        run->isWait = false;
        return;
    }
    run->isWait = !RetryLoadMasterData(run, table, std::dynamic_pointer_cast<MasterApiResponse>(response));
}

void SendTableRequest(const std::shared_ptr<LoadRun>& run, IMasterTable* table, bool resend) {
    const auto data = UrlDefine::GetData(UrlDefine::Kind::GetMasterData);
    auto record = std::make_shared<ConnectOne>();
    record->SetConnectType(Quarn::Api::ConnectType::Get);
    record->SetUrl(data->GetUrl() + "?Name=" + Engine::WebRequest::EscapeUrl(table->GetTableName()));
    record->SetParameters(std::nullopt);
    // A re-send is queued from the callback of the request it replaces, which is
    // still at the head of the queue: it must not be taken for a duplicate.
    record->SetIsMultiRegist(resend);
    record->SetCheckMasterVersion(true);
    record->SetParser(MasterApiResponse::Parse);
    // A table's answer may be far larger than any other answer.
    record->SetMaxAnswerBytes(Quarn::Api::AnswerLimit::MasterTableAnswers());
    record->SetSucceeded([run, table](const ResponsePointer& response) { OnTableAnswer(run, table, response); });
    APIConnector::Instance()->WWW(std::move(record));
}

float Share(int part, int whole) { return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 1.0f; }

// The answer with only the entries the next start may trust: the first entry of
// each name, and of the loader's tables only those that are current.
MasterVersionApiResponse KeptVersions(const MasterVersionApiResponse& answer, const LoadRun& run,
                                      const std::unordered_set<std::string>& handled) {
    MasterVersionApiResponse kept = answer;
    if (!kept.Result) return kept;
    std::unordered_set<std::string> seen;
    auto& list = kept.Result->VersionList;
    std::erase_if(list, [&](const Quarn::Api::Response::MasterVersionApiResponseVersion& entry) {
        if (!seen.insert(entry.Name).second) return true;
        return handled.contains(entry.Name) && !run.current.contains(entry.Name);
    });
    return kept;
}

// Writes the version list's text as the local reference.
bool SaveVersionText(const std::string& json) {
    try {
        if (LocalFileSystem::SaveLocalMasterData(json, MasterData::OldVersionListName)) return true;
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("The master version list cannot be written: ") + error.what());
        return false;
    }
    Engine::Log::Error("The master version list cannot be written");
    return false;
}

// True when the local reference already holds exactly this text (a start whose
// versions all match keeps the list it read), so writing it again, and syncing
// it to the disk, would change nothing. A copy that cannot be read does not.
bool KeptAlready(const std::string& json) {
    try {
        return LocalFileSystem::LoadLocalMasterData(MasterData::OldVersionListName) == json;
    } catch (const std::exception&) {
        return false;
    }
}

Engine::Routine WaitThreadLoader(std::shared_ptr<LoadRun> run, MasterData::DownloadProgressCallback report,
                                 std::unordered_set<std::string>* handled) {
    WaitingBoard::DownloadProgress progress;
    progress.GaugeValue = 0.0f;
    progress.GaugeMax = 1.0f;
    progress.DetailsText = GameStrings::GetString(GameStrings::Key::DownloadChecks);
    const auto Report = [&] {
        if (report) report(progress);
    };

    std::vector<IMasterTable*> tables = TableSource() ? TableSource()() : MasterData::GetMasterTableList();
    std::erase_if(tables, [&](IMasterTable* table) { return !run->mNewVersions.contains(table->GetTableName()); });
    const int N = static_cast<int>(tables.size());
    std::deque<IMasterTable*> downloads;
    progress.LoadCount = 0;
    progress.LoadMax = N;
    Report();
    double paceMark = Engine::Time::RealtimeSinceStartup();

    Engine::ThreadPool& pool = Pool();
    for (int i = 0; i < N; ++i) {
        IMasterTable* table = tables[static_cast<std::size_t>(i)];
        const std::string name = table->GetTableName();
        handled->insert(name);
        // One table a frame: the main thread only looks whether the local copy
        // is there; reading, decrypting and parsing it are the worker's, so no
        // frame waits on a large file.
        std::optional<std::string> stored = StoredCopy(name);
        const auto old = run->mOldVersions.find(name);
        table->DeleteData();
        if (stored && old != run->mOldVersions.end() && old->second == run->mNewVersions.at(name)) {
            run->current.insert(name);
            run->localLoadCount.Increment();
            const bool queued =
                pool.QueueUserWorkItem([run, table, path = std::move(*stored)] { ThreadStarter(run, table, path); });
            if (!queued) {
                run->localLoadCount.Decrement();
                run->current.erase(name);
                downloads.push_back(table);
            }
        } else {
            downloads.push_back(table);
        }
        progress.GaugeValue = Share(i, N);
        progress.LoadCount = i;
        Report();
        co_await Engine::NextFrame{};
    }

    int finished = 0;
    for (;;) {
        while (!downloads.empty()) {
            IMasterTable* table = downloads.front();
            downloads.pop_front();
            run->isWait = true;
            SendTableRequest(run, table, false);
            // Predicates of an awaited wait capture plain pointers: the routine's
            // own references keep what they point to alive.
            co_await Engine::WaitWhile([state = run.get()] { return state->isWait; });
            ++finished;
            progress.GaugeValue = Share(finished, N);
            progress.LoadCount = finished;
            Report();
            const double now = Engine::Time::RealtimeSinceStartup();
            if (now - paceMark > MasterData::PaceSeconds) {
                co_await Engine::NextFrame{};
                paceMark = Engine::Time::RealtimeSinceStartup();
            }
        }
        // Read the count before taking the failures: a worker hands its failure
        // over before its count drops, so at 0 every failure is in the queue.
        const bool workersDone = run->localLoadCount.IsDone();
        for (FailedParse& failed : run->failedParses.Drain()) {
            const std::string name = failed.table->GetTableName();
            Engine::Log::Warning("Master data " + name + ": the local copy cannot be loaded (" + failed.reason +
                                 "); downloading it again");
            run->current.erase(name);
            failed.table->DeleteData();
            downloads.push_back(failed.table);
        }
        if (!downloads.empty()) continue;
        if (workersDone) break;
        progress.GaugeValue = Share(N - run->localLoadCount.Count(), N);
        progress.LoadCount = finished;
        Report();
        co_await Engine::NextFrame{};
    }
}

std::shared_ptr<Quarn::Common::Modal::IModalSystem> ModalSystem() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<Quarn::Common::Modal::IModalSystem>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace

Engine::Routine
MasterData::CheckMasterDataVersion(DownloadProgressCallback OnUpdateDownloadProgress,
                                   std::shared_ptr<const Quarn::ApiBase::Response::JsonResponseBase> iVersionResponse,
                                   ConnectCallback connectCallback) {
    // Workers of a run that was cut short may still be filling tables.
    std::shared_ptr<LoadRun> previous = PreviousRun().lock();
    if (previous) {
        co_await Engine::WaitUntil([state = previous.get()] { return state->localLoadCount.IsDone(); });
        previous.reset();
    }
    const auto run = std::make_shared<LoadRun>();
    PreviousRun() = run;
    ReadCipher(*run);
    run->pool = &Pool();

    const auto versions = std::dynamic_pointer_cast<const VersionResponse>(iVersionResponse);
    if (iVersionResponse && !versions) {
        Engine::Log::Error("Master data: the answer handed over is not a master version list; no table is loaded");
    }
    run->mOldVersions = GetMasterDataVersions();
    if (versions && versions->Result) {
        for (const auto& entry : versions->Result->VersionList) {
            if (!run->mNewVersions.emplace(entry.Name, entry.Version).second) {
                Engine::Log::Warning("Master data " + entry.Name + " is listed twice; its first version counts");
            }
        }
    }

    PoolLimit limit(Pool());
    std::unordered_set<std::string> handled;
    co_await WaitThreadLoader(run, OnUpdateDownloadProgress, &handled);
    // The texts and parsers of the workers are gone by now; their memory goes
    // back to the system rather than stay in the allocator's arenas. A worker
    // does it, since it takes a while and the frame need not wait for it.
    if (!Pool().QueueUserWorkItem(ReleaseFreeMemory)) ReleaseFreeMemory();

    GlobalData::Get().localUserData.GameDataLoad();
    if (!run->isWait && versions && versions->Result) {
        const std::string json = KeptVersions(*versions, *run, handled).ToJson();
        if (!KeptAlready(json)) SaveVersionText(json);
    }
    if (connectCallback) connectCallback(true);
    limit.Restore();
}

void MasterData::JoinCutShortRun() {
    const std::shared_ptr<LoadRun> previous = PreviousRun().lock();
    if (!previous) return;
    // The run's own pool: the one set now may be another, whose items would not
    // wake this wait. A pool with busy items of the run is still alive (a pool
    // runs every item before it goes).
    while (!previous->localLoadCount.IsDone()) {
        previous->pool->WaitForProgress(0.05);
    }
}

bool MasterData::IsMastarDataNull() { return Quarn::Domain::MasterModel::Stages::Get(1, 1, 1) == nullptr; }

std::vector<IMasterTable*> MasterData::GetMasterTableList() { return MasterTableRegistry::GetMasterTableList(); }

std::unordered_map<std::string, int> MasterData::GetMasterDataVersions() {
    std::unordered_map<std::string, int> versions;
    const std::string text = ReadLocal(OldVersionListName);
    if (text.empty()) return versions;
    const std::optional<VersionResponse> kept = VersionResponse::FromJson(text);
    if (!kept || !kept->Result) return versions;
    for (const auto& entry : kept->Result->VersionList) {
        versions.emplace(entry.Name, entry.Version);
    }
    return versions;
}

bool MasterData::SaveMasterDataVersions(const VersionResponse& iVersionResponse) {
    return SaveVersionText(iVersionResponse.ToJson());
}

void MasterData::OpenShutDownModal(const std::string& iTitle, const std::string& iMessage) {
    const auto modalSystem = ModalSystem();
    if (!modalSystem) {
        Engine::Log::Error("MasterData: no modal system to show \"" + iMessage + "\" with");
        return;
    }
    modalSystem->Open(std::make_shared<Quarn::Common::Modal::ModalErrorMessage::Parameters>(iTitle, iMessage), true);
    const auto dialog = modalSystem->GetModal<Quarn::Common::Modal::ModalErrorMessage>();
    if (!dialog) return;
    dialog->OnClosed()
        .Subscribe([](const Rx::Unit&) {
            if (Quarn::Api::IAPIConnectorNeighbours* neighbours = APIConnector::Neighbours()) {
                neighbours->Quit();
            } else {
                Engine::Log::Error("MasterData: the application should quit, but nothing is installed to end it");
            }
        })
        .AddTo(*dialog);
}

void MasterData::SetThreadPool(Engine::ThreadPool* pool) { PoolSlot() = pool; }

void MasterData::SetTableListSource(TableListSource source) { TableSource() = std::move(source); }

} // namespace App
