// The title flow end to end: the shipped script against the local server, and
// the flow's scenarios steered through the server's controls.

#include "tests/src/App/Title/SceneManager/TitleFlowFixture.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/Title/SceneManager/TitleSceneManager.h"
#include "src/App/Title/Startup/TermsOfService.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalErrorYesNo.h"
#include "src/Common/Modal/ModalShutDown.h"
#include "src/Common/UI/Loading/NowLoading.h"
#include "src/Data/Master/Loader/MasterData.h"
#include "tests/support/LogCapture.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Application.h"
#include "engine/threading/ThreadPool.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <future>

namespace TitleFlowTests {
namespace {

using Quarn::Debug::PlayScript;

// A start from a data folder that has been through a first run: no terms, no
// tracking question, nothing to download.
constexpr const char* kReturningRun = R"(wait-for TitleCanvas/StartButton
wait 0.5
tap TitleCanvas/StartButton
wait-for WaitingBoard/Window/StartButton
wait 0.5
tap WaitingBoard/Window/StartButton
wait-for HomeCanvas/HomeHeading
expect-scene Home
)";

// A first run up to the waiting start button: the terms agreed, the tracking
// question answered.
constexpr const char* kToStartButton = R"(wait-for ModalTermsOfService(Clone)/Window/ApplyButton
wait 0.5
tap ModalTermsOfService(Clone)/Window/ApplyButton
wait-for ModalAppTrackingConfirm(Clone)/Window/CloseButton
wait 0.5
tap ModalAppTrackingConfirm(Clone)/Window/CloseButton
wait 0.5
)";

// The server's requests as the flow's steps: runs of table and bundle
// downloads are one step each; the bundles fetched on demand (voices, cut-ins)
// and the terms page are left out.
std::vector<std::string> Steps(const std::vector<std::string>& requests) {
    // The list to compare with: "tables", a voice file, "tables" comes out as a single "tables",
    // because the voice is skipped before it can become the last step.
    std::vector<std::string> steps;
    for (const std::string& request : requests) {
        std::string step;
        // The order of the tests matters for the bundle paths: the manifest, the voices and the
        // cut-ins have to be picked out before the general "/EncryptedAndroid/" test, which would
        // otherwise turn them into "bundles". A request that fits nowhere keeps its own text, so
        // an unexpected one shows by name in a failed comparison.
        if (request == "GET /v1/AppVersion")
            step = "version";
        else if (request == "GET /v1/User")
            step = "user";
        else if (request == "GET /v1/Masterdata/VersionList")
            step = "master versions";
        else if (request == "GET /v1/Masterdata")
            step = "tables";
        else if (request.ends_with("/EncryptedAndroid/Android"))
            step = "manifest";
        else if (request.ends_with("/assetbundles.csv"))
            step = "list";
        else if (request.find("/sounds/voices/") != std::string::npos ||
                 request.find("/chara_cutin/") != std::string::npos || request.find("/Webview/") != std::string::npos)
            continue;
        else if (request.find("/EncryptedAndroid/") != std::string::npos)
            step = "bundles";
        else
            step = request;
        // Just these two are merged. Other repeats stay separate, since two "version" or two
        // "list" in a row are part of what the tests check.
        if ((step == "tables" || step == "bundles") && !steps.empty() && steps.back() == step) continue;
        steps.push_back(step);
    }
    return steps;
}

