// The asset manager against a content server on loopback: the manifest, single
// downloads with their checks, the local store, on-demand downloads, the temporary
// cache of opened bundles, the "scenes" bundle and the cache clear.

#include "tests/src/Data/AssetBundle/BundleFixture.h"

#include "src/Data/AssetBundle/BundleDescrambler.h"

#include "engine/assets/Sprite.h"
#include "engine/core/Templates.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace BundleTests {
namespace {

// Runs the asset manager against a local content server and checks both what it asks for and what
// it leaves on disk. SetUp publishes a small set of bundles; a test then readies a manager, which
// loads the manifest, and downloads either through the bulk routine with a status object or on
// demand with a callback. On-demand loads also need the checksum list, which those tests write
// before they make the manager. Tests of opening put files straight into the local store, so they
// need no manager. Coroutines and requests advance with the frames that PumpUntil, Frame and Step
// run.
const std::string kTitle = "sprites/02_update/00_title/title";
const std::string kIcon = "sprites/02_update/chara/chara_icon/chara_icon_1001";
const std::string kIcon2 = "sprites/02_update/chara/chara_icon/chara_icon_1002";

// A peer that accepts a connection and closes it at once: the connection drops
// before any answer.
class DroppingPeer {
public:
    // Binds to port zero of the loopback address, so the system picks a free port and tests
    // running side by side do not collide. The accepting thread starts last, when the listener and
    // the port are set.
    DroppingPeer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_listener, 8);
        // The length goes in as the buffer size and comes back as the size used; the call itself
        // tells which port was picked.
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            while (!m_stopping) {
                // The thread spends its time blocked here, so the stop flag alone cannot end it; a
                // failing accept is the other way out.
                const int client = ::accept(m_listener, nullptr, nullptr);
                if (client < 0) return;
                ::close(client);
            }
        });
    }
    // The order matters: the flag is set, then the shutdown wakes the blocked accept, and only
    // then can the join return. Joining first would wait for a connection that may not come, and
    // destroying a thread that is still joinable would end the process.
    ~DroppingPeer() {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    // The address says https although nothing here speaks TLS: the connection is closed before a
    // handshake can finish.
    std::string Host() const { return "https://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_listener = -1;
    int m_port = 0;
    // Atomic because the destructor writes it while the accepting thread reads it.
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

class AssetManagerTest : public BundleFixture {
protected:
    // Five bundles are added but one is kept out of the manifest, which is why the manifest test
    // counts four.
    void SetUp() override {
        content.AddBundle(kTitle, SpriteSheet("title", {"title_logo"}));
        content.AddBundle(kIcon, SpriteSheet("chara_icon_1001", {"chara_icon_1001"}));
        content.AddBundle(kIcon2, SpriteSheet("chara_icon_1002", {"chara_icon_1002"}));
        content.AddBundle("scenes", {TextEntry("readme", "scenes")});
        content.AddBundle("sprites/unlisted", SpriteSheet("unlisted", {"u"}), /*listedInManifest=*/false);
        content.Publish();
    }

    // Downloads one bundle the bulk way and waits for its end.
    std::shared_ptr<BundleDownloadStatus> Download(const Engine::Handle<AssetManager>& manager, const std::string& name,
                                                   std::uint32_t crc) {
        // The status is shared between this helper and the routine, and it outlives both in the
        // caller's hands. Clearing the manager's flags first makes IsErrorRetry speak of this
        // download and not of an earlier one.
        auto status = std::make_shared<BundleDownloadStatus>();
        manager->ClearErrorFlags();
        (void)manager->StartCoroutine(manager->LoadBundleRoutine(name, crc, status));
        PumpUntil([&] { return status->finished; }, "the download");
        return status;
    }

    // Takes the checksums from the content server, so a listed bundle passes its check unless a
    // fault is injected. A failed assertion leaves only this helper, not the calling test.
    void WriteCrcList(const std::vector<std::string>& names) {
        BundleCrcMap pairs;
        for (const auto& name : names) pairs.Set(name, content.Crc(name));
        ASSERT_TRUE(AssetManager::CreateCRCList(pairs, false));
    }
};

TEST_F(AssetManagerTest, LoadsTheManifestOnce) {
    auto manager = MakeAssetManager();
    EXPECT_FALSE(manager->isReady());
    manager->LoadManifestToCall();
    // IsAllBundleChecked says that the attempt has ended, well or badly; isReady says that there
    // is a manifest to use.
    PumpUntil([&] { return manager->IsAllBundleChecked(); });
    EXPECT_TRUE(manager->isReady());
    EXPECT_FALSE(manager->IsNetWorkError());
    EXPECT_EQ(manager->Manifest()->GetAllAssetBundles().size(), 4u);
    EXPECT_EQ(content.ManifestRequests(), 1);
    const auto requests = content.Server().Requests();
    EXPECT_NE(requests.back().target.find("Android?time="), std::string::npos) << requests.back().target;
    EXPECT_EQ(modal->Count(), 0u);
}

TEST_F(AssetManagerTest, TriesTheManifestThreeTimesThenOffersTheTitle) {
    // Two failures leave the third and last try to succeed, so three requests are counted.
    content.FailManifest(2);
    auto recovered = MakeAssetManager();
    recovered->LoadManifestToCall();
    PumpUntil([&] { return recovered->IsAllBundleChecked(); });
    EXPECT_TRUE(recovered->isReady());
    EXPECT_EQ(content.ManifestRequests(), 3);
    // The first manager must be gone before its successor is made; the frame lets the destruction
    // take effect.
    Engine::Object::Destroy(recovered->gameObject());
    Frame();

    content.FailManifest(3);
    auto manager = MakeAssetManager(); // a new instance starts counting afresh
    manager->LoadManifestToCall();
    PumpUntil([&] { return manager->IsAllBundleChecked(); });
    EXPECT_FALSE(manager->isReady());
    EXPECT_TRUE(manager->IsNetWorkError());
    // The server's count runs on over both managers: three requests from the first and three from
    // the second.
    EXPECT_EQ(content.ManifestRequests(), 6);
    ASSERT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->Last().title, "接続が不安定です");
    // The title is loaded when the dialog closes, not when it appears.
    EXPECT_EQ(neighbours->titleLoads, 0);
    modal->CloseLast();
    EXPECT_EQ(neighbours->titleLoads, 1);
}

TEST_F(AssetManagerTest, AManifestThatTakesTooLongTimesOut) {
    content.Server().Hold();
    auto manager = MakeAssetManager();
    manager->LoadManifestToCall();
    // Time is advanced only once the request has reached the server, so the seconds that follow
    // count against a request under way.
    PumpUntil([&] { return content.Server().HeldCount() == 1; });
    // The limit lies between 299 and 301 seconds. As 301 seconds are enough to end everything, a
    // time-out is not followed by further tries of the same length.
    Step(299.0);
    EXPECT_FALSE(manager->IsAllBundleChecked());
    Step(2.0);
    EXPECT_TRUE(manager->IsAllBundleChecked());
    EXPECT_TRUE(manager->IsNetWorkError());
    EXPECT_EQ(modal->Count(), 1u);
    content.Server().Release();
}

TEST_F(AssetManagerTest, DestroyingTheManagerCancelsItsRequestsAndTellsTheWaitingCallers) {
    WriteCrcList({kIcon});
    auto manager = ReadyAssetManager();
    content.Server().Hold();
    std::vector<bool> heard;
    // Collecting the answers in a list shows a missing or doubled call as well as a wrong one;
    // exactly one false is expected.
    manager->AsyncLoadBundle(kIcon, [&](bool ok) { heard.push_back(ok); });
    PumpUntil([&] { return content.Server().HeldCount() == 1; });

    Engine::Object::Destroy(manager->gameObject());
    Frame();
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(AssetManager::instance());
    content.Server().Release();
    // Five seconds of frames after the release give a late answer the chance to do harm: it must
    // neither store the file nor raise a dialog.
    for (int i = 0; i < 50; ++i) Frame(0.1);
    EXPECT_FALSE(Engine::Files::Exists(LocalFile(kIcon)));
    EXPECT_EQ(modal->Count(), 0u);
}

TEST_F(AssetManagerTest, ADownloadIsCheckedAndStoredAsReceived) {
    auto manager = ReadyAssetManager();
    const auto status = Download(manager, kTitle, content.Crc(kTitle));
    EXPECT_TRUE(status->succeeded);
    EXPECT_FLOAT_EQ(status->progress, 1.0f);
    EXPECT_TRUE(manager->IsBundleDownloaded(kTitle));
    // The file holds the served bytes unchanged, and its name is the bundle name with each slash
    // turned into three underscores, so the store is one flat folder.
    EXPECT_EQ(Stored(kTitle), content.Served(kTitle));
    EXPECT_TRUE(Engine::Files::Exists(Persistent() + "/sprites___02_update___00_title___title"));
    const auto requests = content.Server().Requests();
    // The bundle's CRC is sent as the time parameter, so a changed bundle has a changed address.
    EXPECT_NE(requests.back().target.find("title?time=" + std::to_string(content.Crc(kTitle))), std::string::npos);

    // Stored scrambled; opening descrambles.
    const auto sprite = AssetManager::GetSpriteFromBundle(kTitle, "title", "title_logo");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width(), 2);
}

