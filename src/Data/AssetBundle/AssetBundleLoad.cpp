/*
 * Compares the stored asset bundles with the server's list, downloads the outdated ones that are
 * not on-demand and rewrites the local checksum list. DownloadAssetBundleCsv requests the list,
 * OnManifestDownload receives it and AssetBundlesCheck does the work: it measures the download,
 * waits for m_canAssetBundleDownload, then runs LoadingDataRoutine, which calls LoadRoutine for
 * each bundle. Progress and the start, end and failure of a load go out through subjects.
 * ConfirmList later requests the list again and compares it with the text the check kept. That
 * text and two flags are file-scope state, so they outlive the component.
 */
#include "src/Data/AssetBundle/AssetBundleLoad.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalErrorYesNo.h"
#include "src/Data/AssetBundle/AssetBundleList.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/BundleNames.h"
#include "src/Data/AssetBundle/IAssetBundleNeighbours.h"
#include "src/Data/AssetBundle/TitleResourceLoadChecker.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <unordered_map>

namespace {

namespace Modal = Quarn::Common::Modal;

Engine::Handle<AssetBundleLoad> s_instance;
bool s_loadAllAsset = false;
// Holds the reduced list text, not the raw body, so it must be compared with the result of
// AssetBundleList::ListText.
std::string s_csvString;
bool s_csvChecked = false;

constexpr std::string_view kUnstableMessage =
    "通信が不安定です。\n通信環境がいい場所に移動し、再度お試しください。\nアプリを終了します。";
constexpr std::string_view kListChangedMessage = "更新を確認しました。\nアプリを閉じてから再度起動しなおしてください。";

// Gives null both when there is no locator and when the locator has no modal system, which it
// reports by throwing. Callers have to test the result.
std::shared_ptr<Modal::IModalSystem> ModalSystem() {
    if (auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()) {
        try {
            return locator->Resolve<Modal::IModalSystem>();
        } catch (const Engine::KeyNotFoundException&) {
        }
    }
    return nullptr;
}

std::string DownloadResourcesText() { return GameStrings::GetString(GameStrings::Key::DownloadResources); }

// Frames while the request connector has a request in flight.
bool ConnectorBusy() {
    auto connector = Quarn::Api::APIConnector::Instance();
    return connector && connector->IsConnecting();
}

} // namespace

AssetBundleLoad::AssetBundleLoad() = default;
AssetBundleLoad::~AssetBundleLoad() = default;

Engine::Handle<AssetBundleLoad> AssetBundleLoad::Instance() {
    AssetBundleLoad* live = s_instance.Get();
    // An instance that is already being destroyed counts as none, so a new component can take its
    // place in Awake.
    return live && !live->IsDestroying() ? s_instance : Engine::Handle<AssetBundleLoad>();
}