TEST_F(TitleFlowTest, TheShippedScriptPlaysAFirstRunToHomeAndASecondRunGoesStraightThere) {
    const auto first = Play(ShippedScript());
    ASSERT_EQ(first.status(), PlayScript::Status::Finished) << first.failure();
    // The first download brings the title picture, so the title shows again
    // before the way home.
    EXPECT_EQ(first.ScenePathText(), "Title \xE2\x86\x92 Title \xE2\x86\x92 Home");
    // Read it as two passes. Up to the second "list" is the first title: one version check before
    // the terms, one at the start tap, then the account, the tables and the bundles. From the
    // third "version" on it is the reloaded title, which asks for neither the master versions nor
    // the tables again in the same run.
    EXPECT_EQ(Steps(Requests()),
              (std::vector<std::string>{"version", "version", "user", "master versions", "tables", "manifest", "list",
                                        "bundles", "list", "version", "user", "manifest", "list", "list"}));
    EXPECT_EQ(first.shots().size(), 10u);
    for (const auto& shot : first.shots()) EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    // Once, although the title scene ran twice in this process.
    ASSERT_EQ(iap->initialized.size(), 1u) << "the store starts once, after the master data";
    EXPECT_FALSE(iap->initialized[0].empty());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);

    Restart();
    // The server is not restarted, so its log goes on growing; the second run's requests are the
    // ones from this index on.
    const std::size_t before = server->RequestLog().size();
    // Stops as soon as the start button is there, so the picture can be looked at before anything
    // is tapped. The next script then goes on from the same title.
    ASSERT_EQ(Play("wait-for TitleCanvas/StartButton\n").status(), PlayScript::Status::Finished);
    const auto picture = Engine::GameObject::Find("TitleCanvas/TitlePicture");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->GetComponent<Engine::Image>()->sprite()) << "the downloaded title picture shows";
    const auto second = Play(kReturningRun);
    ASSERT_EQ(second.status(), PlayScript::Status::Finished) << second.failure();
    EXPECT_EQ(second.ScenePathText(), "Title \xE2\x86\x92 Home");
    const auto all = Requests();
    // Requests() gives one entry for each log line, so the index taken from the raw log fits this
    // list too.
    EXPECT_EQ(Steps({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}),
              (std::vector<std::string>{"version", "user", "master versions", "manifest", "list", "list"}))
        << "the tables are read from the local files and nothing is downloaded";
}

// Compares whole entries, method and path together, so counting "GET /v1/Masterdata" would not
// take in the version list below it. The query has already been cut off by Requests().
int Count(const std::vector<std::string>& requests, const std::string& request) {
    return static_cast<int>(std::count(requests.begin(), requests.end(), request));
}

// Looked up anew at each call, because the manager goes with its scene and a reloaded title has
// another one. With no title loaded the handle is empty.
Engine::Handle<Quarn::Application::Title::SceneManager::TitleSceneManager> Manager() {
    return Engine::Object::FindObjectOfType<Quarn::Application::Title::SceneManager::TitleSceneManager>();
}

TEST_F(TitleFlowTest, AnOutdatedAppGetsTheShutDownDialogWhoseButtonOpensTheStorePageAndQuits) {
    // No frame has run since the boot asked for the title, so the limit stands before the client's
    // version check.
    server->SetLowestAppVersion("99.0.0");
    // The version check comes before the terms, so this dialog is the first thing to wait for; the
    // script does not have to agree to anything.
    const auto shown = Play("wait-for ModalShutDown(Clone)/Window/DecideButton\n");
    ASSERT_EQ(shown.status(), PlayScript::Status::Finished) << shown.failure();
    const auto dialog = Engine::Object::FindObjectOfType<Quarn::Common::Modal::ModalShutDown>();
    ASSERT_TRUE(dialog && dialog->_message && dialog->_title);
    EXPECT_EQ(dialog->_title->text(), "");
    EXPECT_EQ(dialog->_message->text(), "最新のアプリがあります。\n更新して再起動をお願いいたします。");
    EXPECT_FALSE(Engine::GameObject::Find("ModalTermsOfService(Clone)")) << "the terms wait for a current app";

    // The half second, 15 frames, lets the dialog settle before the tap. The one after it leaves
    // time for the address to be opened and the quit to be asked for.
    const auto tapped = Play("wait 0.5\ntap ModalShutDown(Clone)/Window/DecideButton\nwait 0.5\n");
    ASSERT_EQ(tapped.status(), PlayScript::Status::Finished) << tapped.failure();
    // The store page is built on the API address, which here is the test's own server. The quit is
    // recorded as a request, so the test can go on and read it.
    EXPECT_EQ(Engine::Application::OpenedUrls(), std::vector<std::string>{server->BaseUrl() + "/v1/Webview/PlayStore"});
    EXPECT_TRUE(Engine::Application::QuitRequested());
}

TEST_F(TitleFlowTest, RejectedTermsReloadTheTitleAndStoreNothing) {
    // The two seconds between the tap and the second wait keep the dialog that is closing from
    // being taken for the new one. After them, the reject button found belongs to the reloaded
    // title.
    const auto player = Play(R"(wait-for ModalTermsOfService(Clone)/Window/RejectButton
wait 0.5
tap ModalTermsOfService(Clone)/Window/RejectButton
wait 2
wait-for ModalTermsOfService(Clone)/Window/RejectButton
)");
    ASSERT_EQ(player.status(), PlayScript::Status::Finished) << player.failure();
    EXPECT_EQ(player.ScenePathText(), "Title \xE2\x86\x92 Title");
    // Asked of new objects, so the answer comes from what is stored and not from the dialog that
    // was shown. Version 0 stands for no terms agreed yet.
    EXPECT_FALSE(TermsOfService().IsAgreed());
    EXPECT_EQ(TermsOfService().LatestAgreedTermsVersion(), 0);
}