TEST_F(AssetManagerTest, AFailedTransferLeavesThePreviousCopyWholeAndMayBeRetried) {
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {
        {"HTTP 500", Fault::Http500}, {"wrong CRC", Fault::WrongBytes}, {"truncated", Fault::Truncated}};
    auto manager = ReadyAssetManager();
    // Three bytes that are no bundle are enough, since the test compares the file and does not
    // open it.
    const std::vector<std::uint8_t> previous = {1, 2, 3};
    for (const Case& c : cases) {
        // Written anew for each fault, because the successful retry of the case before has
        // replaced it.
        Engine::Files::WriteAllBytes(LocalFile(kTitle), previous);
        content.FailNext(kTitle, c.fault);
        const auto failed = Download(manager, kTitle, content.Crc(kTitle));
        EXPECT_FALSE(failed->succeeded) << c.name;
        EXPECT_TRUE(failed->errorRetry) << c.name;
        EXPECT_FALSE(failed->errorBreak) << c.name;
        EXPECT_TRUE(manager->IsErrorRetry()) << c.name;
        EXPECT_EQ(Stored(kTitle), previous) << c.name;
        // One file means that the old copy is there and that the broken transfer left nothing
        // beside it.
        EXPECT_EQ(Engine::Files::ListFiles(Persistent()).size(), 1u) << c.name << ": no partial file";

        const auto retried = Download(manager, kTitle, content.Crc(kTitle));
        EXPECT_TRUE(retried->succeeded) << c.name;
        EXPECT_EQ(Stored(kTitle), content.Served(kTitle)) << c.name;
    }
}