void AssetBundleLoad::Awake() {
    // The first live instance wins: a later one destroys its whole game object and leaves
    // s_instance alone.
    if (Instance() && Instance().Get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = Engine::Handle<AssetBundleLoad>(this);
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void AssetBundleLoad::OnDestroy() {
    // A rejected duplicate also gets here; without the test it would clear the surviving
    // instance's handle.
    if (s_instance.Get() == this) s_instance = {};
}

bool AssetBundleLoad::loadAllAsset() { return s_loadAllAsset; }
void AssetBundleLoad::SetLoadAllAsset(bool value) { s_loadAllAsset = value; }
const std::string& AssetBundleLoad::csvString() { return s_csvString; }
void AssetBundleLoad::SetCsvString(std::string value) { s_csvString = std::move(value); }
bool AssetBundleLoad::csvChecked() { return s_csvChecked; }
void AssetBundleLoad::SetCsvChecked(bool value) { s_csvChecked = value; }

// Divides bytes by 1024 twice and keeps one decimal: 15728640 bytes read "15.0MB".
std::string AssetBundleLoad::assetSizeStr() const {
    return Engine::Format("{0:F1}", m_assetSize / 1024.0 / 1024.0) + "MB";
}

void AssetBundleLoad::ResetAssetSizeCache() {
    m_assetSize = 0.0;
    m_checkedAssetSize = false;
}

// -- progress

void AssetBundleLoad::OnUpdateProgress() { loadProgressSubject.OnNext(m_downloadProgress); }

// Sets the gauge's upper end, which SetWaitingBoardProgress leaves as it is. Call this first, so
// that later values are measured against the right maximum.
void AssetBundleLoad::SetWaitingBoard(int loadMin, int loadMax) {
    m_downloadProgress.GaugeValue = static_cast<float>(loadMin);
    m_downloadProgress.LoadCount = loadMin;
    m_downloadProgress.GaugeMax = static_cast<float>(loadMax);
    m_downloadProgress.LoadMax = loadMax;
    m_downloadProgress.DetailsText = DownloadResourcesText();
    OnUpdateProgress();
}

void AssetBundleLoad::SetWaitingBoardProgress(float progressValue, int loadCount, int loadMax) {
    m_downloadProgress.GaugeValue = progressValue;
    m_downloadProgress.LoadCount = loadCount;
    m_downloadProgress.LoadMax = loadMax;
    m_downloadProgress.DetailsText = DownloadResourcesText();
    OnUpdateProgress();
}

// -- the list request

bool AssetBundleLoad::RequestList(Quarn::Api::SucceededCallback onSuccess, Quarn::Api::FailedFunction onFailed) {
    // A missing connector, a missing address entry or an address that cannot be made gives false
    // before the callbacks are handed on, so neither of them runs in those cases.
    const auto entry = UrlDefine::GetData(UrlDefine::Kind::AssetBundleList);
    auto connector = Quarn::Api::APIConnector::Instance();
    if (!entry || !connector) {
        Engine::Log::Error("AssetBundleLoad: no request connector or list address to request the bundle list with");
        return false;
    }
    std::string url;
    try {
        // The engine time in the query makes requests sent at different times differ in address,
        // so a cache keyed by the full address does not answer with an earlier list.
        const std::string time = Engine::Format("{0}", static_cast<float>(Engine::Time::GetTime()));
        url = Const::Global::GetAssetBundleUrl(entry->GetUrl() + "?time=" + time);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("AssetBundleLoad: the list address cannot be made: ") + error.what());
        return false;
    }
    return connector->WWW(std::move(url), std::nullopt, entry->GetParse(), std::move(onSuccess), std::move(onFailed),
                          true, Quarn::Api::ApiType::None);
}

// Ends one frame after sending the request, not when the bundles are loaded: the answer starts
// AssetBundlesCheck as a coroutine of its own. The wait for a ready manager comes first because
// the check needs one to compare the stored bundles.
Engine::Routine AssetBundleLoad::DownloadAssetBundleCsv() {
    loadStartSubject.OnNext(Rx::Unit{});
    m_downloadProgress = WaitingBoard::DownloadProgress{};
    OnUpdateProgress();
    co_await Engine::NextFrame{};
    co_await Engine::WaitUntil([] {
        const auto manager = AssetManager::instance();
        return manager && manager->isReady();
    });
    co_await Engine::WaitForSeconds(0.1);
    Engine::Log::Info("Load bundle list");
    // The answer may come after this component is gone, so the callbacks hold a handle and test it
    // instead of capturing this.
    const Engine::Handle<AssetBundleLoad> self(this);
    RequestList(
        [self](const Quarn::Api::ResponsePointer& response) {
            if (self) self->OnManifestDownload(response);
        },
        [self](int code, const std::string& message) { return self ? self->ReloadList(code, message) : false; });
    co_await Engine::NextFrame{};
}

void AssetBundleLoad::OnManifestDownload(const Quarn::Api::ResponsePointer& iResponse) {
    if (m_checking) {
        // The list can arrive twice after a failure (the fresh request and the
        // connector's resend); one check at a time.
        Engine::Log::Warning("AssetBundleLoad: a bundle list arrived while a check runs; ignored");
        return;
    }
    StartCoroutine(AssetBundlesCheck(iResponse ? iResponse->JsonData : std::string()));
}

// Failure handler of the list request. Apart from the two dropped codes, each failure sends a
// fresh request with this same method as its handler, so the requests go on until a list arrives,
// one is dropped or RequestList cannot send. There is no count or delay here. The new request is
// made directly and the return value is false on each path.
bool AssetBundleLoad::ReloadList(int iCode, const std::string& iErrorMsg) {
    if (iCode == Quarn::Api::DroppedRequestCode::Duplicate || iCode == Quarn::Api::DroppedRequestCode::Cleared) {
        // Dropped unanswered (a clear of the queue on the way back to the title):
        // nobody waits for this list any more.
        return false;
    }
    Engine::Log::Warning("ErrorLoadList " + iErrorMsg);
    const Engine::Handle<AssetBundleLoad> self(this);
    RequestList(
        [self](const Quarn::Api::ResponsePointer& response) {
            if (self) self->OnManifestDownload(response);
        },
        [self](int code, const std::string& message) { return self ? self->ReloadList(code, message) : false; });
    return false;
}

// -- the check

Engine::Routine AssetBundleLoad::AssetBundlesCheck(std::string str) {
    if (m_checking) co_return;
    // Holds m_checking up for the life of the coroutine frame, so each co_return below lowers it
    // again. The flag also stays up during the wait for m_canAssetBundleDownload, and a list
    // arriving then is ignored.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_checking);

    std::string error;
    std::optional<BundleList> list = AssetBundleList::Parse(str, error);
    if (!list) {
        Engine::Log::Error("AssetBundleLoad: the bundle list does not read: " + error);
        m_listFailed = true;
        loadFailedSubject.OnNext(Rx::Unit{});
        co_return;
    }
    m_listFailed = false;
    // Stored only once the list has parsed, so a refused list leaves the earlier text in place.
    s_csvString = list->text;
    BundleCrcMap server;
    std::unordered_map<std::string, std::uint64_t> sizes;
    for (const BundleListEntry& entry : list->entries) {
        server.Set(entry.name, entry.crc);
        sizes[entry.name] = entry.size;
    }

    Engine::Handle<AssetManager> manager = AssetManager::instance();
    if (!manager) {
        Engine::Log::Error("AssetBundleLoad: no asset manager to check the bundles with");
        co_return;
    }
    std::vector<std::string> download;
    // Sets the gauge maximum to 1, because the callback below reports a fraction: 30 of 120
    // examined bundles show as 0.25.
    SetWaitingBoard(0, 1);
    co_await manager->GetDownloadUrlsAsync(server, download, [this](int examined, int total) {
        SetWaitingBoardProgress(static_cast<float>(examined) / static_cast<float>(total), examined, total);
    });
    // The set serves the lookups by name; the vector stays for the later walk over the outdated
    // names.
    const std::unordered_set<std::string> toDownload(download.begin(), download.end());

    BundleCrcMap bulk;
    BundleCrcMap current;
    m_assetSize = 0.0;
    TitleResourceLoadChecker::LoadedTitleResources = false;
    // Sorts the listed bundles three ways. Those that need no download go to current, outdated
    // ones that are not on-demand go to bulk and add to the size, and outdated on-demand ones go
    // to neither map. The size shown to the player therefore leaves out the on-demand bundles.
    server.ForEach([&](const std::string& name, std::uint32_t crc) {
        if (!toDownload.count(name)) {
            current.Set(name, crc);
            return;
        }
        if (!BundleNames::IsOnDemand(name)) {
            bulk.Set(name, crc);
            m_assetSize += static_cast<double>(sizes[name]);
        }
        // The flag is lowered before the loop, and outdated names are passed to Check only while
        // it is still down.
        if (!TitleResourceLoadChecker::LoadedTitleResources) TitleResourceLoadChecker::Check(name);
    });
    // Raised only when the sum is complete, and before the wait, so the size can be shown while
    // this routine is paused.
    m_checkedAssetSize = true;

    co_await Engine::WaitUntil([this] { return m_canAssetBundleDownload; });

    // Cleared even when there is nothing to download, because the recorded list below leaves out
    // each name found in this set.
    m_dropped.clear();
    if (!bulk.empty()) {
        // From here on the list names only bundles whose stored copy is current;
        // each downloaded bundle is appended as it arrives.
        AssetManager::CreateCRCList(current, false);
        mbError = false;
        co_await LoadingDataRoutine(bulk);
    }

    bulk.clear();
    // After a failed bulk download the local list stays as LoadRoutine left it, naming the bundles
    // that were current before and those that arrived. User data is not marked and loadEndSubject
    // does not fire.
    if (mbError) {
        ResetAssetSizeCache();
        co_return;
    }
    co_await Engine::Resources::UnloadUnusedAssets();
    s_loadAllAsset = true;
    LocalUserDataController& local = GlobalData::Get().localUserData;
    // Reached only without a bulk error; bundles dropped by LoadRoutine do not count as one. From
    // now on AskForDownload uses the texts for a later download.
    local.first_download = 1;
    local.need_redownload_assetbundle = false;
    local.UserDataSave();
    co_await Engine::WaitForSeconds(0.1);

    // Fetched again because the waits above span frames in which the manager may have been
    // destroyed.
    manager = AssetManager::instance();
    if (!manager) co_return;
    // Outdated stored copies of on-demand bundles go before the list names their
    // new CRC, so that the list never calls an old copy current, even if the app
    // stops in between; the next use downloads them. A copy that stays (it could
    // not be deleted) keeps the bundle out of the list, to be checked again.
    std::unordered_set<std::string> stale;
    for (const std::string& name : download) {
        // The download list also holds the bulk bundles, which are passed over here. An on-demand
        // bundle the manager reports as downloaded keeps its file.
        if (!BundleNames::IsOnDemand(name) || manager->IsBundleDownloaded(name)) continue;
        AssetManager::ClearOldBundle(name);
        if (AssetManager::CheckExistBundle(name)) stale.insert(name);
    }
    // Every listed bundle with its expected CRC, on-demand ones included, except the
    // ones whose download was dropped: they are not current.
    BundleCrcMap recorded;
    // With five listed bundles, one dropped and another stale, three are written.
    server.ForEach([&](const std::string& name, std::uint32_t crc) {
        if (!m_dropped.count(name) && !stale.count(name)) recorded.Set(name, crc);
    });
    AssetManager::CreateCRCList(recorded, false);
    // Must follow the write above, so that the manager takes in the new list and not the one it
    // replaces.
    manager->ReloadCRCList();
    manager->LoadSceneBundle(toDownload.count(std::string(AssetManager::SCENE_ASSET_NAME)) > 0);

    // The end is announced only once the connector is idle, so loadEndSubject's listeners do not
    // start while a request is in flight.
    co_await Engine::WaitWhile([] { return ConnectorBusy(); });
    ResetAssetSizeCache();
    loadEndSubject.OnNext(Rx::Unit{});
}

// Call this after the check has measured the size. A size of exactly 0.0 means there is nothing to
// ask about and the download step starts at once, but 0.0 is also the value before any measurement
// and after ResetAssetSizeCache.
void AssetBundleLoad::AskForDownload() {
    if (m_assetSize == 0.0) {
        StartAssetBundleDownload();
        return;
    }
    const bool first = GlobalData::Get().localUserData.first_download == 0;
    using Key = GameStrings::Key;
    const std::string title = GameStrings::GetString(first ? Key::FirstAssetDownloadTitle : Key::AssetDownloadTitle);
    const std::string message = GameStrings::GetStringFormat(
        first ? Key::FirstAssetDownloadMessage : Key::AssetDownloadMessage, assetSizeStr());
    const auto modalSystem = ModalSystem();
    if (!modalSystem) {
        Engine::Log::Error("AssetBundleLoad: no modal system to ask \"" + title + "\" with");
        return;
    }
    const Engine::Handle<AssetBundleLoad> self(this);
    modalSystem->Open(std::make_shared<Modal::ModalErrorYesNo::Parameters>(
                          title, message,
                          [self] {
                              if (self) self->StartAssetBundleDownload();
                          },
                          [] {
                              // Looked up when the player declines, not when the dialog opens, so
                              // the neighbours registered at that moment are used.
                              if (IAssetBundleNeighbours* neighbours = AssetManager::Neighbours()) {
                                  neighbours->LoadTitleScene();
                              } else {
                                  Engine::Log::Warning(
                                      "AssetBundleLoad: no scene transition to load the title scene with");
                              }
                          }),
                      true);
}

// -- the bulk download

Engine::Routine AssetBundleLoad::LoadingDataRoutine(BundleCrcMap dict) {
    // Makes one pass over all bundles, one at a time, then repeats the failed ones in rounds. The
    // result is mbError, which the caller lowers beforehand and reads afterwards. The map is taken
    // by value, so the entries being walked stay valid across the waits.
    loadStartSubject.OnNext(Rx::Unit{});
    int count = 0;
    const int max = static_cast<int>(dict.size());
    m_downloadProgress.GaugeValue = 0.0f;
    m_downloadProgress.GaugeMax = 1.0f;
    m_downloadProgress.LoadCount = 0;
    m_downloadProgress.LoadMax = max;
    OnUpdateProgress();
    mRetryList.clear();

    for (const auto& [name, crc] : dict.Entries()) {
        co_await LoadRoutine(name, crc);
        // Counts finished attempts, not successes, so the count reaches the maximum even when some
        // bundles wait for a retry or were dropped.
        ++count;
        m_downloadProgress.LoadCount = count;
        m_downloadProgress.LoadMax = max;
        OnUpdateProgress();
        // Tested after each bundle, so a bad connection ends the pass early. A list of exactly
        // RETRY_CNT_MAX failures still goes on to the retry rounds.
        if (static_cast<int>(mRetryList.size()) > RETRY_CNT_MAX) {
            OpenShutDownModal("", std::string(kUnstableMessage));
            mbError = true;
            co_return;
        }
    }

    int round = 0;
    while (!mRetryList.empty()) {
        // LoadRoutine appends to mRetryList while this round runs, so the round walks its own
        // copy; walking the member itself would break when it grows.
        std::vector<std::string> taken = std::move(mRetryList);
        mRetryList.clear();
        // Counts completed rounds: if RETRY_ROUNDS were 2, rounds 0 and 1 would run and a bundle
        // still failing would end the download here. The remaining names go back into the member
        // first.
        if (round >= RETRY_ROUNDS) {
            mRetryList = std::move(taken);
            OpenShutDownModal("", std::string(kUnstableMessage));
            mbError = true;
            co_return;
        }
        Engine::Log::Info("==== Retry!! ====");
        for (const std::string& name : taken) co_await LoadRoutine(name, dict.Find(name).value_or(0));
        m_downloadProgress.GaugeValue = m_downloadProgress.GaugeMax;
        OnUpdateProgress();
        ++round;
    }
}

// Downloads one bundle and files the outcome in one of three ways: success adds a line to the
// local list, errorBreak puts the name in m_dropped without a retry, and any other ending puts it
// in mRetryList. It returns nothing, so callers read those members.
Engine::Routine AssetBundleLoad::LoadRoutine(std::string bundleName, std::uint32_t iCRC) {
    co_await Engine::WaitUntil([] {
        const auto manager = AssetManager::instance();
        return manager && manager->isReady();
    });
    const Engine::Handle<AssetManager> manager = AssetManager::instance();
    manager->ClearErrorFlags();
    // Each download keeps its own outcome, so an on-demand download running beside
    // this one cannot make it look failed or done.
    auto status = std::make_shared<BundleDownloadStatus>();
    (void)manager->StartCoroutine(manager->LoadBundleRoutine(bundleName, iCRC, status));
    while (true) {
        // Success is tested before the other flags, so a download that is both finished and
        // succeeded is not queued for a retry.
        if (status->succeeded) {
            BundleCrcMap line;
            line.Set(bundleName, iCRC);
            // Written as soon as the bundle has arrived, so an app that stops halfway keeps a
            // record of the finished ones.
            AssetManager::CreateCRCList(line, true);
            co_return;
        }
        // The gauge follows the current bundle alone, while LoadCount follows the whole set.
        m_downloadProgress.GaugeValue = status->progress;
        OnUpdateProgress();
        if (status->errorBreak) {
            m_dropped.insert(bundleName);
            co_return;
        }
        // The manager is tested as well because its coroutine fills the status; if it were gone,
        // no flag would change and this loop would never end.
        if (status->finished || !manager) {
            mRetryList.push_back(bundleName);
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

// -- confirming the list, starting again, quitting

void AssetBundleLoad::ConfirmList() {
    // Lowered before the request, so that a true left from an earlier confirmation is not read as
    // the answer to this one. The request has no failure handler, and a failure leaves the flag
    // down.
    s_csvChecked = false;
    const Engine::Handle<AssetBundleLoad> self(this);
    RequestList(
        [self](const Quarn::Api::ResponsePointer& response) {
            if (self) self->OnCSVDownload(response);
        },
        {});
}

void AssetBundleLoad::OnCSVDownload(const Quarn::Api::ResponsePointer& iResponse) {
    const std::string text = AssetBundleList::ListText(iResponse ? iResponse->JsonData : std::string());
    // Both sides are reduced texts, so a difference only in line feeds or double quotes does not
    // count: "a,1f,20" with or without a final line feed is the same list.
    if (text != s_csvString) {
        OpenShutDownModal("", std::string(kListChangedMessage));
        return;
    }
    s_csvChecked = true;
}

// Starts again from nothing: the stored bundles are cleared before the list is requested, and the
// answer takes the same path as in DownloadAssetBundleCsv. s_loadAllAsset stays down until a check
// gets past its bulk download. A list that arrives while another check runs is ignored.
void AssetBundleLoad::ReloadAllBundle() {
    loadStartSubject.OnNext(Rx::Unit{});
    m_downloadProgress = WaitingBoard::DownloadProgress{};
    m_downloadProgress.DetailsText = DownloadResourcesText();
    OnUpdateProgress();
    if (auto manager = AssetManager::instance()) manager->ClearBundles();
    s_loadAllAsset = false;
    const Engine::Handle<AssetBundleLoad> self(this);
    RequestList(
        [self](const Quarn::Api::ResponsePointer& response) {
            if (self) self->OnManifestDownload(response);
        },
        [self](int code, const std::string& message) { return self ? self->ReloadList(code, message) : false; });
}

void AssetBundleLoad::OpenShutDownModal(const std::string& iTitle, const std::string& iMessage) {
    const auto modalSystem = ModalSystem();
    if (!modalSystem) {
        Engine::Log::Error("AssetBundleLoad: no modal system to show \"" + iMessage + "\" with");
        return;
    }
    modalSystem->Open(std::make_shared<Modal::ModalErrorMessage::Parameters>(iTitle, iMessage), true);
    // The dialog can be fetched only after Open has been called. Its closing is what quits the
    // app, so without a modal system the message is just logged and the app runs on.
    const auto dialog = modalSystem->GetModal<Modal::ModalErrorMessage>();
    if (!dialog) return;
    // The subscription is tied to the dialog and ends with it.
    dialog->OnClosed()
        .Subscribe([](const Rx::Unit&) {
            if (IAssetBundleNeighbours* neighbours = AssetManager::Neighbours()) {
                neighbours->Quit();
            } else {
                Engine::Log::Warning("AssetBundleLoad: no application to quit");
            }
        })
        .AddTo(*dialog);
}
