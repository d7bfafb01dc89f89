// The bundle check of a start against a content server on loopback: the list
// through the request connector, the comparison, the size prompt, the bulk
// download with its retries and failure caps, the completion steps and the
// confirming list.

#include "tests/src/Data/AssetBundle/BundleFixture.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/Data/AssetBundle/AssetBundleList.h"
#include "src/Data/AssetBundle/AssetBundleLoad.h"
#include "src/Data/AssetBundle/TitleResourceLoadChecker.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace BundleTests {
namespace {

// Plays the resource check of a start from the server's list to the finished download. The manager
// requests the list, the load component compares it with the local one and works out a size,
// AskForDownload prompts if there is something to fetch, and an end event marks completion.
// CheckUntilSize covers the first half and CheckAndAgree the whole, and most tests run one, change
// the server's content and run again. Both components sit on one game object and need the manifest
// first. The tests judge by request counts, stored files, the local list and the dialogs.
const std::string kTitle = "sprites/02_update/00_title/title";
const std::string kItems = "sprites/01_permanent/itemicon/itemicon";
const std::string kSkills = "sprites/01_permanent/common/skillicon/skillicon";
const std::string kIcon = "sprites/02_update/chara/chara_icon/chara_icon_1001";
const std::string kMotion = "templates/charamotion/chara_1001";

// Frames of a millisecond: enough for the check's own short waits, far below
// every time-out.
constexpr double kFrame = 0.001;

class BundleCheckTest : public BundleFixture {
protected:
    void SetUp() override {
        // The user data and the flags of AssetBundleLoad are shared by the whole process, so each
        // test sets them back to those of a player who has downloaded nothing.
        GlobalData::Get().localUserData.first_download = 0;
        GlobalData::Get().localUserData.need_redownload_assetbundle = true;
        AssetBundleLoad::SetLoadAllAsset(false);
        AssetBundleLoad::SetCsvString("");
        content.AddBundle("scenes", {TextEntry("readme", "scenes")});
        content.AddBundle(kTitle, SpriteSheet("title", {"title_logo"}));
        content.AddBundle(kItems, SpriteSheet("itemicon", {"item_icon_1"}));
        content.AddBundle(kSkills, SpriteSheet("skillicon", {"skill_1"}));
        content.AddBundle(kIcon, SpriteSheet("chara_icon_1001", {"chara_icon_1001"}));
        content.AddBundle(kMotion, {TemplateEntry("chara_1001", "Test/CharaMotion")});
        content.Publish();

        auto object = Engine::GameObject::Create("AssetManager");
        manager = object->AddComponent<AssetManager>();
        load = object->AddComponent<AssetBundleLoad>();
        (void)Quarn::Api::APIConnector::Instance();
        // One frame passes before the events are subscribed and the manifest is requested, so the
        // new components have started.
        Frame();
        // The count of end events is how the tests notice that a check has completed, and
        // completed once.
        manager->OnLoadEnd().Subscribe([this](const Rx::Unit&) { ++ends; }).AddTo(*manager);
        manager->OnLoadProgress()
            .Subscribe([this](const WaitingBoard::DownloadProgress& p) { progress.push_back(p); })
            .AddTo(*manager);
        manager->LoadManifestToCall();
        PumpUntil([&] { return manager->IsAllBundleChecked(); }, "the manifest");
    }

    // Requests the list and runs the check until the size is known (or the list failed).
    void CheckUntilSize() {
        // The reset comes before the request, so a size left from an earlier check cannot satisfy
        // the wait.
        load->ResetResourceDownload();
        (void)manager->StartCoroutine(manager->DownloadAssetBundleCsv());
        // A list that fails yields no size; without the second condition the wait would run on for
        // nothing.
        PumpUntil([&] { return load->checkedAssetSize() || load->IsListFailed(); }, "the size", kFrame);
    }

    // A whole check in which the player agrees to the download.
    void CheckAndAgree() {
        // Remembering the count lets the helper serve for a second or third check in the same
        // test.
        const int before = ends;
        CheckUntilSize();
        const std::size_t dialogs = modal->Count();
        load->AskForDownload();
        // With nothing to download there is no prompt, and answering would hit an older dialog, so
        // the answer depends on a new one having appeared.
        if (modal->Count() > dialogs) modal->AnswerLast(true);
        PumpUntil([&] { return ends > before || load->IsError(); }, "the end of the check", kFrame);
    }

