/*
 * Fetches the manifest and the asset bundles over HTTP, keeps the bundles as local files and opens
 * them for the rest of the game. A download needs a loaded manifest and an expected CRC, which the
 * callback and awaitable requests look up in the local checksum list; the received bytes are
 * checked against it and stored as received, and descrambling happens when a bundle is read back
 * into memory. Opened bundles sit in a process-wide cache, apart from the component that runs the
 * downloads. Results travel through a per-download status, shared error flags and callbacks queued
 * by bundle name. The checksum list is cached after its first use, so a newly written list shows
 * in lookups once it is reloaded or the bundles are cleared.
 */
#include "src/Data/AssetBundle/AssetManager.h"

#include "src/App/Diagnostics/FormattedLog.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Data/AssetBundle/AssetBundleList.h"
#include "src/Data/AssetBundle/AssetBundleLoad.h"
#include "src/Data/AssetBundle/BundleDescrambler.h"
#include "src/Data/AssetBundle/BundleNames.h"
#include "src/Data/AssetBundle/IAssetBundleNeighbours.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/crypto/Crc32.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOException.h"

#include <algorithm>
#include <utility>

namespace {

// Read it through instance(), which also hides a component whose destruction has begun. Awake sets
// it, and OnDestroy empties it only if it still points at the dying component.
Engine::Handle<AssetManager> s_instance;
// Held outside the component, so the title scene can still be reached from a dialog callback that
// has no manager to ask. May be null; users check it.
std::shared_ptr<IAssetBundleNeighbours> s_neighbours;

// The opened bundles by name, and the order they were opened in.
struct TemporaryCache {
    // Holds the same names as the order list at all times. ClearAllTemporaryAssetBundles looks
    // each ordered name up with at(), which throws if one is missing here.
    std::unordered_map<std::string, AssetManager::AssetBundleTemporary> bundles;
    std::vector<std::string> order;
};

TemporaryCache& Temporary() {
    static Engine::ProcessGlobal<TemporaryCache> cache{"the opened bundles"};
    return cache.Get();
}

constexpr std::string_view kConnectionErrorTitle = "接続が不安定です";
constexpr std::string_view kConnectionErrorMessage =
    "再度読み込み直します。\nこのエラーが続く場合、通信環境を確かめてアプリを再起動してお試しください。";

// The game's running time in the default text of a float, as the cache-busting
// query value of the manifest and the list.
std::string RunningTimeText() { return Engine::Format("{0}", static_cast<float>(Engine::Time::GetTime())); }

// The asset inside a bundle carries the last part of the bundle's name: "ui/icons/shop" gives
// "shop", and a name without a slash is returned whole.
std::string LastPart(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

void ReleaseUnusedAssets() {
    // Loaded assets are reference counted, so this only lets the engine drop what
    // nothing holds; there is no collector to run besides.
    if (Engine::Runtime::TryCurrent()) (void)Engine::Resources::UnloadUnusedAssets();
}

} // namespace

// -- nested types

void AssetManager::AssetBundleTemporary::unload() {
    // The bundle pointer is shared with callers, so someone else may have unloaded it already;
    // IsLoaded keeps it from being unloaded a second time.
    if (m_AssetBundle && m_AssetBundle->IsLoaded()) m_AssetBundle->Unload(m_IsUnloadAllLoadedObjects);
}

void AssetManager::AssetBundleOnFinishedProcessor::AddFinishLoadBundle(
    AssetManagerEvents::OnFinishLoadBundle callback) {
    // An empty callback is accepted here and skipped when the result is delivered, so callers that
    // want no answer need no special case.
    m_onFinishLoadBundleList.push_back(std::move(callback));
}

void AssetManager::AssetBundleOnFinishedProcessor::OnFinishLoadBundle(bool iSucceed) {
    // The list must not grow during this loop. Both callers move the processor out of the
    // dictionary first, so a request made inside a callback cannot append to the list being
    // walked.
    for (const auto& callback : m_onFinishLoadBundleList) {
        if (callback) callback(iSucceed);
    }
}

// -- lifetime

AssetManager::AssetManager() = default;
AssetManager::~AssetManager() = default;

Engine::Handle<AssetManager> AssetManager::instance() {
    AssetManager* live = s_instance.Get();
    // A component in destruction counts as absent, which lets a new one take its place in Awake
    // before the old one has gone.
    return live && !live->IsDestroying() ? s_instance : Engine::Handle<AssetManager>();
}

void AssetManager::Awake() {
    mManifest.reset();
    mManifestLoadRetryCount = 0;
    mIsErrorRetry = false;
    mIsNetWorkError = false;
    mIsAllBundleChecked = false;
    // A second manager removes its own object and returns before it touches s_instance, so the
    // first one stays registered.
    if (instance() && instance().Get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = Engine::Handle<AssetManager>(this);
    Engine::Object::DontDestroyOnLoad(gameObject());
    mDownloadSuccessBundles.clear();
}

void AssetManager::Start() {
    // A duplicate refused in Awake must not relay events, or its routine would work beside that of
    // the registered manager.
    if (s_instance.Get() == this) StartCoroutine(ForwardBundleCheckEvents());
}

// Waits until the bundle check component exists, then repeats its start, end and progress events
// through this manager's own subjects. The subscriptions are tied to this manager. OnLoadFailed is
// not relayed, so whoever needs it subscribes to AssetBundleLoad directly.
Engine::Routine AssetManager::ForwardBundleCheckEvents() {
    co_await Engine::WaitUntil([] { return static_cast<bool>(AssetBundleLoad::Instance()); });
    const Engine::Handle<AssetBundleLoad> load = AssetBundleLoad::Instance();
    load->OnLoadStart().Subscribe([this](const Rx::Unit&) { loadStartSubject.OnNext(Rx::Unit{}); }).AddTo(*this);
    load->OnLoadEnd().Subscribe([this](const Rx::Unit&) { loadEndSubject.OnNext(Rx::Unit{}); }).AddTo(*this);
    load->OnLoadProgress()
        .Subscribe([this](const WaitingBoard::DownloadProgress& progress) { loadProgressSubject.OnNext(progress); })
        .AddTo(*this);
}

Engine::Routine AssetManager::DownloadAssetBundleCsv() {
    const Engine::Handle<AssetBundleLoad> load = AssetBundleLoad::Instance();
    if (!load) {
        Engine::Log::Error("AssetManager: no bundle list component to request the list with");
        co_return;
    }
    // Run on the list component itself, so that its routine ends with it; this
    // one only waits for the handle.
    const Engine::Coroutine request = load->StartCoroutine(load->DownloadAssetBundleCsv());
    if (!request) {
        Engine::Log::Error("AssetManager: the bundle list component could not start its list request");
        co_return;
    }
    co_await request;
    // A component being destroyed has had its routines stopped already.
    if (!load || load->IsDestroying()) {
        Engine::Log::Error("AssetManager: the bundle list component was destroyed before its list was requested");
    }
}

void AssetManager::OnDestroy() {
    // The routines, and with them the requests in flight, end with this component;
    // whoever still waits for a download hears that it failed.
    auto waiting = std::move(m_AssetBundleOnFinishedProcessorDic);
    // A moved-from map is valid but its content is unspecified; clearing it makes sure that no
    // callback below finds an old entry.
    m_AssetBundleOnFinishedProcessorDic.clear();
    for (auto& [name, processor] : waiting) processor.OnFinishLoadBundle(false);
    // If a newer manager has registered meanwhile, its handle must survive the end of this one.
    if (s_instance.Get() == this) s_instance = {};
}

void AssetManager::SetNeighbours(std::shared_ptr<IAssetBundleNeighbours> neighbours) {
    s_neighbours = std::move(neighbours);
}

IAssetBundleNeighbours* AssetManager::Neighbours() { return s_neighbours.get(); }

void AssetManager::ClearErrorFlags() {
    // FinishDownload only ever raises these two flags, so without this reset a failure from an
    // earlier download would still show during the next one.
    mIsErrorBreak = false;
    mIsErrorRetry = false;
}

// -- manifest

void AssetManager::LoadManifestToCall() {
    mIsNetWorkError = false;
    StartCoroutine(LoadManifest());
}

// Makes one attempt at the manifest and, after a failed response, starts a fresh routine for the
// next. An address that cannot be made and a timeout are not repeated; they go straight to the
// dialog.
Engine::Routine AssetManager::LoadManifest() {
    // Dropped before the request, so bundle downloads started in the meantime fail at once and do
    // not work from an outdated manifest.
    mManifest.reset();
    std::string url;
    try {
        url = Const::Global::GetAssetBundleUrl(Const::Global::ManifestFileUrl() + "?time=" + RunningTimeText());
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("AssetManager: the manifest address cannot be made: ") + error.what());
        mIsNetWorkError = true;
        // Set on final failure as well as on success: it says that the manifest step is over.
        // mIsNetWorkError tells the two outcomes apart.
        mIsAllBundleChecked = true;
        OpenConnectionErrorModalMessage();
        co_return;
    }

    Engine::WebRequest request = Engine::WebRequest::Get(url);
    request.Send();
    float elapsed = 0.0f;
    while (!request.IsDone()) {
        // Tested before the frame's time is added, so the request gets one more look at IsDone
        // after the limit has been crossed.
        if (elapsed > TIMEOUT_SECONDS) {
            OpenConnectionErrorModalMessage();
            mIsAllBundleChecked = true;
            mIsNetWorkError = true;
            co_return; // the request is cancelled with the routine's frame
        }
        elapsed += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }

    std::string error;
    std::shared_ptr<Engine::AssetBundle> bundle;
    std::shared_ptr<Engine::AssetBundleManifest> manifest;
    if (request.IsNetworkError() || request.IsHttpError()) {
        error = request.Error();
    } else {
        bundle = Engine::AssetBundle::LoadFromMemory(std::span<const std::uint8_t>(request.Data()));
        if (bundle) manifest = bundle->LoadAsset<Engine::AssetBundleManifest>(Engine::AssetBundleManifest::kAssetName);
        // A bundle that does not hold a manifest is a failed attempt like any other.
        if (!manifest) error = "the manifest bundle could not be read";
    }
    if (!error.empty()) {
        Engine::Log::Error(error + "\n" + url);
        const int count = ++mManifestLoadRetryCount;
        // The count includes the failure just seen. With a limit of 3, failures one and two start
        // another attempt, and the third gives 3 > 2 and opens the dialog.
        if (count > MANIFEST_LOAD_LIMIT - 1) {
            mIsNetWorkError = true;
            mIsAllBundleChecked = true;
            OpenConnectionErrorModalMessage();
        } else {
            StartCoroutine(LoadManifest());
        }
        co_return;
    }

    m_progressVal = request.DownloadProgress();
    // The manifest is published before mIsAllBundleChecked is set, so code that waits for that
    // flag finds it in place. The bundle cannot be null here, since a null bundle yields no
    // manifest and leaves an error text.
    mManifest = std::move(manifest);
    co_await Engine::NextFrame{};
    // Passing false closes the bundle but keeps the objects loaded from it; the manifest is one of
    // them and is still needed.
    bundle->Unload(false);
    mIsAllBundleChecked = true;
    mIsNetWorkError = false;
}

// Shows the connection error and leads back to the title scene once the player closes it. If the
// locator, the modal system or the dialog is missing, it returns without the scene change.
void AssetManager::OpenConnectionErrorModalMessage() {
    namespace Modal = Quarn::Common::Modal;
    std::shared_ptr<Modal::IModalSystem> modalSystem;
    if (auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()) {
        // Resolve throws when no modal system is registered. The pointer then stays null and the
        // case ends in the log message below.
        try {
            modalSystem = locator->Resolve<Modal::IModalSystem>();
        } catch (const Engine::KeyNotFoundException&) {
        }
    }
    if (!modalSystem) {
        Engine::Log::Error("AssetManager: no modal system to show \"" + std::string(kConnectionErrorTitle) + "\" with");
        return;
    }
    modalSystem->Open(std::make_shared<Modal::ModalErrorMessage::Parameters>(std::string(kConnectionErrorTitle),
                                                                             std::string(kConnectionErrorMessage)),
                      true);
    const Engine::Handle<Modal::ModalErrorMessage> dialog = modalSystem->GetModal<Modal::ModalErrorMessage>();
    if (!dialog) return;
    // The callback captures nothing and the subscription is tied to the dialog, so closing the
    // dialog works even if this manager has been destroyed by then.
    dialog->OnClosed()
        .Subscribe([](const Rx::Unit&) {
            if (IAssetBundleNeighbours* neighbours = Neighbours()) {
                neighbours->LoadTitleScene();
            } else {
                Engine::Log::Warning("AssetManager: no scene transition to load the title scene with");
            }
        })
        .AddTo(*dialog);
}

// -- downloads

bool AssetManager::LoadBundle(const std::string& bundleName, std::uint32_t iCRC) {
    // Must come before the routine starts, because the routine may fail while starting and raise
    // the flags anew.
    ClearErrorFlags();
    StartCoroutine(LoadBundleRoutine(bundleName, iCRC));
    // The value is the same on every call and says nothing about the download. The outcome is
    // found in the error flags and in IsBundleDownloaded.
    return false;
}

// Every end of LoadBundleRoutine passes through here. errorBreak marks failures that a repeat
// would meet again (a refused name, a bundle the manifest does not list); errorRetry marks
// address, transfer, timeout, checksum and write failures. The status is filled in before the
// callbacks run, so a callback that looks at it sees the final result.
void AssetManager::FinishDownload(const std::string& name, const std::shared_ptr<BundleDownloadStatus>& status,
                                  bool succeeded, bool errorBreak, bool errorRetry) {
    status->finished = true;
    status->succeeded = succeeded;
    status->errorBreak = errorBreak;
    status->errorRetry = errorRetry;
    if (errorBreak) mIsErrorBreak = true;
    if (errorRetry) mIsErrorRetry = true;
    OnDownloadFinish(name, succeeded);
}

// Downloads one bundle: checks the manifest and the name, fetches, compares the CRC, writes the
// file and reports. The name is taken by value because the routine outlives the call that started
// it. Callers that need the result of this one download pass a status; the member flags are shared
// by all downloads.
Engine::Routine AssetManager::LoadBundleRoutine(std::string iBundleName, std::uint32_t iExpectedCRC,
                                                std::shared_ptr<BundleDownloadStatus> status) {
    if (!status) status = std::make_shared<BundleDownloadStatus>();
    // Neither flag is raised here: the bundle itself is not at fault, the manifest simply has not
    // been loaded.
    if (!mManifest) {
        FinishDownload(iBundleName, status, false, false, false);
        co_return;
    }
    const std::optional<std::string> path = GetLocalBundlePath(iBundleName);
    if (!path) {
        FinishDownload(iBundleName, status, false, true, false);
        co_return;
    }
    // The all-zero hash is the manifest's "no hash": a bundle it does not list.
    if (!mManifest->GetAssetBundleHash(iBundleName).IsValid()) {
        std::string names = "Error!\n";
        for (const std::string& listed : mManifest->GetAllAssetBundles()) names += listed + ",\n";
        Engine::Log::Warning(names);
        FinishDownload(iBundleName, status, false, true, false);
        co_return;
    }

    std::string url;
    try {
        // The query is the expected CRC, so the address changes exactly when the
        // bundle's content does.
        url = Const::Global::GetAssetBundleUrl(Const::Global::AssetBaseUrl() + iBundleName +
                                               "?time=" + std::to_string(iExpectedCRC));
    } catch (const std::exception& error) {
        FormattedLog::LogAssetBundles("LoadBundleRoutine, Error : {0}, File : {1}", std::string(error.what()),
                                      iBundleName);
        FinishDownload(iBundleName, status, false, false, true);
        co_return;
    }

    Engine::WebRequest request = Engine::WebRequest::Get(url);
    request.Send();
    float elapsed = 0.0f;
    while (!request.IsDone()) {
        elapsed += Engine::Time::DeltaTime();
        // m_progressVal is shared, so with several downloads running it shows whichever wrote
        // last; the status keeps the figure of this one.
        m_progressVal = status->progress = request.DownloadProgress();
        if (elapsed > TIMEOUT_SECONDS) {
            FormattedLog::LogAssetBundles("LoadBundleRoutine, TimeOut : {0}", iBundleName);
            request.Abort();
            FinishDownload(iBundleName, status, false, false, true);
            co_return;
        }
        co_await Engine::NextFrame{};
    }
    m_progressVal = status->progress = request.DownloadProgress();

    if (request.IsNetworkError() || request.IsHttpError()) {
        FormattedLog::LogAssetBundles("LoadBundleRoutine, Error : {0}, File : {1}", request.Error(), iBundleName);
        FinishDownload(iBundleName, status, false, false, true);
        co_return;
    }
    // The CRC covers the bytes as received, still scrambled. Descrambling before this test would
    // make it fail for any bundle that descrambling alters.
    if (GetCRC32(request.Data()) != iExpectedCRC) {
        FormattedLog::LogAssetBundles("LoadBundleRoutine, Error CRC MissMatch : {0}", iBundleName);
        FinishDownload(iBundleName, status, false, false, true);
        co_return;
    }

    FormattedLog::LogAssetBundles("LoadBundleRoutine, Save LocalFile : {0}", *path);
    co_await Engine::NextFrame{};

    // The write replaces the stored copy atomically: until it succeeds the
    // previous copy stays whole.
    bool written = false;
    // Each failed write is logged and tried again a frame later; with three attempts there are at
    // most two waits. The wait stands outside the handler because C++ does not allow co_await
    // inside a catch block.
    for (int attempt = 1; attempt <= WRITE_ATTEMPTS && !written; ++attempt) {
        try {
            Engine::Files::WriteAllBytes(*path, request.Data());
            written = true;
        } catch (const std::exception& error) {
            Engine::Log::Warning("AssetManager: writing " + *path + " failed (attempt " + std::to_string(attempt) +
                                 "): " + error.what());
        }
        if (!written && attempt < WRITE_ATTEMPTS) co_await Engine::NextFrame{};
    }
    if (!written) {
        FinishDownload(iBundleName, status, false, false, true);
        co_return;
    }
    // Recorded before FinishDownload, so a callback that asks IsBundleDownloaded already gets
    // true. A bundle fetched twice appears twice, which does not matter to the search.
    mDownloadSuccessBundles.push_back(iBundleName);
    FinishDownload(iBundleName, status, true, false, false);
}

void AssetManager::AsyncLoadBundle(const std::string& iBundleName, AssetManagerEvents::OnFinishLoadBundle onFinish) {
    // Lower case is the key for the checksum list and the queue, so requests for "UI/Shop" and
    // "ui/shop" share one download.
    const std::string name = BundleNames::ToLower(iBundleName);
    if (IsDestroying()) {
        if (onFinish) onFinish(false);
        return;
    }
    const std::uint32_t crc = GetCRC(name);
    // Zero stands for "not listed", so an entry whose real checksum is zero is refused too.
    if (crc == 0) {
        if (onFinish) onFinish(false);
        return;
    }
    // A download of this bundle is already running: the callback joins its queue and no second
    // request is sent.
    const auto running = m_AssetBundleOnFinishedProcessorDic.find(name);
    if (running != m_AssetBundleOnFinishedProcessorDic.end()) {
        running->second.AddFinishLoadBundle(std::move(onFinish));
        return;
    }
    // Queued before the routine starts, since a routine that ends while starting, for example
    // without a manifest, must find the callback to answer.
    m_AssetBundleOnFinishedProcessorDic[name].AddFinishLoadBundle(std::move(onFinish));
    const Engine::Coroutine started = StartCoroutine(LoadBundleRoutine(name, crc));
    // Answers the callback when no routine could be started. If the entry has already been
    // answered, the call finds nothing and returns.
    if (!started) OnDownloadFinish(name, false);
}

// The form to wait on with co_await. It adds no entry to the callback dictionary, so IsDownloading
// does not report it, and a bundle missing from the checksum list ends it without a download.
Engine::Routine AssetManager::AsyncLoadBundle(std::string iBundleName) {
    const std::string name = BundleNames::ToLower(iBundleName);
    const std::uint32_t crc = GetCRC(name);
    if (crc != 0) co_await LoadBundleRoutine(name, crc);
}

// Read from disk on first use and then kept. A failed read leaves an empty list in place, so every
// name counts as unlisted until ReloadCRCList or ClearBundles.
BundleCrcMap& AssetManager::LocalCRCList() {
    if (!mLocalCRCList) {
        mLocalCRCList.emplace();
        GetCRCList(*mLocalCRCList);
    }
    return *mLocalCRCList;
}

std::uint32_t AssetManager::GetCRC(const std::string& iBundleName) {
    if (const auto crc = LocalCRCList().Find(iBundleName)) return *crc;
    Engine::Log::Warning(Engine::Format("存在しないアセットバンドルを読もうといてるぞ！ {0}", iBundleName));
    return 0;
}

void AssetManager::OnDownloadFinish(const std::string& iBundleName, bool iSucceed) {
    const auto found = m_AssetBundleOnFinishedProcessorDic.find(iBundleName);
    // Normal for downloads started through LoadBundle or awaited directly: nobody is queued for
    // them.
    if (found == m_AssetBundleOnFinishedProcessorDic.end()) return;
    // Forgotten before the callers hear, so that one of them may ask again.
    AssetBundleOnFinishedProcessor processor = std::move(found->second);
    m_AssetBundleOnFinishedProcessorDic.erase(found);
    processor.OnFinishLoadBundle(iSucceed);
}

bool AssetManager::IsBundleDownloaded(std::string_view bundleName) const {
    // An exact comparison. AsyncLoadBundle records names in lower case, so asking for "UI/Shop"
    // after it stored "ui/shop" gives false.
    return std::find(mDownloadSuccessBundles.begin(), mDownloadSuccessBundles.end(), bundleName) !=
           mDownloadSuccessBundles.end();
}

bool AssetManager::IsDownloading(std::string_view bundleName) const {
    return m_AssetBundleOnFinishedProcessorDic.find(std::string(bundleName)) !=
           m_AssetBundleOnFinishedProcessorDic.end();
}

std::uint32_t AssetManager::GetCRC32(std::span<const std::uint8_t> iBytes) { return Engine::Crypto::Crc32(iBytes); }

// -- the local checksum list

namespace {

std::string CrcListPath() { return AssetManager::PersistentFolder() + "/" + std::string(BundleNames::CrcListFileName); }

} // namespace

// Writes only the file; the cached list behind GetCRC stays as it was until ReloadCRCList. A
// failed write is logged and returned as false, not thrown.
bool AssetManager::CreateCRCList(const BundleCrcMap& iBundleCRCPairs, bool add_write) {
    const std::string text = AssetBundleList::FormatCrcList(iBundleCRCPairs);
    try {
        if (add_write) {
            Engine::Files::AppendAllText(CrcListPath(), text);
        } else {
            Engine::Files::WriteAllText(CrcListPath(), text);
        }
        return true;
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("AssetManager: the checksum list could not be written: ") + error.what());
        return false;
    }
}

