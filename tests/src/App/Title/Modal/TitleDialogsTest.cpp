// The title menu and its dialogs through the real modal system, the back key
// and finger taps on the dialogs' own buttons: which dialogs the back key
// closes, the menu's road through the take-over dialogs, the create-user
// toggle, the take-over input's rule for its fields, the cache clear's
// deletions, the password dialog's read-only fields and the permission
// dialogs' close actions.
#include "src/App/Fade/FrontCamera.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/SceneManager/SceneName.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/Title/Modal/ModalAppTrackingConfirm.h"
#include "src/App/Title/Modal/ModalCacheClear.h"
#include "src/App/Title/Modal/ModalCreateUser.h"
#include "src/App/Title/Modal/ModalMenu.h"
#include "src/App/Title/Modal/ModalPushConfirm.h"
#include "src/App/Title/Modal/ModalTakeOver.h"
#include "src/App/Title/Modal/ModalTakeOverInput.h"
#include "src/App/Title/Modal/ModalTakeOverPassword.h"
#include "src/App/Title/Modal/ModalTakeOverTerms.h"
#include "src/App/Title/Modal/TitleDialogTemplates.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Common/Modal/SystemDialogTemplates.h"
#include "src/Common/View/ToggleButton.h"
#include "src/Data/LocalUserData/ILocalUserDataNeighbours.h"
#include "src/Data/ServerAddress/Global.h"
#include "src/Data/UserModel/User.h"
#include "tests/src/Common/Modal/ModalFixture.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSettings.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Application.h"
#include "engine/storage/Files.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TitleDialogTests {
namespace {

using namespace Quarn::Presentation::Title::Modal;
using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;

// Answers as a finished tutorial does, ended and not playing, so whatever asks the tutorial
// service through the locator is told that no tutorial is in the way of the dialogs.
class EndedTutorial final : public Quarn::Application::Tutorial::ITutorialSystem {
public:
    bool IsEnded() override { return true; }
    bool IsPlaying() override { return false; }
};

// The app's side of the new-user routine, recorded: the message is counted
// and its close is the test's to run.
class RecordingNeighbours final : public ILocalUserDataNeighbours {
public:
    void ClearUserTables() override { ++tablesCleared; }
    // The next four calls do nothing: the routine may make them, but no test here looks at their
    // effect, so they leave neither state nor a count.
    void InitializePlayModes() override {}
    void InitializePictureTutorials() override {}
    void SetupSoundVolume() override {}
    void SetCrashReportUserId(const std::string&) override {}
    void OpenCreateNewUserMessage(std::function<void()> onClosed) override {
        ++messages;
        // Kept and not run, so a test can look at what holds while the message is still up. A
        // second message would replace the first one's callback.
        closeMessage = std::move(onClosed);
    }
    // Counted without loading a scene, so the dialog under test is not swept away by a scene
    // change.
    void LoadTitleScene() override { ++titleLoads; }

    int tablesCleared = 0;
    int messages = 0;
    int titleLoads = 0;
    std::function<void()> closeMessage;
};

// Adds to the modal fixture what a finger and a back key need: an input source, an event system
// and the Android back key handling, along with a tutorial that has ended and the recorded
// neighbours. The helpers work in whole frames, since input is seen when a frame runs and the
// dialogs open and close over several frames.
class TitleDialogsTest : public ModalTests::ModalFixture {
protected:
    TitleDialogsTest() {
        // Set before the registrations below, so that they find Android as the platform.
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        Engine::Input::SetSource(input);
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        App::Locator::RegisterBackKeyManagementOnAndroid(*appLocator);
        tutorialLocator = ServiceLocator::Create<Quarn::Application::Tutorial::Locator::Locator>();
        tutorialLocator->Register<Quarn::Application::Tutorial::ITutorialSystem>(std::make_shared<EndedTutorial>());
        // An empty title scene: the cache clear's reload has a scene of that name to go to, and
        // nothing of the real title is built.
        Engine::SceneManager::RegisterScene("Title", [](const Engine::Scene&) {});
        // Goes into the process-wide GlobalData, which outlives the test; the destructor takes it
        // out again.
        GlobalData::Get().localUserData.SetNeighbours(neighbours);
        RegisterTitleDialogTemplates();
        Frame();
    }
    // Runs before the base fixture's destructor, so the process-wide places let go of this test's
    // neighbours and input source while the base's objects still exist.
    ~TitleDialogsTest() override {
        GlobalData::Get().localUserData.SetNeighbours(nullptr);
        if (tutorialLocator) tutorialLocator->Dispose();
        Engine::Input::SetSource(nullptr);
    }

