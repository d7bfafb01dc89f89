#pragma once
// The bundle check of each start: fetch the content server's bundle list through
// the request connector, compare it with the local checksum list, choose which
// bundles are downloaded now (the bulk) and which only when first needed (the
// on-demand families, BundleNames::IsOnDemand), report the size, wait for the
// player's consent, download the bulk one bundle after another with retry rounds,
// record the result, and afterwards confirm that the list did not change meanwhile.
//
// What the check keeps safe:
//   - a list that does not read is reported (OnLoadFailed, IsListFailed) instead
//     of leaving the title flow waiting;
//   - a list delivered again while a check runs is ignored;
//   - the stored copies of changed bundles stay until their new copies are
//     written (bulk bundles) or the check has completed (on-demand bundles), so
//     declining the download loses nothing;
//   - a bundle whose download failed is never recorded as current in "CRCList".
//
// A scene component kept across scenes, on the asset manager's object; one
// instance per run. Main thread only.

#include "src/Api/Connector/ConnectOne.h"
#include "src/Common/UI/WaitingBoard.h"
#include "src/Data/AssetBundle/BundleCrcMap.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class AssetBundleLoad final : public Engine::Component {
public:
    // Most failed bundles allowed in the first pass of a bulk download.
    static constexpr int RETRY_CNT_MAX = 50;
    // Retry rounds after the first pass: a bundle is tried at most seven times.
    static constexpr int RETRY_ROUNDS = 6;

    AssetBundleLoad();
    ~AssetBundleLoad() override;

    // The one instance; null when there is none.
    static Engine::Handle<AssetBundleLoad> Instance();

    Rx::Observable<Rx::Unit> OnLoadStart() const { return loadStartSubject; }
    Rx::Observable<Rx::Unit> OnLoadEnd() const { return loadEndSubject; }
    Rx::Observable<WaitingBoard::DownloadProgress> OnLoadProgress() const { return loadProgressSubject; }
    // The list did not read; the check stopped before asking for consent.
    Rx::Observable<Rx::Unit> OnLoadFailed() const { return loadFailedSubject; }

    const WaitingBoard::DownloadProgress& downloadProgress() const { return m_downloadProgress; }
    bool canAssetBundleDownload() const { return m_canAssetBundleDownload; }
    bool checkedAssetSize() const { return m_checkedAssetSize; }
    // Bytes of the bulk download.
    double assetSize() const { return m_assetSize; }
    // assetSize in MiB with one decimal, then "MB" (12,939,264 bytes give "12.3MB").
    std::string assetSizeStr() const;
    // The download was given up (too many failures).
    bool IsError() const { return mbError; }
    bool IsListFailed() const { return m_listFailed; }
    bool IsChecking() const { return m_checking; }
    // Names of the bundles that failed in the current pass or round.
    const std::vector<std::string>& RetryList() const { return mRetryList; }
    // Bundles of the last bulk download that were dropped (unknown to the manifest).
    const std::unordered_set<std::string>& DroppedBundles() const { return m_dropped; }

    // Process-wide: the last check finished its download; the list text of the last
    // check; the confirming list equalled it.
    static bool loadAllAsset();
    static void SetLoadAllAsset(bool value);
    static const std::string& csvString();
    static void SetCsvString(std::string value);
    static bool csvChecked();
    static void SetCsvChecked(bool value);

    // Requests the list once the asset manager holds a manifest.
    Engine::Routine DownloadAssetBundleCsv();
    // The list request's success: starts the check unless one runs.
    void OnManifestDownload(const Quarn::Api::ResponsePointer& iResponse);
    // The check and the bulk download.
    Engine::Routine AssetBundlesCheck(std::string str);
    // The list request's failure: queues a fresh request and lets the connector's
    // own dialog run (false).
    bool ReloadList(int iCode, const std::string& iErrorMsg);

    void StartAssetBundleDownload() { m_canAssetBundleDownload = true; }
    void ResetResourceDownload() { m_canAssetBundleDownload = false; }
    void ResetAssetSizeCache();

    // The size prompt of the title flow, once checkedAssetSize is set: with nothing
    // to download the download starts at once; otherwise a yes/no question (the
    // first download's texts while first_download is 0, else the later ones) whose
    // yes starts the download and whose no returns to the title scene.
    void AskForDownload();

    Engine::Routine LoadingDataRoutine(BundleCrcMap dict);
    Engine::Routine LoadRoutine(std::string bundleName, std::uint32_t iCRC);

    // Confirms the list after the download: clears csvChecked and requests it again.
    void ConfirmList();
    void OnCSVDownload(const Quarn::Api::ResponsePointer& iResponse);

    // A full check from the start.
    void ReloadAllBundle();
    // An error message whose closing quits the application.
    void OpenShutDownModal(const std::string& iTitle, const std::string& iMessage);

    void SetWaitingBoard(int loadMin, int loadMax);
    void SetWaitingBoardProgress(float progressValue, int loadCount, int loadMax);
    void OnUpdateProgress();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool RequestList(Quarn::Api::SucceededCallback onSuccess, Quarn::Api::FailedFunction onFailed);

    Rx::Subject<Rx::Unit> loadStartSubject;
    Rx::Subject<Rx::Unit> loadEndSubject;
    Rx::Subject<WaitingBoard::DownloadProgress> loadProgressSubject;
    Rx::Subject<Rx::Unit> loadFailedSubject;
    WaitingBoard::DownloadProgress m_downloadProgress;
    bool m_canAssetBundleDownload = false;
    bool m_checkedAssetSize = false;
    double m_assetSize = 0.0;
    std::vector<std::string> mRetryList;
    std::unordered_set<std::string> m_dropped;
    bool mbError = false;
    bool m_listFailed = false;
    bool m_checking = false;
};