// The download prompt's title and message as shown.
std::pair<std::string, std::string> PromptTexts() {
    const auto prompt = Engine::Object::FindObjectOfType<Quarn::Common::Modal::ModalErrorYesNo>();
    // With no prompt on the screen both texts are empty, so the caller's comparison fails with a
    // readable message and nothing empty is dereferenced.
    if (!prompt || !prompt->_title || !prompt->_message) return {};
    return {prompt->_title->text(), prompt->_message->text()};
}

TEST_F(TitleFlowTest, ADeclinedDownloadReloadsTheTitle) {
    const auto player = Play(std::string(kToStartButton) + R"(tap TitleCanvas/StartButton
wait-for ModalErrorYesNo(Clone)/Window/NoButton
wait 0.5
)");
    ASSERT_EQ(player.status(), PlayScript::Status::Finished) << player.failure();
    const auto [title, message] = PromptTexts();
    EXPECT_EQ(title, "データダウンロード") << "the first download's texts";
    // Just the end of the size is looked for; the number before it depends on the bundles the
    // server packs.
    EXPECT_NE(message.find("MB）"), std::string::npos) << message;
    // The wait of two seconds lets the old title go, so that the start button found afterwards is
    // the reloaded one.
    const auto declined =
        Play("tap ModalErrorYesNo(Clone)/Window/NoButton\nwait 2\nwait-for TitleCanvas/StartButton\n");
    ASSERT_EQ(declined.status(), PlayScript::Status::Finished) << declined.failure();
    EXPECT_EQ(declined.ScenePathText(), "Title \xE2\x86\x92 Title");
    // Still 0, so declining has not been recorded as a download made.
    EXPECT_EQ(GlobalData::Get().localUserData.first_download, 0);
    EXPECT_EQ(Count(Requests(), "GET /assetbundle/000001/EncryptedAndroid/scenes"), 0) << "nothing was downloaded";
}

TEST_F(TitleFlowTest, TapsBeforeTheStartButtonIsReadyAndASecondTapDoNothing) {
    // The start button's place on the screen: 250 below the middle of 1334 × 750.
    const Engine::Vector2 start{667.0f, 125.0f};
    // Forty rounds of 1/30 s and 0.1 s are about 5.3 seconds of taps on the button's place, spread
    // over the splash and the opening.
    for (int i = 0; i < 40; ++i) {
        input->Press(0, start);
        Frame();
        input->Release(0);
        Frame(0.1);
    }
    // The account is first asked for after an accepted start tap, so a count of 0 shows that none
    // of the forty was taken.
    EXPECT_EQ(Count(Requests(), "GET /v1/User"), 0) << "splash and opening take no start tap";
    const auto ready = Play(kToStartButton);
    ASSERT_EQ(ready.status(), PlayScript::Status::Finished) << ready.failure();
    EXPECT_EQ(Count(Requests(), "GET /v1/AppVersion"), 1) << "the version is checked before the terms only";

    const auto twice = Play("tap TitleCanvas/StartButton\ntap TitleCanvas/StartButton\n"
                            "wait-for ModalErrorYesNo(Clone)/Window/YesButton\n");
    ASSERT_EQ(twice.status(), PlayScript::Status::Finished) << twice.failure();
    // One check before the terms and one for the start tap. Had the second tap been taken as well,
    // this would be 3 and the account count below 2.
    EXPECT_EQ(Count(Requests(), "GET /v1/AppVersion"), 2);
    EXPECT_EQ(Count(Requests(), "GET /v1/User"), 1);
    EXPECT_EQ(Engine::Application::SleepTimeoutSeconds(), Engine::SleepTimeout::NeverSleep)
        << "the screen stays on while the data loads";
}