    template <class T>
    Engine::Handle<T> Open(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
        // T has to be the dialog these parameters belong to, because the lookup afterwards goes by
        // type alone. The 14 frames in between let the dialog come up far enough for the caller to
        // tap it straight away.
        modal->Open(std::move(parameters), true);
        Frames(14);
        return modal->GetModal<T>();
    }
    bool ClosesWithin30Frames(const std::function<bool()>& open) {
        // The condition is asked before each frame, so a dialog that is already gone costs no
        // frame, and it is asked once more at the end, so one that closes in the 30th frame still
        // counts.
        for (int i = 0; i < 30 && open(); ++i) Frame();
        return !open();
    }
    template <class T>
    bool IsOpen() {
        return modal->Exists<T>();
    }

    // Where the middle of the object's rectangle is on the screen.
    static Engine::Vector2 ScreenPointOf(const Engine::Handle<Engine::GameObject>& object) {
        const auto corners = object->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and
        // (300, 110) give (200, 80).
        const Engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f,
                                     (corners[0].z + corners[2].z) / 2.0f};
        // Presses are given in screen coordinates while the corners are in world space, so the
        // point goes through the front camera. A FrontCamera must be in the scene for this.
        const auto camera = Engine::Object::FindObjectOfType<FrontCamera>()->Camera();
        return Engine::RectTransformUtility::WorldToScreenPoint(camera.Get(), middle);
    }
    // A finger down on the object for a frame, lifted, and a frame after.
    template <class T>
    void Tap(const Engine::Handle<T>& target) {
        // ASSERT returns from the function it stands in: an empty target fails the test and ends
        // this helper, but the calling test goes on with its next line.
        ASSERT_TRUE(target);
        input->Press(0, ScreenPointOf(target->gameObject()));
        Frame();
        input->Release(0);
        Frame();
    }
    // Past the hold's repeat, so that the press counts as a new one.
    void PressBackKey() {
        Frame(1.1);
        input->KeyDown(Engine::KeyCode::Escape);
        Frame();
        // Lifted in a frame of its own, so no held Escape is carried over to the next dialog.
        input->KeyUp(Engine::KeyCode::Escape);
        Frame();
    }
    // Focuses the field with a tap, types, and ends the edit with Return.
    void Type(const Engine::Handle<Engine::InputField>& field, const std::string& text) {
        Tap(field);
        // Typed text goes to the focused field, hence the tap first. The frame after it lets the
        // field take the characters before Return ends the edit.
        input->TypeText(text);
        Frame();
        input->KeyDown(Engine::KeyCode::Return);
        Frame();
        input->KeyUp(Engine::KeyCode::Return);
        Frame();
    }
    // Finds the button by its place in the dialog's template. A dialog without such a child gives
    // an empty handle, which Tap reports as a failure.
    static Engine::Handle<Engine::Button> CloseButtonOf(const Engine::Handle<Quarn::Common::Modal::ModalBase>& dialog) {
        const auto close = dialog->transform()->Find("Window/CloseButton");
        return close ? close->gameObject()->GetComponent<Engine::Button>() : Engine::Handle<Engine::Button>();
    }

    // Made by the initializer, so it exists when the constructor's body hands it to the engine. It
    // stays shared with the test, which feeds it presses and keys.
    std::shared_ptr<Engine::InputSource> input = std::make_shared<Engine::InputSource>();
    std::shared_ptr<Quarn::Application::Tutorial::Locator::Locator> tutorialLocator;
    std::shared_ptr<RecordingNeighbours> neighbours = std::make_shared<RecordingNeighbours>();
};