// Merges the stored list into the caller's map: names in the file overwrite, other entries remain.
// On false the map is unchanged, so a caller that wants only the file's content passes an empty
// one.
bool AssetManager::GetCRCList(BundleCrcMap& oBundleCRCPairs) {
    std::optional<std::string> text;
    try {
        text = Engine::Files::ReadAllText(CrcListPath());
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("AssetManager: the checksum list could not be read: ") + error.what());
        return false;
    }
    if (!text) return false;
    const BundleCrcMap read = AssetBundleList::ParseCrcList(*text);
    read.ForEach([&](const std::string& name, std::uint32_t crc) { oBundleCRCPairs.Set(name, crc); });
    return true;
}

void AssetManager::ReloadCRCList() {
    // Starts from an empty map because GetCRCList merges; otherwise names gone from the file would
    // linger.
    mLocalCRCList.emplace();
    GetCRCList(*mLocalCRCList);
}

// Collects the names of bundles to download (names, not addresses). With a server list a=1, b=2,
// c=3 and a local list a=1, b=9, d=4, the result is b and c, and the stored file of d is deleted.
// Both the list and the output are references held across suspensions, so the caller must keep
// them alive until the routine ends.
Engine::Routine AssetManager::GetDownloadUrlsAsync(const BundleCrcMap& iBundleCRCPairs, std::vector<std::string>& oUrls,
                                                   std::function<void(int examined, int total)> onProgress) {
    int i = 0;
    const int total = static_cast<int>(iBundleCRCPairs.size());
    double noted = Engine::Time::RealtimeSinceStartup();

    // Begins with the whole server list and strikes out what is current, so an absent or
    // unreadable local list means that everything is downloaded.
    BundleCrcMap needed = iBundleCRCPairs;
    BundleCrcMap local;
    if (GetCRCList(local)) {
        BundleCrcMap stale = local;
        iBundleCRCPairs.ForEach([&](const std::string& name, std::uint32_t crc) {
            if (const auto localCrc = local.Find(name)) {
                // Listed by the server under any checksum, so its file is not an orphan; a changed
                // bundle keeps its old copy for now.
                stale.Remove(name);
                if (*localCrc == crc) needed.Remove(name);
            }
        });
        // Bundles the server no longer lists.
        stale.ForEach([](const std::string& name, std::uint32_t) { ClearOldBundle(name); });
    }

    // The stored copies of new and changed bundles stay until their new copies are
    // written (or, for bundles fetched on demand, until the check has completed),
    // so declining the download loses nothing.
    for (const auto& [name, crc] : needed.Entries()) {
        oUrls.push_back(name);
        ++i;
        if (onProgress) onProgress(i, total);
        // Gives up a frame about once a second of real time, so a long list does not hold the main
        // thread for its whole length.
        if (Engine::Time::RealtimeSinceStartup() - noted >= 1.0) {
            noted = Engine::Time::RealtimeSinceStartup();
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::NextFrame{};
}

// -- local files

std::string AssetManager::PersistentFolder() { return Engine::DataPaths::PersistentDataPath(); }

std::optional<std::string> AssetManager::GetLocalBundlePath(std::string_view iBundleName) {
    // Names may come from the server's list and become part of a file path, so each is checked
    // before a path is built. Callers treat an empty result as "no such file".
    if (!BundleNames::IsSafe(iBundleName)) {
        std::string shown(iBundleName.substr(0, 120));
        for (char& c : shown) {
            // The cast matters where char is signed: bytes of Japanese text would otherwise be
            // negative, fall below 0x20 and be replaced too.
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        }
        Engine::Log::Error("AssetManager: \"" + shown + "\" is not a bundle name the client stores; refused.");
        return std::nullopt;
    }
    return PersistentFolder() + "/" + BundleNames::LocalFileName(iBundleName);
}

// Descrambling changes only the copy in memory; the file keeps the downloaded bytes, which are the
// ones its CRC describes. An absent file gives an empty result, while read errors are left to the
// caller.
std::optional<AssetManager::Bytes> AssetManager::ReadFile(const std::string& iPath, bool iIsDecrypt) {
    std::optional<Bytes> bytes = Engine::Files::ReadAllBytes(iPath);
    if (bytes && iIsDecrypt) BundleDescrambler::FromSettings().Apply(*bytes);
    return bytes;
}

bool AssetManager::CheckExistBundle(std::string_view iBundleName) {
    const auto path = GetLocalBundlePath(iBundleName);
    return path && Engine::Files::Exists(*path);
}

void AssetManager::ClearOldBundle(std::string_view iBundleName) {
    const auto path = GetLocalBundlePath(iBundleName);
    if (!path) return;
    // A failed deletion is logged and swallowed, so one locked file cannot stop
    // GetDownloadUrlsAsync halfway through its clean-up.
    try {
        Engine::Files::Delete(*path);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("AssetManager: ") + error.what());
    }
}

void AssetManager::ClearAllLocalBundles() {
    // The listing is not filtered by bundle name, so the checksum list, which lies in the same
    // folder, is deleted as well. A copy already cached in memory remains.
    for (const std::string& file : Engine::Files::ListFiles(PersistentFolder())) {
        try {
            Engine::Files::Delete(file);
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("AssetManager: ") + error.what());
        }
    }
}