    BundleCrcMap LocalList() const {
        BundleCrcMap pairs;
        AssetManager::GetCRCList(pairs);
        return pairs;
    }

    // Builds the expected local list from the text the server sends now. The text must parse, as
    // the result is used without a test.
    BundleCrcMap ServerList() const {
        std::string error;
        const auto list = AssetBundleList::Parse(content.ListText(), error);
        BundleCrcMap pairs;
        for (const auto& entry : list->entries) pairs.Set(entry.name, entry.crc);
        return pairs;
    }

    // Takes a copy, so two lists can be compared without making the order of downloads part of the
    // expectation.
    std::vector<std::string> Sorted(std::vector<std::string> names) const {
        std::sort(names.begin(), names.end());
        return names;
    }

    Engine::Handle<AssetManager> manager;
    Engine::Handle<AssetBundleLoad> load;
    // Runs on over every check of a test and also when the manager is replaced, hence the waits
    // for 2 or 3.
    int ends = 0;
    std::vector<WaitingBoard::DownloadProgress> progress;
};

TEST_F(BundleCheckTest, TheFirstDownloadFetchesEveryBulkBundleAndRecordsTheWholeList) {
    CheckUntilSize();
    // Four of the six bundles count towards the size; the character icon and the motion are
    // fetched on demand and left out.
    const double bulkBytes = static_cast<double>(content.Served("scenes").size() + content.Served(kTitle).size() +
                                                 content.Served(kItems).size() + content.Served(kSkills).size());
    EXPECT_EQ(load->assetSize(), bulkBytes);
    EXPECT_TRUE(TitleResourceLoadChecker::LoadedTitleResources);
    EXPECT_TRUE(content.BundleRequestLog().empty()) << "nothing before consent";

    load->AskForDownload();
    ASSERT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->Last().title, "データダウンロード");
    // The prompt carries the size in full-width brackets, in the same text that assetSizeStr
    // gives.
    EXPECT_NE(modal->Last().message.find("（" + load->assetSizeStr() + "）"), std::string::npos)
        << modal->Last().message;
    modal->AnswerLast(true);
    PumpUntil([&] { return ends == 1; }, "the end", kFrame);

    EXPECT_EQ(Sorted(content.BundleRequestLog()), Sorted({"scenes", kTitle, kItems, kSkills}));
    for (const std::string& name : {std::string("scenes"), kTitle, kItems, kSkills}) {
        EXPECT_EQ(Stored(name), content.Served(name)) << name;
    }
    EXPECT_FALSE(Engine::Files::Exists(LocalFile(kIcon)));
    // The icon has no file yet but is in the list, because an on-demand load takes its CRC from
    // there.
    EXPECT_EQ(LocalList().Entries(), ServerList().Entries()) << "on-demand bundles are listed before they are fetched";
    EXPECT_TRUE(AssetBundleLoad::loadAllAsset());
    EXPECT_EQ(GlobalData::Get().localUserData.first_download, 1);
    EXPECT_FALSE(GlobalData::Get().localUserData.need_redownload_assetbundle);
    EXPECT_TRUE(manager->sceneAsset());
    // The size flag falls back once the check has ended, ready for the next one.
    EXPECT_FALSE(load->checkedAssetSize());
    ASSERT_FALSE(progress.empty());
    // Progress counts the bulk bundles, so it ends at 4 of 4 and not at 6.
    EXPECT_EQ(progress.back().LoadCount, 4);
    EXPECT_EQ(progress.back().LoadMax, 4);
    EXPECT_EQ(progress.back().DetailsText, "データをダウンロードしています");

    // The on-demand bundle now downloads on first use, with the CRC the list named.
    std::optional<bool> fetched;
    manager->AsyncLoadBundle(kIcon, [&](bool ok) { fetched = ok; });
    PumpUntil([&] { return fetched.has_value(); });
    EXPECT_EQ(fetched, true);
}