TEST_F(TitleDialogsTest, TheBackKeyClosesTheMenuCacheClearCreateUserAndTakeOverDialogsOnly) {
    struct Case {
        const char* name;
        // A function and not a finished object: the parameters are made when their case's turn
        // comes, after the dialog before has been cleared away.
        std::function<std::shared_ptr<Quarn::Common::Modal::Parameters>()> parameters;
        bool closes;
    };
    // The null callbacks are enough here, since no case taps an apply or close button; the back
    // key is the one input.
    const Case cases[] = {
        {"menu", [] { return std::make_shared<ModalMenu::Parameters>(); }, true},
        {"cache clear", [] { return std::make_shared<ModalCacheClear::Parameters>(nullptr); }, true},
        {"create user", [] { return std::make_shared<ModalCreateUser::Parameters>(nullptr, true); }, true},
        {"take-over", [] { return std::make_shared<ModalTakeOver::Parameters>(nullptr); }, true},
        {"take-over terms", [] { return std::make_shared<ModalTakeOverTerms::Parameters>(nullptr); }, false},
        {"take-over input", [] { return std::make_shared<ModalTakeOverInput::Parameters>(); }, false},
        {"take-over password", [] { return std::make_shared<ModalTakeOverPassword::Parameters>("pw"); }, false},
        {"tracking", [] { return std::make_shared<ModalAppTrackingConfirm::Parameters>(nullptr); }, false},
        {"push", [] { return std::make_shared<ModalPushConfirm::Parameters>(nullptr); }, false},
    };
    for (const Case& c : cases) {
        modal->Open(c.parameters(), true);
        Frames(14);
        ASSERT_TRUE(modal->Any()) << c.name;
        PressBackKey();
        // The same 20 frames serve both outcomes: time for a closing dialog to go, and for one
        // that should hold to show that it does.
        Frames(20);
        EXPECT_EQ(!modal->Any(), c.closes) << c.name;
        // Removes the dialogs that ignored the back key. Left open, one would make Any() true for
        // the next case whatever that case's own dialog did.
        clearable->Clear();
        Frames(2);
    }
}

TEST_F(TitleDialogsTest, TheMenuLeadsThroughTheTakeOverDialogsAndClosesOnceAServiceIsApplied) {
    const auto menu = Open<ModalMenu>(std::make_shared<ModalMenu::Parameters>());
    Tap(menu->cacheClearButton);
    Frames(14);
    const auto cacheClear = modal->GetModal<ModalCacheClear>();
    ASSERT_TRUE(cacheClear);
    Tap(CloseButtonOf(cacheClear));
    // Asserted, not just expected: the next step taps the menu, and a cache clear dialog still
    // lying over it would get in the way of that tap.
    ASSERT_TRUE(ClosesWithin30Frames([this] { return IsOpen<ModalCacheClear>(); }));
    EXPECT_TRUE(IsOpen<ModalMenu>()) << "closed without applying, the menu stays";

    Tap(menu->takeOverButton);
    Frames(14);
    const auto terms = modal->GetModal<ModalTakeOverTerms>();
    ASSERT_TRUE(terms);
    Tap(terms->applyButton);
    Frames(14);
    const auto takeOver = modal->GetModal<ModalTakeOver>();
    ASSERT_TRUE(takeOver);
    // The take-over dialog is already up at this point, while the terms may still be on their way
    // out, so their end is waited for and not checked at once.
    EXPECT_TRUE(ClosesWithin30Frames([this] { return IsOpen<ModalTakeOverTerms>(); }));
    EXPECT_TRUE(IsOpen<ModalMenu>()) << "the terms alone apply nothing";

    Tap(takeOver->inputPasswordButton);
    // The condition holds while either dialog is open, so the wait ends only when both are gone.
    // The menu closes here because a service was applied through the dialogs it opened.
    EXPECT_TRUE(ClosesWithin30Frames([this] { return IsOpen<ModalMenu>() || IsOpen<ModalTakeOver>(); }));
    EXPECT_TRUE(IsOpen<ModalTakeOverInput>());
}