bool AssetManager::HasLocalCRC32Cache(const std::string& iBundlePath) {
    return Engine::Files::Exists(iBundlePath + "_crc");
}

std::optional<std::uint32_t> AssetManager::LoadLocalCRC32Cache(const std::string& iBundlePath) {
    const auto bytes = Engine::Files::ReadAllBytes(iBundlePath + "_crc");
    // The side file holds the CRC as four bytes, highest first: 0x12345678 is stored as 12 34 56
    // 78. Any other length counts as no cached value.
    if (!bytes || bytes->size() != 4) return std::nullopt;
    return (std::uint32_t((*bytes)[0]) << 24) | (std::uint32_t((*bytes)[1]) << 16) | (std::uint32_t((*bytes)[2]) << 8) |
           std::uint32_t((*bytes)[3]);
}

void AssetManager::CreateLocalCRC32Cache(const std::string& iBundlePath) {
    const auto bytes = Engine::Files::ReadAllBytes(iBundlePath);
    if (!bytes) return;
    const std::uint32_t crc = GetCRC32(*bytes);
    const std::uint8_t stored[4] = {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
                                    static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
    Engine::Files::WriteAllBytes(iBundlePath + "_crc", stored);
}

// -- opened bundles

std::shared_ptr<Engine::AssetBundle> AssetManager::BundleLoadFromCacheSync(std::string_view iBundleName) {
    const auto path = GetLocalBundlePath(iBundleName);
    if (!path) return nullptr;
    std::optional<Bytes> bytes;
    try {
        bytes = ReadFile(*path, true);
    } catch (const Engine::IOException& error) {
        Engine::Log::Error(std::string("AssetManager: ") + error.what());
        return nullptr;
    }
    if (!bytes) return nullptr;
    return Engine::AssetBundle::LoadFromMemory(std::move(*bytes));
}

// Returns the opened bundle, opening it on first use. The name is the key as it stands, so callers
// lower it first. The unload flag of the first opening holds; a later call with another value does
// not change it. A failed opening is not remembered, so the next call tries the disk again.
std::shared_ptr<Engine::AssetBundle> AssetManager::GetAssetBundleTemporary(const std::string& iBundleName,
                                                                           bool unloadAllLoadedObjects) {
    TemporaryCache& cache = Temporary();
    const auto found = cache.bundles.find(iBundleName);
    if (found != cache.bundles.end()) return found->second.getAssetBundle();
    std::shared_ptr<Engine::AssetBundle> bundle = BundleLoadFromCacheSync(iBundleName);
    if (!bundle) return nullptr;
    cache.bundles.emplace(iBundleName, AssetBundleTemporary(bundle, unloadAllLoadedObjects));
    cache.order.push_back(iBundleName);
    return bundle;
}

// Turns one path into both names: "UI/Shop" opens the bundle "ui/shop" and sets assetName to
// "shop". assetName is set even when the bundle does not open.
std::shared_ptr<Engine::AssetBundle> AssetManager::OpenCached(std::string_view bundleName, bool unloadAllLoadedObjects,
                                                              std::string& assetName) {
    const std::string name = BundleNames::ToLower(bundleName);
    assetName = LastPart(name);
    return GetAssetBundleTemporary(name, unloadAllLoadedObjects);
}

std::shared_ptr<Engine::AssetBundle> AssetManager::OpenNoCache(std::string_view bundleName, std::string& assetName) {
    const std::string name = BundleNames::ToLower(bundleName);
    assetName = LastPart(name);
    return BundleLoadFromCacheSync(name);
}

std::optional<std::vector<std::shared_ptr<Engine::Sprite>>>
AssetManager::GetAssetAllFromBundleAndPackingFile(std::string_view bundleName, bool unloadAllLoadedObjects) {
    std::string assetName;
    const auto bundle = OpenCached(bundleName, unloadAllLoadedObjects, assetName);
    // An empty optional means the bundle did not open; an empty vector means it opened but held no
    // such sprites.
    if (!bundle) return std::nullopt;
    return bundle->LoadAssetWithSubAssets<Engine::Sprite>(assetName);
}

std::optional<std::vector<std::shared_ptr<Engine::Sprite>>>
AssetManager::GetAssetAllFromBundleAndPackingFileNoCache(std::string_view bundleName) {
    std::string assetName;
    const auto bundle = OpenNoCache(bundleName, assetName);
    if (!bundle) return std::nullopt;
    auto sprites = bundle->LoadAssetWithSubAssets<Engine::Sprite>(assetName);
    // This bundle is not in the cache, so nobody else would close it. False keeps the sprites
    // about to be returned.
    bundle->Unload(false);
    return sprites;
}

Engine::Template AssetManager::GetTemplate(std::string_view iPath) {
    // A built-in template takes precedence over a bundle with the same path.
    if (Engine::Template builtIn = Engine::Templates::Find(iPath)) return builtIn;
    return GetAssetFromBundle<Engine::GameObject>(iPath, true);
}

Engine::Template AssetManager::GetTemplate(std::string_view iBundleName, std::string_view iAssetName) {
    return GetTemplateFromBundle(iBundleName, iAssetName);
}

Engine::Template AssetManager::GetTemplateFromBundle(std::string_view iBundleName, std::string_view iAssetName) {
    const std::string name = BundleNames::ToLower(iBundleName);
    const auto bundle = GetAssetBundleTemporary(name, true);
    FormattedLog::LogAssetBundles("RequestBundleName : {0} -> {1}", std::string(iAssetName), name);
    return bundle ? bundle->LoadAsset<Engine::GameObject>(iAssetName) : Engine::Template{};
}

std::shared_ptr<Engine::Sprite> AssetManager::GetSpriteFromBundle(std::string_view iBundleName,
                                                                  std::string_view iAtlasName,
                                                                  std::string_view iSpriteName) {
    const auto bundle = GetAssetBundleTemporary(BundleNames::ToLower(iBundleName), true);
    if (!bundle) return nullptr;
    for (auto& sprite : bundle->LoadAssetWithSubAssets<Engine::Sprite>(iAtlasName)) {
        // The name must match exactly, and the first match is returned. A missing bundle and a
        // missing sprite both give null.
        if (sprite->name() == iSpriteName) return sprite;
    }
    return nullptr;
}

std::vector<std::string> AssetManager::GetLoadedAssetBundleNameList() { return Temporary().order; }

void AssetManager::ClearAllTemporaryAssetBundles() {
    TemporaryCache& cache = Temporary();
    // The cache is emptied before any bundle unloads, so an unload that reads it sees no bundle.
    TemporaryCache released = std::exchange(cache, TemporaryCache{});
    for (const std::string& name : released.order) released.bundles.at(name).unload();
    ReleaseUnusedAssets();
}

void AssetManager::ClearAllTemporaryAssetBundles(const std::vector<std::string>& iExceptAssetBundleNameList) {
    std::vector<std::string> except;
    except.reserve(iExceptAssetBundleNameList.size());
    for (const std::string& entry : iExceptAssetBundleNameList) except.push_back(BundleNames::ToLower(entry));

    TemporaryCache& cache = Temporary();
    // The loop erases from the order list, so it walks a copy; walking the list itself would use
    // invalid iterators.
    const std::vector<std::string> snapshot = cache.order;
    for (const std::string& name : snapshot) {
        // An entry protects every bundle whose name contains it: "ui/shop" also keeps
        // "ui/shop_banner" and "event/ui/shop". An empty entry is found in any name and so keeps
        // them all.
        const bool keep = std::any_of(except.begin(), except.end(),
                                      [&](const std::string& entry) { return name.find(entry) != std::string::npos; });
        if (keep) continue;
        auto found = cache.bundles.find(name);
        // An earlier unload in this loop may have led to this bundle being removed already.
        if (found == cache.bundles.end()) continue;
        // Taken out of both containers before unloading, so code that runs during the unload no
        // longer finds a bundle that is closing.
        AssetBundleTemporary released = std::move(found->second);
        cache.bundles.erase(found);
        cache.order.erase(std::find(cache.order.begin(), cache.order.end(), name));
        released.unload();
    }
    ReleaseUnusedAssets();
}

// Forgets what is held in memory: opened bundles, the scene bundle, the names downloaded in this
// run and the cached checksum list, which is read again on next use. The stored files remain.
void AssetManager::ClearBundles() {
    ClearAllTemporaryAssetBundles();
    if (m_sceneAsset) {
        m_sceneAsset->Unload(true);
        m_sceneAsset.reset();
    }
    mDownloadSuccessBundles.clear();
    mLocalCRCList.reset();
}

void AssetManager::LoadSceneBundle(bool iIsDownloadedScenes) {
    // An open scene bundle is kept unless the caller says that scenes were downloaded; then it
    // must be reopened to pick up the new file.
    if (m_sceneAsset && m_sceneAsset->IsLoaded() && !iIsDownloadedScenes) return;
    if (m_sceneAsset) {
        m_sceneAsset->Unload(true);
        m_sceneAsset.reset();
    }
    const auto path = GetLocalBundlePath(SCENE_ASSET_NAME);
    // Opened straight from the file, without the descrambling that ReadFile applies to other
    // bundles. If the file is absent, no scene bundle is held afterwards.
    if (path && Engine::Files::Exists(*path)) m_sceneAsset = Engine::AssetBundle::LoadFromFile(*path);
}

// -- path helpers

namespace {

// Removes each "_ab" in one pass from left to right: "ui_ab/shop_ab" becomes "ui/shop". One that
// forms only by joining the text around a removal stays, as in "_a_abb", which becomes "_ab".
std::string WithoutAb(std::string_view text) {
    std::string out(text);
    for (std::size_t at = out.find("_ab"); at != std::string::npos; at = out.find("_ab", at)) out.erase(at, 3);
    return out;
}

// Appends each folder with its first letter raised and a slash after it: "ui/shop" adds
// "Ui/Shop/". An empty text still adds one slash, and only the letters a to z are changed.
void AppendCapitalisedSegments(std::string& out, std::string_view folders) {
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t slash = folders.find('/', start);
        std::string segment(
            folders.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (!segment.empty() && segment[0] >= 'a' && segment[0] <= 'z') segment[0] = static_cast<char>(segment[0] - 32);
        out += segment;
        out += '/';
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
}

} // namespace

// Bundle "ui_ab/shop_ab" with asset "Icon.png" gives "Ui/Shop/Icon.png". The asset name is
// appended untouched, its case and any "_ab" included.
std::string AssetManager::GetAssetPathFromAssetBundle(std::string_view iBundleName, std::string_view iAssetName) {
    std::string out;
    out.reserve(256);
    AppendCapitalisedSegments(out, WithoutAb(iBundleName));
    out += iAssetName;
    return out;
}

std::string AssetManager::GetAssetPathFromAssetBundle(std::string_view iPath) {
    const std::size_t slash = iPath.rfind('/');
    // Without a folder there is nothing to convert, so the text comes back as it is.
    if (slash == std::string_view::npos) return std::string(iPath);
    std::string out;
    out.reserve(256);
    AppendCapitalisedSegments(out, WithoutAb(iPath.substr(0, slash)));
    out += iPath.substr(slash + 1);
    return out;
}

std::string AssetManager::GetFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, not the last: "ui/shop.tar.gz" gives "shop". Without a dot, find
    // returns npos and substr keeps the whole name.
    return std::string(name.substr(0, name.find('.')));
}
