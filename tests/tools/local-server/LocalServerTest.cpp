// The local server through the real client: accounts and identity, the master
// data loader, the bundle check and download, and the account take-over.

#include "tests/tools/local-server/ServerFixture.h"

#include "src/Api/Client/Account/TakeOverApi.h"
#include "src/Api/Response/Account/MasterVersionApiResponse.h"
#include "src/Data/AssetBundle/AssetBundleList.h"
#include "src/Data/AssetBundle/AssetBundleLoad.h"
#include "src/Data/Sprite/SpriteLoader.h"
#include "src/Data/User/Account/Tutorial.h"
#include "src/Data/User/BattleBase/BattleBaseTables.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Wallet/Wallet.h"

#include "engine/assets/Sprite.h"
#include "engine/crypto/Crc32.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace LocalServerTests {
namespace {

using Kind = UrlDefine::Kind;
using Quarn::Api::FormFields;
using Key = GameStrings::Key;
using AccountTests::DialogKind;
using LoaderTests::MasterVersionApiResponse;

// Has none of the fragments OnDemand looks for, so it counts as a bulk bundle and must arrive with
// the first check. It is written as it appears after the bundle folder in the request log, so it
// compares directly with the names from BundleDownloads.
const std::string kTitle = "sprites/02_update/00_title/title";
// Contains "sounds/voices", so OnDemand sets it apart from the bulk bundles and no whole check may
// fetch it.
const std::string kVoice = "sounds/voices/10001001";
// Frames of a millisecond: enough for the bundle check's own short waits.
constexpr double kFrame = 0.001;

// -- accounts and identity

TEST_F(ServerTest, ANewDeviceGetsAnAccountWithItsStartingRowsAndTheSameOneAfterARestartOfBoth) {
    // The new identity has no user id yet; the id read after the sign-in is the one the server
    // gave it.
    const Device device = NewDevice();
    ASSERT_TRUE(SignIn());
    const std::string userId = Current().userId;
    EXPECT_FALSE(userId.empty());
    EXPECT_EQ(Current().uuid, device.uuid);
    EXPECT_EQ(Current().hash, device.hash);
    EXPECT_EQ(Quarn::Domain::User::UnitList::Instance()->Count(), 6);
    EXPECT_EQ(Quarn::Domain::User::Wallet::Instance()->Coin().Value(), 10000u);
    EXPECT_FALSE(Quarn::Domain::User::Tutorial::Instance()->IsTutorial().Value()) << "the demo goes home";
    // The battle's training tables start at level 1: at 0 the sortie points and
    // the strategy gauge would find no row.
    const auto battleBase = Quarn::Domain::User::BattleBase::Instance();
    EXPECT_EQ(battleBase->ChargePointRateLevel(), 1);
    EXPECT_EQ(battleBase->MaxPointRateLevel(), 1);
    const auto strategyAttack = Quarn::Domain::User::BattleStrategyAttack::Instance();
    EXPECT_EQ(strategyAttack->AttackLevel(), 1);
    EXPECT_EQ(strategyAttack->ChargeLevel(), 1);
    EXPECT_EQ(GlobalData::Get().localUserData.master_version, 58) << "the sum of the sample tables' versions";
    EXPECT_EQ(GlobalData::Get().localUserData.assetbundle_version, 1);

    // The first server object is destroyed here, and the new one starts on the same data folder.
    // An account found afterwards can therefore only come from what was kept there.
    RestartBoth();
    EXPECT_EQ(Current().userId, userId) << "the client kept its identity";
    // RestartBoth resets the local user data but not the user rows in memory. Without this
    // clearing, the six units counted below could be those left from the first sign-in.
    Quarn::Domain::Usecase::UserUpdateReflection().AllClear();
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Current().userId, userId) << "the server kept the account";
    EXPECT_EQ(Quarn::Domain::User::UnitList::Instance()->Count(), 6);
    EXPECT_EQ(Received("GET /v1/User").size(), 1u) << "the restarted server answered";
}