TEST_F(TitleFlowTest, AManifestHeldPastTenSecondsReturnsToTheStartButtonAndTheNextTapSkipsTheAccount) {
    TestSupport::LogCapture log;
    const auto ready = Play(std::string(kToStartButton) + "tap TitleCanvas/StartButton\n");
    ASSERT_EQ(ready.status(), PlayScript::Status::Finished) << ready.failure();
    // Held once the master data is in and the connector idle: the manifest is
    // the next request.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { Frame(); },
                                       [&] { return Manager() && Manager()->dataLoadingPoint() >= 1; }, 100'000));
    // From here the server keeps its answers back, so the client has to run into its own time
    // limit.
    server->Hold();
    // Counted after the hold began, to be compared with the count after the second tap.
    const auto manifestsBefore = Count(Requests(), "GET /assetbundle/000001/EncryptedAndroid/Android");
    // 330 frames of 1/30 s are 11 seconds on the manual clock, one more than the limit, without
    // that much real time having to pass.
    for (int i = 0; i < 30 * 10 + 30; ++i) Frame();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "===========マニフェスト読み込みエラー==========="));
    // Let go before the second tap, whose requests need answers.
    server->Release();
    ASSERT_TRUE(Manager());
    EXPECT_EQ(Manager()->dataLoadingPoint(), 5) << "the routine ended at the manifest wait";
    // The graphic takes touches again, which is what makes the next tap count.
    EXPECT_TRUE(Manager()->startButton->targetGraphic()->raycastTarget()) << "back at the start button";
    EXPECT_EQ(Engine::Application::SleepTimeoutSeconds(), Engine::SleepTimeout::SystemSetting)
        << "the screen may dim again while the start button waits";

    const auto again = Play("tap TitleCanvas/StartButton\nwait-for ModalErrorYesNo(Clone)/Window/YesButton\n");
    ASSERT_EQ(again.status(), PlayScript::Status::Finished) << again.failure();
    const auto requests = Requests();
    EXPECT_EQ(Count(requests, "GET /v1/User"), 1) << "the account loaded in this scene is not asked for again";
    // Before the terms, at the first tap and at the second: the version is checked again on the
    // new try, unlike the account.
    EXPECT_EQ(Count(requests, "GET /v1/AppVersion"), 3);
    // More than before is all that is asked: the second try has to fetch the manifest anew and not
    // live on the one that timed out.
    EXPECT_GT(Count(requests, "GET /assetbundle/000001/EncryptedAndroid/Android"), manifestsBefore);
}

TEST_F(TitleFlowTest, ATakeOverCutShortBeforeItRanIsSettledAtTheNextStartAndTheDeviceKeepsItsAccount) {
    ASSERT_EQ(Play(ShippedScript()).status(), PlayScript::Status::Finished);
    Restart();
    // The previous run had checked a take-over to another account and ended
    // before running it: the record names this device's account as the one
    // before the take-over.
    auto& global = GlobalData::Get();
    // Read after the restart, which drops the process-wide state and boots again on the same data
    // folder, so this is the account the first run stored.
    const std::string userId = global.localUserData.user_id();
    ASSERT_FALSE(userId.empty());
    auto& record = global.takeOver;
    // The account to be taken over, with made-up values: the test expects the client to go back to
    // the device's own identity, so these are not meant to log in anywhere.
    record.takeover_user_id = "987654";
    record.takeover_uuid = "uuid-of-the-other-device";
    record.takeover_uuid_check = "hash-of-the-other-device";
    record.takeover_password = "password";
    // The three "pre" values are the device's own, so checking them against the server succeeds
    // and the record can be settled without changing the account.
    record.takeover_pre_user_id = userId;
    record.takeover_pre_uuid = global.localUserData.uuid();
    record.takeover_pre_uuid_check = global.localUserData.uuid_check();
    // Saved before a frame has run since the restart, so the title finds the record when it
    // starts.
    record.TakeOverSave();
    ASSERT_TRUE(record.IsTakeOver());

    const std::size_t before = server->RequestLog().size();
    const auto player = Play(kReturningRun);
    ASSERT_EQ(player.status(), PlayScript::Status::Finished) << player.failure();
    EXPECT_FALSE(GlobalData::Get().takeOver.IsTakeOver()) << "the record is settled";
    EXPECT_EQ(GlobalData::Get().localUserData.user_id(), userId);
    const auto all = Requests();
    // A plain returning run asks for the account once, as the first test's second run shows; the
    // extra request is the check that settles the record.
    EXPECT_EQ(Count({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}, "GET /v1/User"), 2)
        << "the identity before the take-over is checked, then the account loaded";
}