TEST_F(AssetManagerTest, ADroppedConnectionIsARetryableFailure) {
    auto manager = ReadyAssetManager();
    DroppingPeer peer;
    // The server address is switched after the manager has its manifest, so that the bundle
    // request is the one that meets the dropped connection.
    App::Settings::Install(BuildSettingsWith({{"AssetServerUrl", peer.Host()}}));
    const auto status = Download(manager, kTitle, content.Crc(kTitle));
    EXPECT_FALSE(status->succeeded);
    EXPECT_TRUE(status->errorRetry);
    EXPECT_FALSE(Engine::Files::Exists(LocalFile(kTitle)));
}

TEST_F(AssetManagerTest, AStoreThatRefusesTheWriteIsTriedFiveTimes) {
    auto manager = ReadyAssetManager();
    // A folder at the file's path makes the write fail every time, however good the download was.
    std::filesystem::create_directories(LocalFile(kTitle)); // a folder where the file belongs
    const auto status = Download(manager, kTitle, content.Crc(kTitle));
    EXPECT_FALSE(status->succeeded);
    EXPECT_TRUE(status->errorRetry);
    std::size_t attempts = 0;
    // Each comparison adds one for a matching message and zero otherwise, so the sum is the number
    // of write attempts.
    for (const auto& entry : log.Entries()) attempts += entry.message.find("failed (attempt") != std::string::npos;
    EXPECT_EQ(attempts, 5u);
    // Something does exist at the path, but a folder does not count as a downloaded bundle.
    EXPECT_FALSE(manager->IsBundleDownloaded(kTitle));
}