TEST_F(ServerTest, AWrongHashAnswers100409AndTheClientAsksWithTheCode) {
    // The uuid stays valid and only the hash is computed from another string, so the mismatch
    // between the two is the one thing the server can object to.
    Device device = NewDevice();
    device.hash = LocalUserData::UuidCheck("another uuid");
    Become(device);
    // SignIn, unlike Send, does not claim the failure, so the connector opens its own dialog,
    // which the lines below inspect.
    EXPECT_FALSE(SignIn());
    ASSERT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->Last().kind, DialogKind::ErrorYesNo);
    EXPECT_EQ(modal->LastTitle(), GameStrings::GetString(Key::UserNotFoundErrorTitle));
    EXPECT_NE(modal->LastMessage().find("エラーID = 100409"), std::string::npos) << modal->LastMessage();
}

// Two real accounts are needed so that a user id or a hash can be valid in itself and still belong
// to the other device.
TEST_F(ServerTest, IdentityHeadersThatDoNotNameTheDevicesAccountAreRefusedWithTheirCodes) {
    NewDevice();
    ASSERT_TRUE(SignIn());
    const Device a = Current();
    NewDevice();
    ASSERT_TRUE(SignIn());
    const Device b = Current();
    struct Case {
        const char* what;
        Device device;
        int code;
    };
    // The hash is computed from the made-up uuid and so fits it, which leaves the unknown uuid as
    // the only ground for refusal.
    const Device unknown{"never-seen-" + a.uuid, "", LocalUserData::UuidCheck("never-seen-" + a.uuid)};
    // Each device lists uuid, user id and hash in that order. Taking b.userId or b.hash into a's
    // identity gives values the server knows but that do not belong together.
    const std::vector<Case> cases = {
        {"an unknown uuid with a user id", {unknown.uuid, a.userId, unknown.hash}, 100402},
        {"an unknown uuid without one, away from the account request", unknown, 100402},
        {"an unknown user id", {a.uuid, "987654321", a.hash}, 100404},
        {"a user id that is not the uuid's", {a.uuid, b.userId, a.hash}, 100409},
        {"a hash of another uuid", {a.uuid, a.userId, b.hash}, 100409},
    };
    // These are five failures in a row, one below the six at which the connector gives up. A
    // further failing case would need a successful request in between.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Become(c.device);
        EXPECT_EQ(Send(Kind::Home).failedCode, c.code);
    }
    // The same uuid, user id and hash that were mixed up above work when they are put together
    // again, so the refusals left account A usable.
    Become(a);
    const Outcome home = Send(Kind::Home);
    EXPECT_FALSE(home.failedCode);
    EXPECT_TRUE(home.answer);
}

// -- master data

