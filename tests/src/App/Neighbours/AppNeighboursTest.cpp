// The app's neighbours of the local user data: the volumes reach the players,
// the new-user message opens through the modal system, the play-mode switches
// are read anew.

#include "tests/src/App/Sound/SoundFixture.h"

#include "src/Api/Client/Account/IAccountApiNeighbours.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/App/Comeback/IComebackChecker.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/Neighbours/AppNeighbours.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/Text/GameStrings.h"
#include "src/Battle/Engine/Configs/PlayModeConfig.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Common/TelopManager.h"
#include "src/Common/UI/Loading/NowLoading.h"
#include "tests/support/BattlePreferences.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

using SoundTests::SoundFixture;

// Gives each test a placed sound manager and installed neighbours. The hooks cleared in TearDown
// are process-wide, so leaving them set would let later tests call into the app's neighbours
// without having installed them.
class AppNeighboursTest : public SoundFixture {
protected:
    void SetUp() override {
        manager = PlaceManager();
        App::AppNeighbours::Install();
    }
    void TearDown() override {
        GlobalData::Get().localUserData.SetNeighbours(nullptr);
        Quarn::Api::APIConnector::SetNeighbours(nullptr);
        AssetManager::SetNeighbours(nullptr);
        Quarn::Api::AccountApiNeighbours::Set(nullptr);
        GlobalData::SetLocalMasterDataDeleter({});
    }

    // The manager placed by SetUp; one test destroys it and places another.
    Engine::Handle<Sound::SoundManager> manager;
};

// Answers yes every time and counts the questions, so a test can tell that an answer came from
// this checker and that it was asked just once.
class CountingComebackChecker final : public Quarn::Application::IComebackChecker {
public:
    bool IsComebackUser() override {
        ++asked;
        return true;
    }
    int asked = 0;
};

TEST_F(AppNeighboursTest, TheAccountClientsReachTheReturningUserCheckAndTheMasterFilesAreDeletedForReal) {
    Quarn::Api::IAccountApiNeighbours* account = Quarn::Api::AccountApiNeighbours::Get();
    ASSERT_NE(account, nullptr);
    // With no checker registered the answer falls back to false and an error is logged, rather
    // than an exception being thrown.
    EXPECT_FALSE(account->IsComebackUser()) << "none registered yet";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no returning-user check"));
    const auto checker = std::make_shared<CountingComebackChecker>();
    // Registered after Install and after the first question, so the next answer can only be true
    // if the checker is looked up at the time of the call.
    appLocator->Register<Quarn::Application::IComebackChecker>(checker);
    EXPECT_TRUE(account->IsComebackUser());
    EXPECT_EQ(checker->asked, 1);

    ASSERT_TRUE(App::LocalFileSystem::SaveLocalMasterData("[{\"Id\":1}]", "Stages"));
    // Set to 1 so that the 0 expected below is a reset made by the deletion and not just the
    // starting value.
    GlobalData::Get().localUserData.first_download = 1;
    GlobalData::Get().DeleteMasterData();
    EXPECT_EQ(App::LocalFileSystem::LoadLocalMasterData("Stages"), "");
    EXPECT_EQ(GlobalData::Get().localUserData.first_download, 0);
}

TEST_F(AppNeighboursTest, LoadedVolumesReachTheSoundsThatPlay) {
    ASSERT_TRUE(manager->SoundBgm()->PlayBgm(Sound::BGM::Title, 0.0f));
    manager->SoundSe()->PlaySe(Sound::SE::BattleMove1, true);
    Frames(1);
    // The level at full volume, the sum of both sounds, is the baseline for the change below.
    ASSERT_TRUE(LastFramesAt(kTitleLevel + kOtherSeLevel));

    // What the local user data loads into the game (here: new values), applied
    // through its neighbours.
    auto& data = GlobalData::Get().localUserData;
    data.sound_bgm_val = 0.5f;
    data.sound_se_val = 0.25f;
    // Both sounds are already playing and are not started again, so the new volumes must reach
    // them in mid-play: the title falls to half of its level and the effect to a quarter.
    data.GameDataLoad();
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTitleLevel * 0.5f + kOtherSeLevel * 0.25f));
    EXPECT_EQ(data.sound_bgm_val, 0.5f);
}

TEST_F(AppNeighboursTest, WithoutASoundManagerTheVolumesMakeNone) {
    // SetUp has placed a manager, so it has to go first, and at once, for the next call to find
    // none.
    Engine::Object::DestroyImmediate(manager->gameObject());
    App::AppNeighbours neighbours;
    // Applying the volumes must not create a manager as a side effect; the search below would find
    // it.
    neighbours.SetupSoundVolume();
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Sound::SoundManager>().empty());
    // The manager placed afterwards takes the stored volumes when it wakes.
    GlobalData::Get().localUserData.sound_bgm_val = 0.5f;
    const auto placed = PlaceManager();
    ASSERT_TRUE(placed->SoundBgm()->PlayBgm(Sound::BGM::Title, 0.0f));
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTitleLevel * 0.5f));
}