// A folder with a title picture of one colour, for the server to pack as a new
// title bundle.
std::string NewTitlePicture(const std::filesystem::path& folder, Engine::Color colour) {
    std::filesystem::create_directories(folder);
    // 64 wide and 32 high: the width is what a later test knows the new picture by.
    Engine::Framebuffer picture(64, 32);
    picture.Clear(colour);
    Engine::ScreenCapture::WritePng(picture, (folder / "title.png").string());
    return folder.string();
}

TEST_F(TitleFlowTest, ABundleListChangedDuringTheDownloadGetsTheShutDownDialog) {
    // The script ends with the tap on yes and waits for nothing after it, so the list is changed
    // while the download is still at its beginning.
    const auto prompt = Play(std::string(kToStartButton) + R"(tap TitleCanvas/StartButton
wait-for ModalErrorYesNo(Clone)/Window/YesButton
wait 0.5
tap ModalErrorYesNo(Clone)/Window/YesButton
)");
    ASSERT_EQ(prompt.status(), PlayScript::Status::Finished) << prompt.failure();
    // A bundle added to the list while the download runs.
    server->ReplaceBundle("sprites/02_update/00_title/extra", NewTitlePicture(folder / "red", {1, 0, 0, 1}));
    // The client reads the list again once the bundles are in, as the steps of the first test
    // show. This second reading now has a bundle the first did not, and that leads to the message.
    const auto shown = Play("wait-for ModalErrorMessage(Clone)/Window/CloseButton\nwait 0.5\n");
    ASSERT_EQ(shown.status(), PlayScript::Status::Finished) << shown.failure();
    const auto dialog = Engine::Object::FindObjectOfType<Quarn::Common::Modal::ModalErrorMessage>();
    ASSERT_TRUE(dialog && dialog->_message);
    EXPECT_EQ(dialog->_message->text(), "更新を確認しました。\nアプリを閉じてから再度起動しなおしてください。");
    const auto closed = Play("tap ModalErrorMessage(Clone)/Window/CloseButton\nwait 0.5\n");
    ASSERT_EQ(closed.status(), PlayScript::Status::Finished) << closed.failure();
    EXPECT_TRUE(Engine::Application::QuitRequested());
    // The board with the button that leads into the game must not have come up behind the message.
    EXPECT_FALSE(Engine::GameObject::Find("WaitingBoard/Window/StartButton")) << "the game is not entered";
}

TEST_F(TitleFlowTest, AChangedTitlePictureIsDownloadedWithTheUpdateTextsAndTheTitleShowsIt) {
    ASSERT_EQ(Play(ShippedScript()).status(), PlayScript::Status::Finished);
    // Replaced between the two runs under the name the first run downloaded, so the second start
    // finds its local copy out of date.
    server->ReplaceBundle("sprites/02_update/00_title/title", NewTitlePicture(folder / "green", {0, 1, 0, 1}));
    Restart();
    const auto prompt = Play(R"(wait-for TitleCanvas/StartButton
wait 0.5
tap TitleCanvas/StartButton
wait-for ModalErrorYesNo(Clone)/Window/YesButton
wait 0.5
)");
    ASSERT_EQ(prompt.status(), PlayScript::Status::Finished) << prompt.failure();
    // The first run has completed a download, so the prompt has another title than the one the
    // declined first download gets.
    EXPECT_EQ(PromptTexts().first, "追加データダウンロード") << "a later download's texts";
    // The way is the same as for a first download up to the waiting board, but its start button
    // leads back to the title, because the title's own picture has changed. The wait of 3 seconds
    // passes over the old title, so the start button found is the new one's.
    const auto reloaded = Play(R"(tap ModalErrorYesNo(Clone)/Window/YesButton
wait-for WaitingBoard/Window/StartButton
wait 0.5
tap WaitingBoard/Window/StartButton
wait 3
wait-for TitleCanvas/StartButton
expect-scene Title
)");
    ASSERT_EQ(reloaded.status(), PlayScript::Status::Finished) << reloaded.failure();
    EXPECT_EQ(reloaded.ScenePathText(), "Title \xE2\x86\x92 Title");
    const auto picture = Engine::GameObject::Find("TitleCanvas/TitlePicture");
    ASSERT_TRUE(picture);
    const auto& sprite = picture->GetComponent<Engine::Image>()->sprite();
    ASSERT_TRUE(sprite);
    // The width of the picture made by NewTitlePicture, so the sprite comes from the replaced
    // bundle and not from the copy of the first run.
    EXPECT_EQ(sprite->rect().width, 64) << "the new picture";
    // A loading screen that exists but is hidden is fine, as is none at all; just one that shows
    // fails.
    EXPECT_FALSE(Engine::Object::FindObjectOfType<Quarn::Common::UI::Loading::NowLoading>() &&
                 Engine::Object::FindObjectOfType<Quarn::Common::UI::Loading::NowLoading>()->IsShowing())
        << "no loading screen is left over the reloaded title";
}