TEST_F(TitleDialogsTest, ContactOpensTheFormPageWithTheUserIdPercentEncoded) {
    // The id holds characters with a meaning in a query. Left as they are, the & would end the
    // userid value after "12 34" and start a second parameter named x.
    Quarn::Domain::UserModel::User::Instance().UserId.SetValue("12 34&x=1");
    const auto menu = Open<ModalMenu>(std::make_shared<ModalMenu::Parameters>());
    // Counted before the tap, so the check rests on what the tap adds and not on the list being
    // empty.
    const auto before = Engine::Application::OpenedUrls().size();
    Tap(menu->contactButton);
    ASSERT_EQ(Engine::Application::OpenedUrls().size(), before + 1);
    const std::string url = Engine::Application::OpenedUrls().back();
    EXPECT_EQ(url, Const::Global::GetContactUrl("12 34&x=1"));
    // The check above compares with the client's own address builder and would agree with it even
    // if it stopped encoding. This one pins the text: the space becomes %20, & becomes %26 and =
    // becomes %3D.
    EXPECT_NE(url.find("?userid=12%2034%26x%3D1"), std::string::npos) << url;
    EXPECT_TRUE(IsOpen<ModalMenu>());
}

TEST_F(TitleDialogsTest, CreateUsersApplyIsTappableOnlyWhileItsToggleIsOnAndTheDialogHoldsWhileTheRoutineRuns) {
    bool applied = false;
    // Kept by the test as well as by the dialog, so CanClose can be asked before and during the
    // routine.
    const auto parameters = std::make_shared<ModalCreateUser::Parameters>([&] { applied = true; }, false);
    const auto dialog = Open<ModalCreateUser>(parameters);
    EXPECT_TRUE(parameters->CanClose()) << "closable once it has its parameters";
    const auto toggle = dialog->toggleButton->toggle();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(dialog->applyButton->interactable());
    Tap(dialog->applyButton);
    // A few frames for a wrongly accepted tap to show itself before the message count is read.
    Frames(3);
    EXPECT_EQ(neighbours->messages, 0) << "an apply that cannot be tapped does nothing";

    Tap(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(dialog->applyButton->interactable());
    // Off and on again: the button has to follow the toggle both ways, and the last tap leaves it
    // on for the apply below.
    Tap(toggle);
    EXPECT_FALSE(dialog->applyButton->interactable());
    Tap(toggle);

    // An account on the device makes the routine wipe the store and wait a frame.
    Quarn::Domain::UserModel::User::Instance().UserId.SetValue("4711");
    // A marker in the store. When it is gone after the tap, the wipe has taken place.
    PlayerPrefsUtil::SetInt("AGREEMENT", 1);
    input->Press(0, ScreenPointOf(dialog->applyButton->gameObject()));
    Frame();
    input->Release(0);
    Frame();
    // Two frames after the press the routine has begun but is not through: the store is wiped,
    // while the dialog is still up with its controls switched off.
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("AGREEMENT"));
    EXPECT_FALSE(dialog->applyButton->interactable());
    EXPECT_FALSE(toggle->interactable());
    // While the routine runs nothing closes it.
    EXPECT_FALSE(parameters->CanClose());
    // Called directly, as a touch beside the window would do it. With CanClose false it must not
    // even begin the close animation.
    dialog->OnTouchOutArea();
    EXPECT_FALSE(dialog->IsDuringCloseAnimation());
    // Enough frames for the routine's wait, the message and the dialog's own close.
    Frames(40);
    EXPECT_EQ(neighbours->messages, 1);
    EXPECT_TRUE(applied);
    EXPECT_FALSE(IsOpen<ModalCreateUser>());
    ASSERT_TRUE(neighbours->closeMessage);
    // The test closes the message in the user's place. The title must then have been asked for
    // once.
    neighbours->closeMessage();
    EXPECT_EQ(neighbours->titleLoads, 1);
}