TEST_F(ServerTest, TheFirstRunDownloadsEveryTableTheSecondNoneAndAChangedVersionThatTableOnly) {
    NewDevice();
    ASSERT_TRUE(SignIn());
    const Outcome versions = Send(Kind::MasterVersionList);
    const auto list = std::dynamic_pointer_cast<const MasterVersionApiResponse>(versions.answer);
    ASSERT_TRUE(list && list->Result);
    std::set<std::string> listed;
    for (const auto& entry : list->Result->VersionList) listed.insert(entry.Name);
    std::vector<std::string> expected;
    for (const std::string& name : names) {
        // Keeps only tables that are both in the fixture's names and in the server's version list;
        // a name found on one side alone is not expected to be downloaded.
        if (listed.count(name)) expected.push_back(name);
    }
    // Guards the comparison below, which would also pass if both lists were empty.
    ASSERT_GT(expected.size(), 40u);

    // A vector with a single true means that the loader reported its end exactly once, and as a
    // success.
    EXPECT_EQ(Run(versions.answer).finished, std::vector<bool>{true});
    std::vector<std::string> downloaded = Received("GET /v1/Masterdata?Name=");
    // Both lists are sorted because the check is about which tables were asked for, not in what
    // order. A table requested twice would still show up as an extra element.
    std::sort(downloaded.begin(), downloaded.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(downloaded, expected);
    for (const std::string& name : expected) EXPECT_EQ(RowCount(name), SampleRowCount(name)) << name;

    // With the tables emptied, the rows counted after the second run must have been loaded by that
    // run.
    EmptyAllTables();
    EXPECT_EQ(Run(Send(Kind::MasterVersionList).answer).finished, std::vector<bool>{true});
    // The request log keeps growing while the server lives, so an unchanged count means that the
    // second run asked for no table.
    EXPECT_EQ(Received("GET /v1/Masterdata?Name=").size(), expected.size()) << "read from the local files";
    EXPECT_EQ(RowCount("Units"), SampleRowCount("Units"));

    // The server's version sum changes: the next answer sends the client back
    // to the title, which loads the master data again.
    local->SetTableVersion("Units", 2);
    // The return value is left unused: what counts is that the answer's new version sum opens the
    // update dialog and sets need_redownload_master.
    SignIn();
    ASSERT_GE(modal->Count(), 1u);
    EXPECT_EQ(modal->LastTitle(), GameStrings::GetString(Key::UpdateDataTitle));
    EXPECT_TRUE(GlobalData::Get().localUserData.need_redownload_master);
    modal->CloseLast();
    Frame();
    EXPECT_EQ(Run(Send(Kind::MasterVersionList).answer).finished, std::vector<bool>{true});
    // The log still holds the first run's requests, so one changed table gives the old count plus
    // one, and the newest request stands at the back.
    const auto after = Received("GET /v1/Masterdata?Name=");
    ASSERT_EQ(after.size(), expected.size() + 1);
    EXPECT_EQ(after.back(), "Units");
    EXPECT_EQ(KeptVersions()["Units"], 2);
}

TEST_F(ServerTest, AnUnknownTableAnswers106001) {
    NewDevice();
    ASSERT_TRUE(SignIn());
    for (const std::string name : {"NoSuchTable", "../settings/settings", "EventStages"}) {
        SCOPED_TRACE(name);
        auto outcome = std::make_shared<Outcome>();
        // Send takes its address straight from the URL table and cannot add a query, so the
        // connector is called directly. Escaping keeps the slashes of "../settings/settings"
        // inside the Name value instead of making them part of the path.
        connector->WWW(UrlDefine::GetData(Kind::GetMasterData)->GetUrl() +
                           "?Name=" + Engine::WebRequest::EscapeUrl(name),
                       std::nullopt, UrlDefine::GetData(Kind::GetMasterData)->GetParse(), {},
                       [outcome](int code, const std::string&) {
                           outcome->failedCode = code;
                           // Returning true claims the failure, so no dialog opens.
                           return true;
                       });
        PumpUntilIdle();
        EXPECT_EQ(outcome->failedCode, 106001);
    }
}

// -- bundles

class BundleServerTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // These settings and the loader's static values outlive a single test, so they are put
        // back to a first-run state before the components exist. The sign-in comes before the
        // manifest is loaded.
        GlobalData::Get().localUserData.first_download = 0;
        GlobalData::Get().localUserData.need_redownload_assetbundle = true;
        AssetBundleLoad::SetLoadAllAsset(false);
        AssetBundleLoad::SetCsvString("");
        NewDevice();
        ASSERT_TRUE(SignIn());
        auto object = Engine::GameObject::Create("AssetManager");
        manager = object->AddComponent<AssetManager>();
        load = object->AddComponent<AssetBundleLoad>();
        Frame();
        // The handler captures the fixture, and AddTo ends the subscription together with the
        // manager. ends is only ever counted up, so a waiting caller compares it with an earlier
        // value.
        manager->OnLoadEnd().Subscribe([this](const Rx::Unit&) { ++ends; }).AddTo(*manager);
        manager->LoadManifestToCall();
        Pump([&] { return manager->IsAllBundleChecked(); }, "the manifest");
        ASSERT_TRUE(manager->isReady());
    }

    // Returns void because FAIL() leaves the function without a value. It leaves only Pump itself:
    // a caller goes on after a timeout, with the failure recorded.
    void Pump(const std::function<bool()>& done, const char* what) {
        if (!TestSupport::PumpUntil([&] { Frame(kFrame); }, done)) FAIL() << "gave up waiting for " << what;
    }

    // A whole check in which the player agrees to the download.
    void CheckAndAgree() {
        // Remembers how many checks have ended so far. In a second check ends is already above
        // zero, and only a rise past this value marks the end of the new one.
        const int before = ends;
        load->ResetResourceDownload();
        (void)manager->StartCoroutine(manager->DownloadAssetBundleCsv());
        // Also stops on a failed list, so that a failure is reported at once by the assertion
        // below instead of by running out of time.
        Pump([&] { return load->checkedAssetSize() || load->IsListFailed(); }, "the size");
        ASSERT_FALSE(load->IsListFailed());
        const std::size_t dialogs = modal->Count();
        load->AskForDownload();
        // A dialog appears only when there is something to download. Answering without this test
        // would, in a check that finds nothing new, reach for a dialog opened earlier.
        if (modal->Count() > dialogs) modal->AnswerLast(true);
        Pump([&] { return ends > before || load->IsError(); }, "the end of the check");
        ASSERT_FALSE(load->IsError());
    }

    // The bundles downloaded so far, by name, in order.
    std::vector<std::string> BundleDownloads() const {
        std::vector<std::string> names;
        for (std::string target : Received("GET /assetbundle/000001/EncryptedAndroid/")) {
            // Cuts off a query, so "a/title?x=1" becomes "a/title"; without a question mark find
            // gives npos and the whole name stays.
            target = target.substr(0, target.find('?'));
            // Android and assetbundles.csv lie in the same folder but are not counted as bundles,
            // so reading the list, as ServerList does too, leaves the count alone.
            if (target != "Android" && target != "assetbundles.csv") names.push_back(target);
        }
        return names;
    }

    std::optional<BundleList> ServerList() {
        // Asks the server directly rather than through the asset manager, so the expected names
        // and CRCs do not depend on what the client stored.
        Engine::WebRequest request =
            Engine::WebRequest::Get(local->BaseUrl() + "/assetbundle/000001/EncryptedAndroid/assetbundles.csv");
        request.Send();
        PumpUntil([&] { return request.IsDone(); }, "the list");
        std::string error;
        auto list = AssetBundleList::Parse(request.Text(), error);
        // Does not stop on a bad list, because a function that returns a value cannot use ASSERT.
        // The result is then empty, and the caller has to test it.
        EXPECT_TRUE(list) << error;
        return list;
    }

    // Matches the fragments anywhere in the name: "sounds/voices/10001001" is on demand,
    // "sprites/02_update/00_title/title" is not.
    static bool OnDemand(const std::string& name) {
        for (const char* text : {"sounds/voices", "02_update/chara/chara_cutin", "02_update/chara/chara_icon"}) {
            if (name.find(text) != std::string::npos) return true;
        }
        return false;
    }

    Engine::Handle<AssetManager> manager;
    Engine::Handle<AssetBundleLoad> load;
    int ends = 0;
};