TEST_F(BundleCheckTest, ASecondRunDownloadsNothingAndStillCompletes) {
    CheckAndAgree();
    const std::size_t requests = content.BundleRequestLog().size();
    const std::size_t dialogs = modal->Count();
    CheckUntilSize();
    EXPECT_EQ(load->assetSize(), 0.0);
    EXPECT_FALSE(TitleResourceLoadChecker::LoadedTitleResources);
    load->AskForDownload();
    // A size of zero makes AskForDownload go straight to the completion steps, which still raise
    // the end event.
    EXPECT_EQ(modal->Count(), dialogs) << "no prompt";
    PumpUntil([&] { return ends == 2; }, "the end", kFrame);
    EXPECT_EQ(content.BundleRequestLog().size(), requests);
    EXPECT_EQ(LocalList().Entries(), ServerList().Entries());
}

TEST_F(BundleCheckTest, AChangedBundleDownloadsAloneAndDecliningLosesNothing) {
    CheckAndAgree();
    content.ChangeBundle(kItems);
    content.Publish();
    // The copy and the list are taken before the check, to show that neither the comparison nor
    // the refusal touches them.
    const auto oldCopy = Stored(kItems);
    const auto oldList = LocalList().Entries();
    const std::size_t requests = content.BundleRequestLog().size();

    CheckUntilSize();
    EXPECT_EQ(load->assetSize(), static_cast<double>(content.Served(kItems).size()));
    load->AskForDownload();
    EXPECT_EQ(modal->Last().title, "追加データダウンロード");
    modal->AnswerLast(false);
    EXPECT_EQ(neighbours->titleLoads, 1);
    EXPECT_EQ(Stored(kItems), oldCopy) << "the stored copy is kept until its new copy is written";
    EXPECT_EQ(LocalList().Entries(), oldList);
    EXPECT_EQ(content.BundleRequestLog().size(), requests);

    // The title flow starts again; this time the player agrees.
    Engine::Object::Destroy(load->gameObject());
    Frame();
    auto object = Engine::GameObject::Create("AssetManager");
    manager = object->AddComponent<AssetManager>();
    load = object->AddComponent<AssetBundleLoad>();
    Frame();
    // The new manager starts without listeners, so the end event must be subscribed again; the
    // counter simply goes on.
    manager->OnLoadEnd().Subscribe([this](const Rx::Unit&) { ++ends; }).AddTo(*manager);
    manager->LoadManifestToCall();
    PumpUntil([&] { return manager->IsAllBundleChecked(); });
    CheckAndAgree();
    // One more request than before: of all the bundles, just the changed one is fetched.
    EXPECT_EQ(content.BundleRequestLog().size(), requests + 1);
    EXPECT_EQ(content.BundleRequestLog().back(), kItems);
    EXPECT_EQ(Stored(kItems), content.Served(kItems));
    EXPECT_EQ(LocalList().Find(kItems), content.Crc(kItems));
}

TEST_F(BundleCheckTest, AChangedOnDemandBundleNeedsNoPromptAndGoesOnceTheListNamesItsNewCrc) {
    CheckAndAgree();
    // Stands for an icon fetched by earlier use. The first check listed it but stored no file.
    StoreLocally(kIcon);
    content.ChangeBundle(kIcon);
    content.RemoveBundle(kSkills);
    content.Publish();
    const std::size_t dialogs = modal->Count();
    CheckUntilSize();
    EXPECT_EQ(load->assetSize(), 0.0);
    // The dropped bundle's file is gone as soon as the size is known, before AskForDownload is
    // called. The outdated icon is looked for after the end event.
    EXPECT_FALSE(Engine::Files::Exists(LocalFile(kSkills))) << "a bundle the server dropped is deleted";
    load->AskForDownload();
    EXPECT_EQ(modal->Count(), dialogs);
    PumpUntil([&] { return ends == 2; }, "the end", kFrame);
    EXPECT_FALSE(Engine::Files::Exists(LocalFile(kIcon)));
    // The list already names the new CRC although the file is gone, so the next use of the icon
    // fetches the new bytes.
    EXPECT_EQ(LocalList().Find(kIcon), content.Crc(kIcon));
    EXPECT_FALSE(LocalList().Contains(kSkills));
}