TEST_F(TitleDialogsTest, TakeOverInputNeedsBothFieldsAndBlanksCount) {
    struct Case {
        const char* userId;
        const char* password;
        bool tappable;
    };
    // The single blanks make the difference: they are not trimmed, so " " and " " count as filled
    // and the button can be tapped, while one empty field is enough to keep it off.
    const Case cases[] = {
        {"", "", false}, {"12345", "", false}, {"", "secret", false}, {" ", " ", true}, {"12345", "secret", true},
    };
    for (const Case& c : cases) {
        const auto dialog = Open<ModalTakeOverInput>(std::make_shared<ModalTakeOverInput::Parameters>());
        EXPECT_FALSE(dialog->applyButton->interactable()) << "judged when it starts";
        // An empty value is not typed at all, so the field stays as the dialog opened it.
        if (*c.userId != '\0') Type(dialog->userIdInput, c.userId);
        if (*c.password != '\0') Type(dialog->passwordInput, c.password);
        // Read back first, so that the button's state below is known to be judged on exactly these
        // two values and not on a tap that missed its field.
        EXPECT_EQ(dialog->userIdInput->text(), c.userId);
        EXPECT_EQ(dialog->passwordInput->text(), c.password);
        EXPECT_EQ(dialog->applyButton->interactable(), c.tappable) << "'" << c.userId << "' '" << c.password << "'";
        // Each case starts on a new dialog; text left in the old fields would otherwise count for
        // the next case.
        clearable->Clear();
        Frames(2);
    }
}

TEST_F(TitleDialogsTest, CacheClearDeletesTheBundlesTheChecksumListAndTheMasterFilesAndReloadsTheTitle) {
    // The preference store where the client keeps it: in a sub-folder of the data folder.
    Engine::PlayerPrefs::Bind(nullptr);
    // Assigning destroys the store before it, which is why the preferences were unbound first. The
    // new one is bound on the next line.
    store = std::make_unique<Engine::PreferenceStore>(Engine::DataPaths::PreferencesFile());
    Engine::PlayerPrefs::Bind(store.get());
    const std::filesystem::path persistent = Engine::DataPaths::PersistentDataPath();
    std::filesystem::create_directories(persistent);
    // Plain files directly in the data folder, where the clear has to find them. Their content
    // plays no part in the test, just their presence.
    for (const char* name : {"CRCList", "sprites___01_permanent___common___tips___tips", "scenes"}) {
        std::ofstream(persistent / name) << "bytes";
    }
    ASSERT_TRUE(App::LocalFileSystem::SaveLocalMasterData("{\"rows\":[]}", "Units"));
    auto& user = GlobalData::Get().localUserData;
    // Set and saved, so the checks below can see both the live value and the stored one go back to
    // 0.
    user.first_download = 1;
    user.Save();
    // A preference that has nothing to do with the downloaded data and has to survive the clear.
    PlayerPrefsUtil::SetInt("AGREEMENT", 1);
    PlayerPrefsUtil::Save();
    std::vector<eSceneName> loads;
    auto watch =
        SceneTransition::Instance()->preLoadLevel().Subscribe([&loads](eSceneName next) { loads.push_back(next); });

    bool applied = false;
    const auto dialog = Open<ModalCacheClear>(std::make_shared<ModalCacheClear::Parameters>([&] { applied = true; }));
    Tap(dialog->applyButton);

    // No further frames are run: by the end of the tap the callback, the deletions and the request
    // for the title have all happened.
    EXPECT_TRUE(applied);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], eSceneName::Title);
    // The iterator does not go into sub-folders, and a folder is not a regular file, so the
    // preference store's folder passes while a file left beside it fails.
    for (const auto& entry : std::filesystem::directory_iterator(persistent)) {
        EXPECT_FALSE(entry.is_regular_file()) << entry.path() << " is left";
    }
    EXPECT_EQ(App::LocalFileSystem::LoadLocalMasterData("Units"), "");
    EXPECT_EQ(user.first_download, 0);
    // The preference store lives in a sub-folder: it stays, with what it keeps.
    EXPECT_EQ(PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::FIRST_DOWNLOAD, -1), 0);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("AGREEMENT"), 1);
    EXPECT_TRUE(std::filesystem::exists(Engine::DataPaths::PreferencesFile()));
    // Ended before the test returns, because the subscription's callback writes to the local
    // loads.
    watch.Dispose();
}