TEST_F(AssetManagerTest, ABundleTheManifestDoesNotKnowOrAnUnsafeNameIsNeverRequested) {
    auto manager = ReadyAssetManager();
    for (const std::string& name : {std::string("sprites/unlisted"), std::string("../outside")}) {
        // The checksum is arbitrary: both names are turned down before it could matter. They end
        // with errorBreak because trying again could not help.
        const auto status = Download(manager, name, 1234);
        EXPECT_FALSE(status->succeeded) << name;
        EXPECT_TRUE(status->errorBreak) << name;
        EXPECT_FALSE(status->errorRetry) << name;
    }
    EXPECT_TRUE(content.BundleRequestLog().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"../outside\" is not a bundle name"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Error!\n" + kTitle + ",\n"));
}

TEST_F(AssetManagerTest, AManifestHashBeginningWithZerosIsAHash) {
    // The all-zero hash alone means "not listed"; a real hash may begin with "0000".
    auto manager = ReadyAssetManager();
    for (const std::string& name : manager->Manifest()->GetAllAssetBundles()) {
        EXPECT_TRUE(manager->Manifest()->GetAssetBundleHash(name).IsValid());
    }
    EXPECT_FALSE(manager->Manifest()->GetAssetBundleHash("sprites/unlisted").IsValid());
    // Four zero digits followed by ones: a test of the first digits alone would mistake this for
    // the all-zero hash.
    const auto leading = Engine::Hash128::Parse("0000ffffffffffffffffffffffffffff");
    ASSERT_TRUE(leading);
    EXPECT_TRUE(leading->IsValid());
}

TEST_F(AssetManagerTest, OnDemandCallersShareOneDownloadAndHearInTheOrderTheyAsked) {
    WriteCrcList({kIcon});
    auto manager = ReadyAssetManager();
    std::vector<std::string> heard;
    // The mixed-case spelling names the same bundle as kIcon, so the second call joins the first
    // one's download and the server sees one request.
    manager->AsyncLoadBundle("Sprites/02_update/Chara/chara_icon/CHARA_ICON_1001",
                             [&](bool ok) { heard.push_back(std::string("first ") + (ok ? "ok" : "failed")); });
    manager->AsyncLoadBundle(kIcon, [&](bool ok) { heard.push_back(std::string("second ") + (ok ? "ok" : "failed")); });
    EXPECT_TRUE(manager->IsDownloading(kIcon));
    PumpUntil([&] { return heard.size() == 2; });
    EXPECT_EQ(heard, (std::vector<std::string>{"first ok", "second ok"}));
    EXPECT_EQ(content.BundleRequests(kIcon), 1);
    EXPECT_FALSE(manager->IsDownloading(kIcon));
    EXPECT_EQ(Stored(kIcon), content.Served(kIcon));

    // It always downloads: callers try the stored copy first.
    heard.clear();
    manager->AsyncLoadBundle(kIcon, [&](bool ok) { heard.push_back(ok ? "again ok" : "again failed"); });
    PumpUntil([&] { return heard.size() == 1; });
    EXPECT_EQ(content.BundleRequests(kIcon), 2);
}

TEST_F(AssetManagerTest, OnDemandDownloadsRunningAtOnceReportTheirOwnOutcomes) {
    WriteCrcList({kIcon, kIcon2});
    auto manager = ReadyAssetManager();
    // The fault hits one of two downloads that overlap; an outcome kept in a place common to both
    // would reach the wrong caller.
    content.FailNext(kIcon, Fault::WrongBytes);
    std::optional<bool> first;
    std::optional<bool> second;
    manager->AsyncLoadBundle(kIcon, [&](bool ok) { first = ok; });
    manager->AsyncLoadBundle(kIcon2, [&](bool ok) { second = ok; });
    // The condition asks whether both callbacks have run, not what they reported: an optional
    // holding false still counts as set.
    PumpUntil([&] { return first && second; });
    EXPECT_EQ(first, false);
    EXPECT_EQ(second, true);
    EXPECT_FALSE(Engine::Files::Exists(LocalFile(kIcon)));
    EXPECT_TRUE(Engine::Files::Exists(LocalFile(kIcon2)));
}

TEST_F(AssetManagerTest, ANameTheChecksumListDoesNotHoldFailsAtOnce) {
    WriteCrcList({kIcon});
    auto manager = ReadyAssetManager();
    std::optional<bool> heard;
    manager->AsyncLoadBundle(kIcon2, [&](bool ok) { heard = ok; });
    // No frame has run since the call, so the callback was made from within AsyncLoadBundle.
    EXPECT_EQ(heard, false);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "存在しないアセットバンドルを読もうといてるぞ！ " + kIcon2));
    EXPECT_EQ(manager->GetCRC(kIcon), content.Crc(kIcon));
    Frame();
    EXPECT_TRUE(content.BundleRequestLog().empty());
}