// Marks a file undeletable for as long as it lives (where the file system and
// the rights allow it), to stand for a stored copy that cannot be removed.
class Undeletable {
public:
    // Records whether the flag could be set; callers ask IsSet and skip their test if not.
    explicit Undeletable(const std::string& path) : m_path(path) { m_set = SetFlag(true); }
    ~Undeletable() { Release(); }
    // May be called more than once: after an early release the destructor does nothing. The flag
    // has to be cleared at some point, or the file could not be deleted afterwards.
    void Release() {
        if (m_set) SetFlag(false);
        m_set = false;
    }
    bool IsSet() const { return m_set; }

private:
    bool SetFlag(bool on) const {
        // Read-only is enough for the flag calls, and it must be: an immutable file cannot be
        // opened for writing, so the flag could not be cleared again.
        const int fd = ::open(m_path.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            // Changes the one bit and writes the other flags back as they were read.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    std::string m_path;
    // True only while the flag is known to be on the file.
    bool m_set = false;
};

TEST_F(BundleCheckTest, AnOutdatedOnDemandCopyThatStaysIsNeverListedAsCurrent) {
    CheckAndAgree();
    StoreLocally(kIcon);
    // Kept to prove at the end that the change really gave the bundle another CRC.
    const std::uint32_t old = content.Crc(kIcon);
    content.ChangeBundle(kIcon);
    content.Publish();
    Undeletable stuck(LocalFile(kIcon));
    if (!stuck.IsSet()) GTEST_SKIP() << "files cannot be made undeletable here";
    CheckUntilSize();
    load->AskForDownload();
    PumpUntil([&] { return ends == 2; }, "the end", kFrame);
    EXPECT_TRUE(Engine::Files::Exists(LocalFile(kIcon)));
    // Listing the new CRC would make the old file pass as current, so the bundle is left out of
    // the list and the next check meets it again.
    EXPECT_FALSE(LocalList().Contains(kIcon)) << "the list would call the old copy current";
    EXPECT_GE(log.Count(Engine::LogType::Error), 1u);
    EXPECT_NE(content.Crc(kIcon), old);

    // Once it can go, the next check removes it and lists the new CRC.
    stuck.Release();
    // With the flag gone the same steps now delete the file, and the bundle returns to the list
    // with its new CRC.
    CheckUntilSize();
    load->AskForDownload();
    PumpUntil([&] { return ends == 3; }, "the end", kFrame);
    EXPECT_FALSE(Engine::Files::Exists(LocalFile(kIcon)));
    EXPECT_EQ(LocalList().Find(kIcon), content.Crc(kIcon));
}

TEST_F(BundleCheckTest, FailedBundlesAreRetriedInRounds) {
    // The last argument is how many requests fail: one failure and a success make two requests for
    // the items, two failures and a success make three for the skills.
    content.FailNext(kItems, Fault::Http500, 1);
    content.FailNext(kSkills, Fault::Truncated, 2);
    CheckAndAgree();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(content.BundleRequests(kItems), 2);
    EXPECT_EQ(content.BundleRequests(kSkills), 3);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "==== Retry!! ===="));
    EXPECT_EQ(Stored(kSkills), content.Served(kSkills));
    EXPECT_EQ(LocalList().Entries(), ServerList().Entries());
}

TEST_F(BundleCheckTest, ABundleThatAlwaysFailsIsTriedSevenTimesThenTheAppQuits) {
    content.FailAlways(kItems, Fault::WrongBytes);
    CheckAndAgree();
    EXPECT_TRUE(load->IsError());
    // The rounds of retries are limited: seven requests in all, then the check ends in an error
    // without the end event, and the flags of a finished download stay unset.
    EXPECT_EQ(content.BundleRequests(kItems), 7);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(AssetBundleLoad::loadAllAsset());
    EXPECT_EQ(GlobalData::Get().localUserData.first_download, 0);
    // The first dialog is the consent to the download, the last the message about the failure;
    // closing that one quits the app.
    ASSERT_GE(modal->Count(), 2u);
    EXPECT_EQ(modal->Last().title, "");
    EXPECT_EQ(modal->Last().message,
              "通信が不安定です。\n通信環境がいい場所に移動し、再度お試しください。\nアプリを終了します。");
    modal->CloseLast();
    EXPECT_EQ(neighbours->quits, 1);
    // What was downloaded is listed, so the next start fetches only what is missing.
    const BundleCrcMap local = LocalList();
    EXPECT_FALSE(local.Contains(kItems));
    EXPECT_TRUE(local.Contains(kTitle));
    EXPECT_TRUE(local.Contains("scenes"));
    // On-demand bundles enter the list when a check completes, so after a failed one the icon is
    // missing too.
    EXPECT_FALSE(local.Contains(kIcon));
}