TEST_F(TitleDialogsTest, ThePasswordDialogShowsTheLiveUserIdAndThePasswordInFieldsThatTakeNoTyping) {
    Quarn::Domain::UserModel::User::Instance().UserId.SetValue("30001");
    const auto dialog = Open<ModalTakeOverPassword>(std::make_shared<ModalTakeOverPassword::Parameters>("Ab3-x9"));
    EXPECT_EQ(dialog->userIdInput->text(), "30001");
    EXPECT_EQ(dialog->passwordInput->text(), "Ab3-x9");
    Tap(dialog->passwordInput);
    // Two characters and one Backspace, so the edits cannot cancel out: a field that took them
    // would end as "Ab3-x9z" and not as the password it was given.
    input->TypeText("zz");
    input->KeyDown(Engine::KeyCode::Backspace);
    Frame();
    input->KeyUp(Engine::KeyCode::Backspace);
    Frame();
    EXPECT_EQ(dialog->passwordInput->text(), "Ab3-x9");
}

TEST_F(TitleDialogsTest, APermissionDialogRunsItsCloseActionOnceItHasClosedAndIgnoresOutsideTouches) {
    int tracking = 0;
    int push = 0;
    const auto trackingDialog = Open<ModalAppTrackingConfirm>(
        std::make_shared<ModalAppTrackingConfirm::Parameters>([&tracking] { ++tracking; }));
    // A point at the edge of the screen, away from the window. The 20 frames after it would be
    // enough for a close to show.
    input->Press(0, {5.0f, 5.0f});
    Frame();
    input->Release(0);
    Frames(20);
    EXPECT_TRUE(IsOpen<ModalAppTrackingConfirm>());
    Tap(CloseButtonOf(trackingDialog));
    // The tap runs just two frames, so the close has begun but is not finished, and the action
    // must still be waiting.
    EXPECT_EQ(tracking, 0) << "not before it has closed";
    ASSERT_TRUE(ClosesWithin30Frames([this] { return IsOpen<ModalAppTrackingConfirm>(); }));
    EXPECT_EQ(tracking, 1);

    const auto pushDialog = Open<ModalPushConfirm>(std::make_shared<ModalPushConfirm::Parameters>([&push] { ++push; }));
    Tap(CloseButtonOf(pushDialog));
    ASSERT_TRUE(ClosesWithin30Frames([this] { return IsOpen<ModalPushConfirm>(); }));
    EXPECT_EQ(push, 1);
    // Still 1 after the second dialog: closing it runs its own action and does not repeat the
    // first one's.
    EXPECT_EQ(tracking, 1);
}

TEST_F(TitleDialogsTest, AnotherDialogsParametersAreRefusedWithTheTypeError) {
    // Gives the dialog something to show: had it gone on after the type error, its user id field
    // would read 30001 and not be empty.
    Quarn::Domain::UserModel::User::Instance().UserId.SetValue("30001");
    const auto root =
        Engine::Instantiate(Engine::Templates::Find(ModalTakeOverPassword::Parameters("").TemplateName()));
    const auto dialog = root->GetComponent<ModalTakeOverPassword>();
    // The dialog was made straight from its template, so Initialize can be handed parameters of
    // another dialog's type, which opening through the modal system would not do.
    dialog->Initialize(std::make_shared<ModalTakeOverInput::Parameters>());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "型が違うよ"));
    EXPECT_EQ(dialog->userIdInput->text(), "") << "left as the template made it";
    // The modal system did not open this object and so does not clear it away; the frame lets the
    // destruction take place.
    Engine::Object::Destroy(root);
    Frame();
}

