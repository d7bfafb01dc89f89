#pragma once
// The client's gateway to downloadable content.
//
// The asset manager loads the bundle manifest from the content server, downloads
// one bundle at a time on request (checking its CRC-32 and storing the file as
// received), shares one download among everyone who asks for the same bundle on
// demand, opens stored bundles (read whole, descrambled in memory, loaded from
// memory) into a temporary cache that the scene transition empties at every scene
// change, hands out their assets, keeps the "scenes" bundle open, and deletes the
// local bundles for the cache clear.
//
// Local store. Every bundle is one file directly in the persistent data folder,
// named after the bundle with "/" written as "___" (BundleNames), holding the bytes
// exactly as the server sent them (scrambled; BundleDescrambler). The checksum list
// "CRCList" lives beside them. Names are checked before they touch a path or an
// address: an unsafe one is refused with a logged error. A new file replaces the
// old one atomically, so a failed or interrupted write leaves the previous copy
// whole, and a download whose bytes fail the CRC check leaves the store untouched.
//
// Downloads keep their outcome per download: on-demand downloads of different
// bundles may run at once, and each waiting caller hears its own bundle's result.
// progressVal, IsErrorBreak and IsErrorRetry describe the download that changed
// last, which is the one in progress while the bulk download runs alone.
//
// A scene component kept across scenes, one instance per run: a second copy
// destroys its object when it wakes. Destroying the instance ends its downloads:
// their requests are cancelled, and callers still waiting hear false.
//
// Main thread only.

#include "src/Common/UI/WaitingBoard.h"
#include "src/Data/AssetBundle/BundleCrcMap.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class IAssetBundleNeighbours;

namespace AssetManagerEvents {
// Told once whether the bundle was downloaded and stored.
using OnFinishLoadBundle = std::function<void(bool iSucceed)>;
} // namespace AssetManagerEvents

// The outcome of one bundle download, kept while it runs and after.
struct BundleDownloadStatus {
    // Received fraction, 0 to 1.
    float progress = 0.0f;
    bool finished = false;
    bool succeeded = false;
    // Failed in a way a retry cannot mend (the manifest does not list the bundle,
    // or its name is refused).
    bool errorBreak = false;
    // Failed, and may be tried again (time-out, transport or HTTP error, CRC
    // mismatch, the store refusing the write).
    bool errorRetry = false;
};

class AssetManager final : public Engine::Component {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr int MANIFEST_LOAD_LIMIT = 3;
    static constexpr float TIMEOUT_SECONDS = 300.0f;
    static constexpr std::string_view SCENE_ASSET_NAME = "scenes";
    // Attempts at writing a downloaded bundle before the download fails.
    static constexpr int WRITE_ATTEMPTS = 5;

    // An opened bundle of the temporary cache, with the unload choice made when it
    // was first opened.
    class AssetBundleTemporary {
    public:
        AssetBundleTemporary(std::shared_ptr<Engine::AssetBundle> bundle, bool unloadAllLoadedObjects)
            : m_AssetBundle(std::move(bundle)), m_IsUnloadAllLoadedObjects(unloadAllLoadedObjects) {}
        // Unloads the bundle, with its loaded assets when so chosen; nothing when gone.
        void unload();
        const std::shared_ptr<Engine::AssetBundle>& getAssetBundle() const { return m_AssetBundle; }

    private:
        std::shared_ptr<Engine::AssetBundle> m_AssetBundle;
        bool m_IsUnloadAllLoadedObjects;
    };

    // The callbacks waiting for one bundle's download, in the order they asked.
    class AssetBundleOnFinishedProcessor {
    public:
        void AddFinishLoadBundle(AssetManagerEvents::OnFinishLoadBundle callback);
        void OnFinishLoadBundle(bool iSucceed);

    private:
        std::vector<AssetManagerEvents::OnFinishLoadBundle> m_onFinishLoadBundleList;
    };

    AssetManager();
    ~AssetManager() override;

    // The one instance; null when there is none.
    static Engine::Handle<AssetManager> instance();

    // -- events of the bundle check, forwarded from the bundle list component

    Rx::Observable<Rx::Unit> OnLoadStart() const { return loadStartSubject; }
    Rx::Observable<Rx::Unit> OnLoadEnd() const { return loadEndSubject; }
    Rx::Observable<WaitingBoard::DownloadProgress> OnLoadProgress() const { return loadProgressSubject; }

    // -- state

    float progressVal() const { return m_progressVal; }
    bool IsErrorBreak() const { return mIsErrorBreak; }
    bool IsErrorRetry() const { return mIsErrorRetry; }
    void ClearErrorFlags();
    bool IsNetWorkError() const { return mIsNetWorkError; }
    bool IsAllBundleChecked() const { return mIsAllBundleChecked; }
    bool isReady() const { return static_cast<bool>(mManifest); }
    const std::shared_ptr<Engine::AssetBundleManifest>& Manifest() const { return mManifest; }
    int ManifestLoadRetryCount() const { return mManifestLoadRetryCount; }