TEST_F(TitleFlowTest, LeavingTheTitleWhileTheLocalTablesAreParsedJoinsTheirWorkersFirst) {
    ASSERT_EQ(Play(ShippedScript()).status(), PlayScript::Status::Finished);
    Restart();
    // The second start parses the local copies on a pool of the test's, whose
    // one worker waits at a gate.
    Engine::ThreadPool gated(Engine::ThreadPoolOptions{.processorCount = 1});
    // The master data keeps a plain pointer to this local pool, so the end of the test sets it
    // back to null before the pool goes.
    App::MasterData::SetThreadPool(&gated);
    std::promise<void> gate;
    // A shared future can be copied into the work item, which a plain one cannot.
    std::shared_future<void> opened = gate.get_future().share();
    // Queued first, so it takes up the pool's one worker and the tables' jobs pile up behind it.
    gated.QueueUserWorkItem([opened] { opened.wait(); });
    std::vector<App::IMasterTable*> cached;
    // The tables with a local file are the ones the second start parses, one job for each, so
    // their number is the queue length to wait for.
    for (App::IMasterTable* table : App::MasterData::GetMasterTableList()) {
        if (Engine::Files::Exists(App::LocalFileSystem::GetLocalMasterDataFileFullPath(table->GetTableName())))
            cached.push_back(table);
    }
    ASSERT_FALSE(cached.empty());
    const auto tap = Play("wait-for TitleCanvas/StartButton\nwait 0.5\ntap TitleCanvas/StartButton\n");
    ASSERT_EQ(tap.status(), PlayScript::Status::Finished) << tap.failure();
    // Taken while the title is still up. The handle turns empty when the manager is destroyed,
    // which the wait further down uses as its sign.
    const auto manager = Manager();
    // The job at the gate is already running and so is not among the pending ones; the two numbers
    // match when each cached table is queued and none has been started.
    ASSERT_TRUE(
        TestSupport::PumpUntil([&] { Frame(); }, [&] { return gated.PendingCount() == cached.size(); }, 100'000))
        << gated.PendingCount() << " of " << cached.size() << " tables queued";
    ASSERT_TRUE(manager && manager->masterDataRunning());

    // The title is left with every table still to be parsed.
    Engine::SceneManager::LoadSceneAsync("Title");
    // Opened after the scene change is asked for but before the next frame. Leaving the title
    // waits for the workers, and with the gate still shut that wait would not end.
    gate.set_value();
    ASSERT_TRUE(TestSupport::PumpUntil([&] { Frame(); }, [&] { return !manager; }, 1'000));
    // With the manager gone nothing may be left in the queue: a job still pending would write to
    // its table after the title that started it.
    EXPECT_EQ(gated.PendingCount(), 0u);
    std::vector<std::string> filled;
    for (App::IMasterTable* table : cached) {
        const std::string name = table->GetTableName();
        filled.push_back(table->GetListJson());
        // The table is compared with its file by the size of the JSON, so one that was cut off
        // half way through parsing would stand out.
        EXPECT_EQ(TestSupport::JsonSize(filled.back()),
                  TestSupport::JsonSize(App::LocalFileSystem::LoadLocalMasterData(name)))
            << name << " is whole once the title is gone";
    }
    EXPECT_FALSE(App::MasterData::IsMastarDataNull());
    // Runs on until the pool reports no more progress, so a job that had escaped the join would
    // get its chance to change a table before the comparison below.
    while (gated.WaitForProgress(1.0)) {
    }
    for (std::size_t i = 0; i < cached.size(); ++i) {
        EXPECT_EQ(cached[i]->GetListJson(), filled[i]) << cached[i]->GetTableName() << " changed after the join";
    }
    // Has to come before the function returns and the local pool is destroyed.
    App::MasterData::SetThreadPool(nullptr);
}

} // namespace
} // namespace TitleFlowTests