TEST_F(AppNeighboursTest, TheNewUserMessageOpensAsAMessageDialog) {
    App::AppNeighbours neighbours;
    int closed = 0;
    neighbours.OpenCreateNewUserMessage([&] { ++closed; });
    ASSERT_EQ(modal->Count(), 1u);
    // Gives null if the dialog was opened with parameters of another type, so the assertion also
    // checks the kind of dialog.
    auto* parameters = dynamic_cast<Quarn::Common::Modal::ModalMessage::Parameters*>(modal->Last().parameters.get());
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->Title, GameStrings::GetString(GameStrings::Key::CreateNewUserSuccessTitle));
    EXPECT_EQ(parameters->Message, GameStrings::GetString(GameStrings::Key::CreateNewUserSuccessMessage));
    EXPECT_EQ(closed, 0);
    // Calls the close handler directly, as no dialog is closed by hand here. The callback must
    // have waited until now and must run just once.
    parameters->OnClose();
    EXPECT_EQ(closed, 1);
}

} // namespace

namespace {

// The deletion of the local user data reads the battle's play-mode switches
// anew through the neighbours, so what is stored then is what plays.
TEST(AppNeighboursPlayModesTest, InitializePlayModesReadsTheStoredSwitches) {
    TestSupport::BattlePreferences preferences;
    auto& config = AppBattle::Configs::PlayModeConfig::Instance();
    config.SetIsAutoSortie(false);
    // Written straight to the preferences, past the config object, and after the setter, so that
    // nothing the setter may store can replace it. The config turns true only by reading the
    // preferences again: a stored 1 reads as on, and the 2 stored further down as off.
    Engine::PlayerPrefs::SetInt(AppBattle::Configs::PlayModeConfig::AUTO_SORTIE_KEY, 1);
    App::AppNeighbours neighbours;
    neighbours.InitializePlayModes();
    EXPECT_TRUE(config.IsAutoSortie());
    Engine::PlayerPrefs::SetInt(AppBattle::Configs::PlayModeConfig::AUTO_SORTIE_KEY, 2);
    neighbours.InitializePlayModes();
    EXPECT_FALSE(config.IsAutoSortie());
}

TEST_F(AppNeighboursTest, TheConnectorsLoadingScreenAndTickerAreTheTemplatesInstancesNeverMadeEmpty) {
    App::AppNeighbours neighbours;
    // The argument does not decide whether the screen shows: the same call with false does show it
    // once an instance exists.
    neighbours.ShowLoading(false); // none there yet: left out, nothing made
    EXPECT_FALSE(neighbours.IsLoadingShowing());
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Quarn::Common::UI::Loading::NowLoading>(true).empty());
    Quarn::ApiBase::Response::JsonResponseBaseTelopData data;
    neighbours.SetTelopData(&data);
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Quarn::Common::TelopManager>(true).empty());

    using Quarn::Common::UI::Loading::NowLoading;
    // The templates must be registered before Find can look them up by path. The instances are
    // made here by the test, because the neighbours only use one that already exists.
    NowLoading::RegisterTemplate();
    Quarn::Common::TelopManager::RegisterTemplate();
    Engine::Instantiate(Engine::Templates::Find(NowLoading::TemplatePath));
    Engine::Instantiate(Engine::Templates::Find(Quarn::Common::TelopManager::TemplatePath));
    neighbours.ShowLoading(false);
    EXPECT_TRUE(neighbours.IsLoadingShowing());
    neighbours.HideLoading();
    EXPECT_FALSE(neighbours.IsLoadingShowing());
    neighbours.SetTelopData(&data);
    EXPECT_TRUE(Quarn::Common::TelopManager::Instance()->TelopData());
    // Null is a valid argument and clears the ticker's data.
    neighbours.SetTelopData(nullptr);
    EXPECT_FALSE(Quarn::Common::TelopManager::Instance()->TelopData());
}

TEST_F(AppNeighboursTest, SceneChangesGoThroughTheSceneTransition) {
    // Both scenes are registered with empty builders, so the transition has real targets to load
    // without any content.
    for (const char* name : {"Title", "Home"}) Engine::SceneManager::RegisterScene(name, [](const Engine::Scene&) {});
    App::AppNeighbours neighbours;
    const auto transition = SceneTransition::Instance();

    neighbours.LoadLevel(99);
    EXPECT_FALSE(transition->IsFading()) << "a value that names no scene changes nothing";
    neighbours.LoadLevel(Quarn::Api::IAPIConnectorNeighbours::HomeScene);
    EXPECT_TRUE(transition->IsFading());
    EXPECT_EQ(neighbours.NextSceneName(), "Home");
    // The two ways to the title differ while a change is running: LoadTitleScene is ignored and
    // Home stays the target, whereas ToTitle replaces the target.
    neighbours.LoadTitleScene();
    EXPECT_EQ(neighbours.NextSceneName(), "Home") << "dropped while a change runs";
    neighbours.ToTitle();
    EXPECT_EQ(neighbours.NextSceneName(), "Title") << "the title restart goes through";
    // Enough frames for the running change to end. The active scene must then be Title, the
    // replaced target, and not Home, where the change was first heading.
    Frames(120);
    EXPECT_FALSE(transition->IsFading());
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Title");

    neighbours.SetAdventureVersion(12);
    EXPECT_EQ(neighbours.AdventureVersion(), 12);
}

} // namespace