// One key pair for the suite: making one takes a while.
TestSupport::LoopbackCertificate& Certificate() {
    // Made at the first call and kept until the process ends, so the tests that follow reuse it.
    static TestSupport::LoopbackCertificate s_certificate;
    return s_certificate;
}

// The take-over dialog's password request against a server on loopback.
class TakeOverRequestTest : public TitleDialogsTest {
protected:
    TakeOverRequestTest() {
        // Members are set up before the constructor's body runs, so the server already has its
        // address when the settings are built from it.
        App::Settings::Install(TestSupport::BuildSettingsWith({{"ApiBaseUrl", server.Url("")}}));
        // The server's certificate is the suite's own, so the requests are given its CA file to
        // check it against.
        Engine::WebRequest::SetExtraCaFile(Certificate().CaFile());
        Quarn::Common::Modal::RegisterSystemDialogTemplates();
        Quarn::Domain::UserModel::User::Instance().UserId.SetValue("30001");
    }
    // The runtime goes first, with the connections it keeps open, so the
    // server need not wait for them to time out when it stops.
    ~TakeOverRequestTest() override { runtime.reset(); }
    void Answer(std::string body) {
        // Has to be called before the tap that sends the request. The handler keeps its own copy
        // of the body, and replies with status 200 even for a refusal, which is told by the Code
        // inside the JSON.
        server.Handle("POST", "/v1/TakeOver", [body](const TestSupport::LoopbackRequest&) {
            return TestSupport::LoopbackReply{200, body};
        });
    }
    bool PumpUntil(const std::function<bool()>& done) {
        // The reply crosses a real connection, so the number of frames it takes is not fixed as it
        // is for the animations. The wait goes by the condition, with a limit.
        return TestSupport::PumpUntil([this] { Frame(); }, done, 100000);
    }

    TestSupport::LoopbackServer server{Certificate()};
};

TEST_F(TakeOverRequestTest, AnIssuedPasswordShowsWithTheLiveUserIdAndClosesTheTakeOverDialog) {
    Answer(R"({"Code":0,"ServerTime":"2024-05-01 12:00:00","Result":{"Password":"p-123"}})");
    int applied = 0;
    const auto dialog = Open<ModalTakeOver>(std::make_shared<ModalTakeOver::Parameters>([&applied] { ++applied; }));
    Tap(dialog->requestPasswordButton);
    // Checked while the request is out: with both buttons off, no second request and no change to
    // the input dialog can come between.
    EXPECT_FALSE(dialog->requestPasswordButton->interactable());
    EXPECT_FALSE(dialog->inputPasswordButton->interactable());
    ASSERT_TRUE(PumpUntil([this] { return IsOpen<ModalTakeOverPassword>(); }));
    EXPECT_EQ(applied, 1);
    Frames(20);
    const auto password = modal->GetModal<ModalTakeOverPassword>();
    EXPECT_EQ(password->userIdInput->text(), "30001");
    EXPECT_EQ(password->passwordInput->text(), "p-123");
    EXPECT_FALSE(IsOpen<ModalTakeOver>());
    // One tap, one request.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(TakeOverRequestTest, ARefusedRequestMakesBothButtonsTappableAgain) {
    Answer(R"({"Code":110016,"Message":"no account","ServerTime":"2024-05-01 12:00:00"})");
    int applied = 0;
    const auto dialog = Open<ModalTakeOver>(std::make_shared<ModalTakeOver::Parameters>([&applied] { ++applied; }));
    Tap(dialog->requestPasswordButton);
    // This wait means something because the tap has switched the button off, as the test above
    // checks; a button still on would end it at once, before the reply.
    ASSERT_TRUE(PumpUntil([&dialog] { return dialog->requestPasswordButton->interactable(); }));
    EXPECT_TRUE(dialog->inputPasswordButton->interactable());
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(IsOpen<ModalTakeOverPassword>());
    EXPECT_TRUE(IsOpen<ModalTakeOver>());
}

} // namespace
} // namespace TitleDialogTests