TEST_F(AssetManagerTest, OpenedBundlesStayCachedUntilTheSceneChangeKeepsOnlyTheExceptedOnes) {
    const std::string cutin = "sprites/02_update/chara/chara_cutin/chara_cutin_1001";
    content.AddBundle(cutin, SpriteSheet("chara_cutin_1001", {"chara_cutin_1001"}));
    // Both bundles are put in the local store directly; the empty request log at the end shows
    // that opening them asked the server for nothing.
    StoreLocally(cutin);
    StoreLocally(kTitle);

    const auto sprites = AssetManager::GetAssetAllFromBundleAndPackingFile("Sprites/02_update/00_title/title", true);
    ASSERT_TRUE(sprites);
    ASSERT_EQ(sprites->size(), 1u);
    const auto cutinSprite = AssetManager::GetAssetFromBundle<Engine::Sprite>(cutin, true);
    ASSERT_TRUE(cutinSprite);
    // The names appear in lower case and in the order of opening, whatever spelling the caller
    // used.
    EXPECT_EQ(AssetManager::GetLoadedAssetBundleNameList(), (std::vector<std::string>{kTitle, cutin}));
    // The second request is served from the cache: the same bundle object.
    EXPECT_EQ(AssetManager::GetAssetBundleTemporary(kTitle, false),
              AssetManager::GetAssetBundleTemporary(kTitle, true));

    // A bundle without a local file gives none, and nothing is downloaded.
    EXPECT_FALSE(AssetManager::GetAssetFromBundle<Engine::Sprite>(kIcon, true));

    // The exception is a folder prefix, again matched without regard to case, so it keeps the
    // cutin bundle and lets the title go.
    AssetManager::ClearAllTemporaryAssetBundles({"Sprites/02_update/chara/chara_cutin/"});
    EXPECT_EQ(AssetManager::GetLoadedAssetBundleNameList(), std::vector<std::string>{cutin});
    EXPECT_TRUE((*sprites)[0]->IsDestroyed()) << "released with its loaded assets";
    EXPECT_FALSE(cutinSprite->IsDestroyed());
    AssetManager::ClearAllTemporaryAssetBundles();
    EXPECT_TRUE(AssetManager::GetLoadedAssetBundleNameList().empty());
    EXPECT_TRUE(cutinSprite->IsDestroyed());
    EXPECT_TRUE(content.BundleRequestLog().empty());
}

TEST_F(AssetManagerTest, NoCacheLoadsLeaveTheCacheAloneAndKeepTheirAssets) {
    StoreLocally(kTitle);
    const auto sprites = AssetManager::GetAssetAllFromBundleAndPackingFileNoCache(kTitle);
    ASSERT_TRUE(sprites);
    ASSERT_EQ(sprites->size(), 1u);
    // Unlike a cleared cache entry, whose sprites are destroyed with it, this load leaves its
    // sprites alive although no bundle stays listed.
    EXPECT_FALSE((*sprites)[0]->IsDestroyed());
    EXPECT_TRUE(AssetManager::GetLoadedAssetBundleNameList().empty());
    EXPECT_FALSE(AssetManager::GetAssetAllFromBundleAndPackingFileNoCache(kIcon));
}