    // -- manifest

    // Clears the network error flag and starts the manifest load.
    void LoadManifestToCall();
    // Runs the bundle list component's list request on that component and waits
    // for it; logs an error when the component is gone before it is done.
    Engine::Routine DownloadAssetBundleCsv();
    // The "connection unstable" dialog; its closing loads the title scene.
    void OpenConnectionErrorModalMessage();

    // -- downloads

    // Clears the error flags, starts the download of the bundle and returns false.
    bool LoadBundle(const std::string& bundleName, std::uint32_t iCRC);
    // Downloads and stores one bundle, recording its outcome in `status` (when
    // given) as well as in the shared flags; tells the bundle's waiting callers.
    Engine::Routine LoadBundleRoutine(std::string iBundleName, std::uint32_t iExpectedCRC,
                                      std::shared_ptr<BundleDownloadStatus> status = {});
    // On-demand download: the name is lower-cased and its CRC taken from the local
    // checksum list; a name not listed is told false at once. Callers asking for a
    // bundle whose download runs share it and are told in the order they asked.
    void AsyncLoadBundle(const std::string& iBundleName, AssetManagerEvents::OnFinishLoadBundle onFinish);
    // The same as a routine to wait for, without a callback.
    Engine::Routine AsyncLoadBundle(std::string iBundleName);
    // The expected CRC from the local checksum list (read on first need); 0 with a
    // warning for a name not listed.
    std::uint32_t GetCRC(const std::string& iBundleName);
    // Tells the bundle's waiting callers and forgets them; nothing when none wait.
    void OnDownloadFinish(const std::string& iBundleName, bool iSucceed);
    // Downloaded and stored during this run.
    bool IsBundleDownloaded(std::string_view bundleName) const;
    // Whether an on-demand download of the bundle is running.
    bool IsDownloading(std::string_view bundleName) const;

    static std::uint32_t GetCRC32(std::span<const std::uint8_t> iBytes);

    // -- the local checksum list

    // Writes one line per pair in their order, appending when add_write, else
    // replacing the file.
    // False (logged) when the file system refused.
    static bool CreateCRCList(const BundleCrcMap& iBundleCRCPairs, bool add_write);
    // Reads the file into the map; false (map untouched) when there is no file.
    static bool GetCRCList(BundleCrcMap& oBundleCRCPairs);
    // Reads the file again into the in-memory list.
    void ReloadCRCList();
    // The names of the server's bundles whose local copy is missing or outdated, in
    // the server list's order; deletes the local files of bundles the server no
    // longer lists. Works in slices of a second of real time. onProgress hears
    // (count so far, total server entries) for each bundle that needs a download.
    // The caller keeps the map and the list alive until the routine ends.
    Engine::Routine GetDownloadUrlsAsync(const BundleCrcMap& iBundleCRCPairs, std::vector<std::string>& oUrls,
                                         std::function<void(int examined, int total)> onProgress = {});

    // -- local files

    static std::string PersistentFolder();
    // The local file of the bundle; none (logged) for a name that is not safe.
    static std::optional<std::string> GetLocalBundlePath(std::string_view iBundleName);
    // The whole file at the path (descrambled when iIsDecrypt); none when missing.
    // Throws Engine::IOException for other failures of the file system.
    static std::optional<Bytes> ReadFile(const std::string& iPath, bool iIsDecrypt);
    static bool CheckExistBundle(std::string_view iBundleName);
    static void ClearOldBundle(std::string_view iBundleName);
    // Deletes every file directly in the persistent data folder: the bundles, the
    // checksum list and any other file there. Sub-folders (the preference store,
    // the master data) are left alone.
    static void ClearAllLocalBundles();
    // A checksum file beside a bundle file (its path + "_crc", the four CRC bytes
    // most significant first).
    static bool HasLocalCRC32Cache(const std::string& iBundlePath);
    static std::optional<std::uint32_t> LoadLocalCRC32Cache(const std::string& iBundlePath);
    static void CreateLocalCRC32Cache(const std::string& iBundlePath);

    // -- opened bundles and their assets

    // Reads and descrambles the bundle's local file and opens it from memory; none
    // when there is no file or it does not open (logged).
    static std::shared_ptr<Engine::AssetBundle> BundleLoadFromCacheSync(std::string_view iBundleName);
    // The bundle from the temporary cache, opened and cached on first use.
    static std::shared_ptr<Engine::AssetBundle> GetAssetBundleTemporary(const std::string& iBundleName,
                                                                        bool unloadAllLoadedObjects);