TEST_F(BundleCheckTest, TheFiftyFirstFailureOfTheFirstPassEndsItAtOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 52; ++i) {
        // Two digits with a leading zero keep the names in the same order when sorted as when
        // added.
        char name[40];
        std::snprintf(name, sizeof(name), "texts/bulk_%02d", i);
        names.push_back(name);
        content.AddBundle(name, {TextEntry("t", name)});
        content.FailAlways(name, Fault::Http500);
    }
    content.Publish();
    // The manifest is loaded again so that the manager knows the new bundles; one it does not know
    // would be dropped without a request.
    manager->LoadManifestToCall();
    PumpUntil([&] { return manager->IsAllBundleChecked(); });
    CheckAndAgree();
    EXPECT_TRUE(load->IsError());
    // The bundle at index 50 is the 51st failure. Its single request shows that no retry round
    // follows, and the one after it is not asked for at all.
    EXPECT_EQ(content.BundleRequests(names[50]), 1);
    EXPECT_EQ(content.BundleRequests(names[51]), 0) << "not attempted after the 51st failure";
    EXPECT_EQ(load->RetryList().size(), 51u);
}

TEST_F(BundleCheckTest, ABundleTheManifestDoesNotKnowIsDroppedAndNotRecordedAsCurrent) {
    content.AddBundle("sprites/unlisted", SpriteSheet("unlisted", {"u"}), /*listedInManifest=*/false);
    content.Publish();
    manager->LoadManifestToCall();
    PumpUntil([&] { return manager->IsAllBundleChecked(); });
    CheckAndAgree();
    // An unknown bundle does not make the check fail: it completes and merely keeps the name among
    // the dropped ones.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(content.BundleRequests("sprites/unlisted"), 0);
    EXPECT_FALSE(LocalList().Contains("sprites/unlisted"));
    EXPECT_TRUE(LocalList().Contains(kTitle));
    EXPECT_TRUE(load->DroppedBundles().count("sprites/unlisted"));
}

TEST_F(BundleCheckTest, AListThatDoesNotReadIsReportedAndDownloadsNothing) {
    int failures = 0;
    load->OnLoadFailed().Subscribe([&](const Rx::Unit&) { ++failures; }).AddTo(*load);
    // A line holds a name, a CRC and a size; this CRC with its 0x does not read, and that turns
    // down the whole list.
    content.SetListBody("scenes,0x12,10");
    CheckUntilSize();
    EXPECT_TRUE(load->IsListFailed());
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(load->checkedAssetSize());
    // The failed check is closed, not left running, so a later list would not be turned away as a
    // second one.
    EXPECT_FALSE(load->IsChecking());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the bundle list does not read"));
    EXPECT_TRUE(content.BundleRequestLog().empty());
}

TEST_F(BundleCheckTest, AListDeliveredAgainWhileACheckRunsIsIgnored) {
    auto answer = std::make_shared<Quarn::ApiBase::Response::JsonResponseBase>();
    answer->JsonData = content.ListText();
    // The answer is handed over directly, without the connector, so that the second delivery falls
    // inside the first check.
    load->OnManifestDownload(answer);
    EXPECT_TRUE(load->IsChecking());
    load->OnManifestDownload(answer);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "arrived while a check runs"));
    PumpUntil([&] { return load->checkedAssetSize(); }, "the size", kFrame);
    // Starts the download without the prompt.
    load->StartAssetBundleDownload();
    PumpUntil([&] { return ends == 1; }, "the end", kFrame);
    // Further frames let a second check, had one been started, show itself by another end event or
    // request.
    for (int i = 0; i < 20; ++i) Frame(kFrame);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(content.BundleRequests(kTitle), 1);
}

