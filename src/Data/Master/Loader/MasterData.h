#pragma once
// The master data loader: brings every master table into memory at start-up.
//
// The title flow asks the server for the master version list and hands the
// answer to CheckMasterDataVersion, a routine it runs on its scene component.
// For each table the server lists (in the loader's table order), one per frame:
// the main thread looks whether the table's local file is there (a file that
// is not empty); a table whose file is there and whose version equals the one
// kept from the previous run ("OldVersionList") is read, decrypted and parsed
// from that file on a thread-pool worker; every other table is downloaded, one
// request at a time through the connector, and its file rewritten. (Reading
// and decrypting on the workers keeps a large table's file out of the frame
// that comes to it, and lets the workers overlap them.) Progress goes to the
// title's download panel after every change. At the end the local user data is written, the version list kept as the
// new reference, and connectCallback(true) called.
//
// What may go wrong with a table, and what becomes of it:
//   - its local file is missing or empty, or (found by the worker) cannot be
//     read, does not decrypt or holds no readable row list, or the worker fails
//     otherwise:
//     the table is downloaded instead; the count of running workers drops in
//     every case, so the loader never waits for ever;
//   - its download answer holds no readable rows for it: the request is sent
//     again, up to 5 times in a row; the sixth failure in a row opens an error
//     dialog ("通信が不安定です" ...) whose closing quits the application;
//   - failures of the connection itself are the connector's (its dialogs and
//     retries); the loader waits meanwhile;
//   - a table that did not arrive, or whose file could not be written, is left
//     out of the kept version list, so the next start downloads it again rather
//     than trust a local copy that is not current.
// The state of a run (the wait flag, the re-send count, the versions) is made
// fresh for each run. A run that is cut short (its component destroyed, the
// title scene reloaded) keeps the previous version list; the next run first
// waits for the workers of the cut run, which may still be filling tables.
//
// Threads: everything runs on the main thread except the reading, decryption
// and parse of cached tables: one work item per table reads and decrypts its
// file and reads its rows, a
// large table's in row ranges that further work items read at once (joined in
// order by whichever reads the last range); each touches only its own table,
// which the main thread emptied before queueing and does not touch again until
// the end of the run. At the end of a run a last work item gives the freed
// memory of the workers back to the system (glibc: malloc_trim). Nothing may read the tables while a run is under way.
// During the run the pool's maximum thread count is lowered to max(minimum, processors - 2) and restored at the end.

#include "src/Common/UI/WaitingBoard.h"
#include "src/Data/Master/Base/IMasterTable.h"

#include "engine/core/Routine.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class ThreadPool;
} // namespace Engine
namespace Quarn::Api::Response {
class MasterVersionApiResponse;
} // namespace Quarn::Api::Response
namespace Quarn::ApiBase::Response {
class JsonResponseBase;
} // namespace Quarn::ApiBase::Response

namespace App {

class MasterData {
public:
    MasterData() = delete;

    using DownloadProgressCallback = std::function<void(const WaitingBoard::DownloadProgress& progress)>;
    using ConnectCallback = std::function<void(bool finished)>;
    using VersionResponse = Quarn::Api::Response::MasterVersionApiResponse;

    // The local file of the version list kept from the last finished run.
    static constexpr std::string_view OldVersionListName = "OldVersionList";
    // Re-sends of a table download whose answer held no rows, in a row.
    static constexpr int RetryLimit = 5;
    // After a finished download the loader yields only when this much real time
    // has passed since it last did, so small tables may share a frame.
    static constexpr double PaceSeconds = 0.03;
    // A cached table's text longer than this is read in row ranges of about
    // this size, on several workers at once, so that no one work item holds up
    // the load.
    static constexpr std::size_t RangeBytes = 256 * 1024;
    // A stored text is decrypted in ranges of at least this many bytes of it on
    // several workers (at most one range a processor).
    static constexpr std::size_t DecryptPartBytes = 512 * 1024;

    // The load (see above), given the version list answer as it came.
    // connectCallback gets true once it has finished; it is never told false. An
    // answer that is not a version list (logged), or one without its result,
    // counts as an empty list: no table is touched and no list is kept.
    static Engine::Routine
    CheckMasterDataVersion(DownloadProgressCallback OnUpdateDownloadProgress,
                           std::shared_ptr<const Quarn::ApiBase::Response::JsonResponseBase> iVersionResponse,
                           ConnectCallback connectCallback);

    // Ends a run that was cut short (its component destroyed with the scene):
    // waits on the calling thread until its workers have stopped filling
    // tables, so that nothing reads a table they still write. Returns at once
    // when no run's workers are busy.
    static void JoinCutShortRun();

    // Whether master data is missing from memory: the stage table has no stage 1
    // of chapter 1 in stage mode 1.
    static bool IsMastarDataNull();

    // The tables the loader handles, in its order (a new list each call).
    static std::vector<IMasterTable*> GetMasterTableList();

    // The versions of the kept version list, by table name; empty when there is
    // none or it cannot be read (every table then counts as changed). A name
    // listed twice keeps its first version.
    static std::unordered_map<std::string, int> GetMasterDataVersions();
    // Keeps the answer as the version list. False (logged) when it could not be
    // written.
    static bool SaveMasterDataVersions(const VersionResponse& iVersionResponse);

    // An error dialog with the texts whose closing quits the application.
    static void OpenShutDownModal(const std::string& iTitle, const std::string& iMessage);

    // The pool the cached tables are parsed on; null (the default) for
    // Engine::ThreadPool::Default(). The pool must outlive the runs using it.
    static void SetThreadPool(Engine::ThreadPool* pool);

    // Where a run takes its tables from: GetMasterTableList() unless replaced
    // (tests give tables of their own); an empty function restores it.
    using TableListSource = std::function<std::vector<IMasterTable*>()>;
    static void SetTableListSource(TableListSource source);
};

} // namespace App