TEST_F(BundleServerTest, TheFirstCheckDownloadsEveryBulkBundleWithGoodCrcsTheSecondNoneAChangedBundleItAlone) {
    CheckAndAgree();
    const auto list = ServerList();
    ASSERT_TRUE(list);
    std::vector<std::string> bulk;
    for (const auto& entry : list->entries) {
        if (!OnDemand(entry.name)) bulk.push_back(entry.name);
    }
    // Makes sure that the equality below compares real downloads and not two empty lists.
    ASSERT_GE(bulk.size(), 7u);
    std::vector<std::string> downloads = BundleDownloads();
    std::sort(downloads.begin(), downloads.end());
    std::sort(bulk.begin(), bulk.end());
    EXPECT_EQ(downloads, bulk);
    BundleCrcMap stored;
    ASSERT_TRUE(AssetManager::GetCRCList(stored));
    for (const auto& entry : list->entries) {
        // The CRC is stored for every entry of the list, on-demand bundles included. A stored CRC
        // therefore does not mean that the file is already on the device.
        EXPECT_EQ(stored.Find(entry.name), entry.crc) << entry.name;
        // On-demand bundles have not been fetched by the check, so there is no local file to read
        // for them.
        if (OnDemand(entry.name)) continue;
        const auto bytes = Engine::Files::ReadAllBytes(*AssetManager::GetLocalBundlePath(entry.name));
        ASSERT_TRUE(bytes) << entry.name;
        EXPECT_EQ(Engine::Crypto::Crc32(*bytes), entry.crc) << entry.name;
    }
    EXPECT_TRUE(AssetBundleLoad::loadAllAsset());
    EXPECT_TRUE(manager->sceneAsset()) << "the scenes bundle opens without descrambling";
    // The pictures descramble with the settings' pad.
    const auto title = SpriteLoader::GetSpriteFromAssetBundle(kTitle, "title");
    ASSERT_TRUE(title);
    // The width of the old picture, against which the replaced one is told apart at the end of the
    // test.
    EXPECT_EQ(title->rect().width, 320);

    const std::size_t before = BundleDownloads().size();
    CheckAndAgree();
    EXPECT_EQ(BundleDownloads().size(), before) << "nothing changed";

    // A new title picture: only its bundle goes again.
    const std::filesystem::path picture = folder / "new-title";
    std::filesystem::create_directories(picture);
    std::filesystem::copy_file(std::string(QUARN_FIXTURES_DIR) + "/assets/pack/icons/itemicon.png",
                               picture / "title.png");
    // The folder holds title.png, so the new picture is found under the same sprite name.
    // BundleDownloads looks under 000001 only, so the changed bundle has to be served from the
    // same version folder.
    local->ReplaceBundle(kTitle, picture.string());
    // The sprite read above came from the old bundle. Bundles still held are let go first, so that
    // the later read gets the new file.
    AssetManager::ClearAllTemporaryAssetBundles();
    CheckAndAgree();
    const auto after = BundleDownloads();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), kTitle);
    BundleCrcMap updated;
    ASSERT_TRUE(AssetManager::GetCRCList(updated));
    // stored was filled before the replacement and serves as the old state; the check must have
    // written the new CRC over it.
    EXPECT_NE(updated.Find(kTitle), stored.Find(kTitle));
    const auto changed = SpriteLoader::GetSpriteFromAssetBundle(kTitle, "title");
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->rect().width, 320);
}