TEST_F(BundleCheckTest, TheSizeIsShownInMegabytesWithOneDecimal) {
    char crc[16];
    // Eight upper-case hexadecimal digits, the form in which the list carries a CRC.
    std::snprintf(crc, sizeof(crc), "%08X", content.Crc(kTitle));
    content.SetListBody(kTitle + "," + crc + ",12939264");
    CheckUntilSize();
    EXPECT_EQ(load->assetSize(), 12939264.0);
    // A megabyte is 1048576 bytes here: 12939264 / 1048576 is about 12.34, shown as 12.3. Dividing
    // by a million would show 12.9.
    EXPECT_EQ(load->assetSizeStr(), "12.3MB");
}

TEST_F(BundleCheckTest, TheConfirmingListMustEqualTheOneChecked) {
    CheckAndAgree();
    // Line feeds and quotes do not count.
    std::string reshaped = content.ListText();
    // Taking out the quotes and adding a line feed changes the text but not what it lists, so the
    // confirmation must still succeed.
    reshaped.erase(std::remove(reshaped.begin(), reshaped.end(), '"'), reshaped.end());
    content.SetListBody(reshaped + "\n");
    load->ConfirmList();
    // The flag is down right after the call and rises when the answer has been compared.
    EXPECT_FALSE(AssetBundleLoad::csvChecked());
    PumpUntil([&] { return AssetBundleLoad::csvChecked(); }, "the confirmation", kFrame);

    content.ChangeBundle(kItems);
    content.Publish();
    const std::size_t dialogs = modal->Count();
    load->ConfirmList();
    PumpUntil([&] { return modal->Count() > dialogs; }, "the dialog", kFrame);
    // With one bundle changed the flag stays down, and the player is told to restart; the app
    // quits when that dialog is closed.
    EXPECT_FALSE(AssetBundleLoad::csvChecked());
    EXPECT_EQ(modal->Last().message, "更新を確認しました。\nアプリを閉じてから再度起動しなおしてください。");
    modal->CloseLast();
    EXPECT_EQ(neighbours->quits, 1);
}

TEST_F(BundleCheckTest, TheListComponentDestroyedWhileItWaitsEndsTheManagersRequestWithAnError) {
    load->ResetResourceDownload();
    // The routine's handle is kept so the test can see that it ends by itself.
    const Engine::Coroutine request = manager->StartCoroutine(manager->DownloadAssetBundleCsv());
    Frame(kFrame); // the list component now waits before it sends the request
    ASSERT_FALSE(request.IsDone());
    // Destroys the one component and not its game object, so the manager lives on and has to
    // notice that its partner is gone.
    Engine::Object::Destroy(load);
    PumpUntil([&] { return request.IsDone(); }, "the manager's routine", kFrame);
    EXPECT_FALSE(load);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "destroyed before its list was requested"));
    for (int i = 0; i < 200; ++i) Frame(kFrame); // nothing of the list component runs on
    EXPECT_EQ(content.ListRequests(), 0);
}

TEST_F(BundleCheckTest, AFailedListRequestIsSentAgain) {
    // One failure: the first list request fails and the following ones are answered.
    content.FailList(1);
    load->ResetResourceDownload();
    (void)manager->StartCoroutine(manager->DownloadAssetBundleCsv());
    PumpUntil([&] { return log.Contains(Engine::LogType::Warning, "ErrorLoadList"); }, "the failure", kFrame);
    PumpUntil([&] { return modal->Count() >= 1; }, "the connector's dialog", kFrame);
    // The player asks the connector to resend: now both the resend and the fresh
    // request deliver the list, and the check runs once.
    modal->AnswerLast(true);
    PumpUntil([&] { return load->checkedAssetSize(); }, "the size", kFrame);
    // Three requests: the failed one, the player's resend and the fresh one.
    PumpUntil([&] { return content.ListRequests() >= 3; }, "both requests", kFrame);
    PumpUntil([&] { return log.Contains(Engine::LogType::Warning, "arrived while a check runs"); }, "the second list",
              kFrame);
    // The size prompt has not been asked for, so the one check that was started is still open.
    EXPECT_TRUE(load->IsChecking());
}

} // namespace
} // namespace BundleTests