TEST_F(AssetManagerTest, AStoredFileThatDoesNotOpenGivesNone) {
    // A hundred equal bytes are no bundle; the caller gets an empty result and the reason goes to
    // the log.
    Engine::Files::WriteAllBytes(LocalFile(kTitle), std::vector<std::uint8_t>(100, 7));
    EXPECT_FALSE(AssetManager::GetAssetFromBundle<Engine::Sprite>(kTitle, true));
    EXPECT_GE(log.Count(Engine::LogType::Error), 1u);
}

TEST_F(AssetManagerTest, TheScenesBundleOpensAsStoredAndStaysOpenUnlessReplaced) {
    auto manager = ReadyAssetManager();
    manager->LoadSceneBundle(false);
    EXPECT_FALSE(manager->sceneAsset()) << "no local file yet";
    StoreLocally("scenes");
    manager->LoadSceneBundle(false);
    const auto opened = manager->sceneAsset();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->Contains("readme"));
    manager->LoadSceneBundle(false);
    // A plain second call keeps the open bundle. Passing true opens the file again and unloads the
    // old bundle, so holders of the old handle find it no longer loaded.
    EXPECT_EQ(manager->sceneAsset(), opened);
    manager->LoadSceneBundle(true);
    EXPECT_NE(manager->sceneAsset(), opened);
    EXPECT_FALSE(opened->IsLoaded());

    manager->ClearBundles();
    EXPECT_FALSE(manager->sceneAsset());
}

TEST_F(AssetManagerTest, TheCacheClearDeletesTheFilesOfTheDataFolderButNotItsSubFolders) {
    StoreLocally(kTitle);
    WriteCrcList({kTitle});
    const std::string masterFolder = Persistent() + "/MasterData";
    Engine::Files::CreateDirectory(masterFolder);
    // This file stands for data in a sub-folder, which the clear must leave in place.
    Engine::Files::WriteAllText(masterFolder + "/table", "kept");
    Engine::PlayerPrefs::SetString("kept", "yes");
    Engine::PlayerPrefs::Save();

    AssetManager::ClearAllLocalBundles();
    EXPECT_TRUE(Engine::Files::ListFiles(Persistent()).empty());
    EXPECT_TRUE(Engine::Files::Exists(masterFolder + "/table"));
    // The preferences survive although no file is left directly in the data folder.
    EXPECT_TRUE(Engine::Files::Exists(Engine::DataPaths::PreferencesFile()));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("kept", ""), "yes");
}

TEST_F(AssetManagerTest, PathHelpers) {
    // The _ab ending is dropped and each folder gets a capital; without a file name, as in the
    // next case, the last part is taken as the asset and keeps its spelling.
    EXPECT_EQ(AssetManager::GetAssetPathFromAssetBundle("sprites_ab/chara/icon", "a.png"), "Sprites/Chara/Icon/a.png");
    EXPECT_EQ(AssetManager::GetAssetPathFromAssetBundle("templates_ab/battle/effect"), "Templates/Battle/effect");
    // The name is cut at its first dot, so a double extension goes as a whole.
    EXPECT_EQ(AssetManager::GetFileName("a/b/c.tar.gz"), "c");
    EXPECT_EQ(AssetManager::GetFileName("plain"), "plain");
}

TEST_F(AssetManagerTest, ALocalChecksumFileBesideABundle) {
    StoreLocally(kTitle);
    const std::string path = LocalFile(kTitle);
    EXPECT_FALSE(AssetManager::HasLocalCRC32Cache(path));
    // Storing a bundle does not create its checksum file; this call does, and the value read back
    // equals the server's CRC for the same bytes.
    AssetManager::CreateLocalCRC32Cache(path);
    EXPECT_TRUE(AssetManager::HasLocalCRC32Cache(path));
    EXPECT_EQ(AssetManager::LoadLocalCRC32Cache(path), content.Crc(kTitle));
}

} // namespace
} // namespace BundleTests