TEST_F(BundleServerTest, AVoiceBundleDownloadsOnFirstUse) {
    CheckAndAgree();
    const auto downloads = BundleDownloads();
    EXPECT_TRUE(
        std::none_of(downloads.begin(), downloads.end(), [](const std::string& name) { return OnDemand(name); }));
    // Empty until the callback has run, which keeps "not answered yet" apart from "answered with a
    // failure".
    std::optional<bool> fetched;
    manager->AsyncLoadBundle(kVoice, [&](bool ok) { fetched = ok; });
    Pump([&] { return fetched.has_value(); }, "the voice");
    EXPECT_EQ(fetched, true);
    EXPECT_EQ(BundleDownloads().back(), kVoice);
}

// -- take-over

class TakeOverServerTest : public ServerTest {
protected:
    // Asks for a password for whichever device is current. It returns an empty string when no
    // result came, so a caller checks the length or uses it in a check that would then fail.
    std::string IssuePassword() {
        std::string password;
        Quarn::Api::Connector::TakeOverApi().RequestPassword(
            [&](const std::shared_ptr<const Quarn::Api::Response::TakeOverApiResponse>& answer) {
                if (answer && answer->Result) password = answer->Result->Password;
            });
        PumpUntilIdle();
        return password;
    }
    // A take-over check; its failure code. The connector gives up after six
    // failures in a row, so a successful request follows each failed one.
    std::optional<int> Check(const std::string& userId, const std::string& password) {
        // Sends only the check, not the run that moves an account, so the current device keeps its
        // own account even when the password is right.
        const auto code = Send(Kind::TakeOverCheck, FormFields{{"UserId", userId}, {"Password", password}}).failedCode;
        if (code) {
            // The current device must have a working account, or this request fails as well and
            // the row of failures goes on.
            EXPECT_FALSE(Send(Kind::Home).failedCode);
        }
        return code;
    }
};