    // The asset named after the last "/"-part of the lower-cased bundle name, from
    // that bundle through the temporary cache; empty when the bundle is not there.
    // T is what Engine::AssetBundle::LoadAsset takes.
    template <class T>
    static auto GetAssetFromBundle(std::string_view bundleName, bool unloadAllLoadedObjects);
    // Every sprite of the packed texture named so; none when the bundle is not there.
    static std::optional<std::vector<std::shared_ptr<Engine::Sprite>>>
    GetAssetAllFromBundleAndPackingFile(std::string_view bundleName, bool unloadAllLoadedObjects);
    // The same on a bundle opened for the call and unloaded after it (its loaded
    // assets kept), leaving the temporary cache alone.
    template <class T>
    static auto GetAssetFromBundleNoCache(std::string_view bundleName);
    static std::optional<std::vector<std::shared_ptr<Engine::Sprite>>>
    GetAssetAllFromBundleAndPackingFileNoCache(std::string_view bundleName);

    // The object template registered at iPath, else the template of the bundle of
    // that name.
    static Engine::Template GetTemplate(std::string_view iPath);
    static Engine::Template GetTemplate(std::string_view iBundleName, std::string_view iAssetName);
    static Engine::Template GetTemplateFromBundle(std::string_view iBundleName, std::string_view iAssetName);
    static std::shared_ptr<Engine::Sprite>
    GetSpriteFromBundle(std::string_view iBundleName, std::string_view iAtlasName, std::string_view iSpriteName);

    static std::vector<std::string> GetLoadedAssetBundleNameList();
    static void ClearAllTemporaryAssetBundles();
    // Keeps the bundles whose names contain one of the entries (lower-cased).
    static void ClearAllTemporaryAssetBundles(const std::vector<std::string>& iExceptAssetBundleNameList);

    // Empties the temporary cache, closes the "scenes" bundle, forgets this run's
    // downloads and the in-memory checksum list.
    void ClearBundles();
    // Keeps the open "scenes" bundle unless the check downloaded it; otherwise opens
    // the stored one (as stored: it is not scrambled).
    void LoadSceneBundle(bool iIsDownloadedScenes);
    const std::shared_ptr<Engine::AssetBundle>& sceneAsset() const { return m_sceneAsset; }

    // -- path helpers

    static std::string GetAssetPathFromAssetBundle(std::string_view iBundleName, std::string_view iAssetName);
    static std::string GetAssetPathFromAssetBundle(std::string_view iPath);
    static std::string GetFileName(std::string_view path);

    // -- neighbours

    static void SetNeighbours(std::shared_ptr<IAssetBundleNeighbours> neighbours);
    static IAssetBundleNeighbours* Neighbours();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine LoadManifest();
    // Waits until the bundle list component exists, then re-publishes its events
    // for as long as this component lives.
    Engine::Routine ForwardBundleCheckEvents();
    void FinishDownload(const std::string& name, const std::shared_ptr<BundleDownloadStatus>& status, bool succeeded,
                        bool errorBreak, bool errorRetry);
    BundleCrcMap& LocalCRCList();

    // The bundle of the lower-cased name, opened for one call or through the
    // temporary cache, and the asset name: the last "/"-part of that name.
    static std::shared_ptr<Engine::AssetBundle> OpenNoCache(std::string_view bundleName, std::string& assetName);
    static std::shared_ptr<Engine::AssetBundle> OpenCached(std::string_view bundleName, bool unloadAllLoadedObjects,
                                                           std::string& assetName);

    Rx::Subject<Rx::Unit> loadStartSubject;
    Rx::Subject<Rx::Unit> loadEndSubject;
    Rx::Subject<WaitingBoard::DownloadProgress> loadProgressSubject;

    float m_progressVal = 0.0f;
    bool mIsErrorBreak = false;
    bool mIsErrorRetry = false;
    bool mIsNetWorkError = false;
    bool mIsAllBundleChecked = false;
    int mManifestLoadRetryCount = 0;
    std::shared_ptr<Engine::AssetBundleManifest> mManifest;
    std::vector<std::string> mDownloadSuccessBundles;
    std::shared_ptr<Engine::AssetBundle> m_sceneAsset;
    std::unordered_map<std::string, AssetBundleOnFinishedProcessor> m_AssetBundleOnFinishedProcessorDic;
    std::optional<BundleCrcMap> mLocalCRCList;
};

template <class T>
auto AssetManager::GetAssetFromBundle(std::string_view bundleName, bool unloadAllLoadedObjects) {
    using Result = decltype(std::declval<Engine::AssetBundle&>().template LoadAsset<T>(std::string_view{}));
    std::string assetName;
    const auto bundle = OpenCached(bundleName, unloadAllLoadedObjects, assetName);
    return bundle ? bundle->template LoadAsset<T>(assetName) : Result{};
}

template <class T>
auto AssetManager::GetAssetFromBundleNoCache(std::string_view bundleName) {
    using Result = decltype(std::declval<Engine::AssetBundle&>().template LoadAsset<T>(std::string_view{}));
    std::string assetName;
    const auto bundle = OpenNoCache(bundleName, assetName);
    if (!bundle) return Result{};
    Result asset = bundle->template LoadAsset<T>(assetName);
    bundle->Unload(false);
    return asset;
}