TEST_F(TakeOverServerTest, ATakeOverMovesTheAccountToTheNewDeviceAndTheOldOneGets110010) {
    NewDevice();
    ASSERT_TRUE(SignIn());
    const Device a = Current();
    const std::string password = IssuePassword();
    ASSERT_EQ(password.size(), 10u);

    NewDevice();
    ASSERT_TRUE(SignIn());
    const Device b = Current();
    ASSERT_NE(b.userId, a.userId);
    bool moved = false;
    // Goes through the client's own take-over flow. The test sends no run request itself, so the
    // single POST to TakeOver/Run counted below comes from that flow.
    Quarn::Api::Connector::TakeOverApi().RequestCheck(a.userId, password, [&] { moved = true; });
    PumpUntilIdle();
    ASSERT_TRUE(moved);
    EXPECT_EQ(Current().userId, a.userId);
    EXPECT_EQ(Current().uuid, b.uuid);
    EXPECT_EQ(Current().hash, b.hash);
    EXPECT_EQ(Received("POST /v1/TakeOver/Run").size(), 1u);
    // The user id above was only read from local data. Signing in again shows that the server,
    // too, links B's uuid and hash with A's account.
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Current().userId, a.userId) << "device B now has A's account";

    // The password is used up; a third device gets 110011.
    const Device taken = Current();
    NewDevice();
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Check(a.userId, password), 110011);
    Become(taken);
    ASSERT_TRUE(SignIn());

    // A's old uuid still carries the moved user id. The dialog count is taken relative to this
    // point because earlier steps may have opened dialogs.
    Become(a);
    const std::size_t dialogs = modal->Count();
    EXPECT_FALSE(SignIn());
    ASSERT_EQ(modal->Count(), dialogs + 1);
    EXPECT_EQ(modal->Last().kind, DialogKind::ErrorYesNo);
    EXPECT_EQ(modal->LastTitle(), GameStrings::GetString(Key::AlreadyTakeoverErrorTitle));
}

TEST_F(TakeOverServerTest, FiveWrongPasswordsAnswer110015AndOnesOwnAccount110017) {
    NewDevice();
    ASSERT_TRUE(SignIn());
    const Device a = Current();
    const std::string password = IssuePassword();
    EXPECT_EQ(Check(a.userId, password), 110017);
    // A user id that does not go with the password gets the same code as a wrong password does
    // below.
    EXPECT_EQ(Check("999999", password), 110016);

    NewDevice();
    ASSERT_TRUE(SignIn());
    // The first four wrong passwords answer 110016 and the fifth already answers 110015. The
    // owner's own attempt above does not count towards the five, nor do the Home requests inside
    // Check reset them.
    for (int wrong = 1; wrong <= 4; ++wrong) EXPECT_EQ(Check(a.userId, "wrong-" + std::to_string(wrong)), 110016);
    EXPECT_EQ(Check(a.userId, "wrong-5"), 110015);
    EXPECT_EQ(Check(a.userId, password), 110015) << "the right password no longer helps";

    // A new password on device A ends the lock.
    const Device b = Current();
    // The password belongs to the account of the device that asks, so the test becomes A to renew
    // it and B again to use it.
    Become(a);
    const std::string renewed = IssuePassword();
    Become(b);
    // 110016 instead of 110015 shows that the lock is gone, while the old password now counts as
    // simply wrong.
    EXPECT_EQ(Check(a.userId, password), 110016) << "the old password is gone";
    EXPECT_FALSE(Check(a.userId, renewed));
}

} // namespace
} // namespace LocalServerTests
