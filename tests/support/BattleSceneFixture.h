/*
 * Runs a real battle scene in a test, with the systems around it replaced by doubles that record
 * calls or return values the test sets. StartBattle fills the process-wide hand-off, loads the
 * scene and runs its initialiser; ToBattleProper then steps through the opening. Time moves only
 * through Step, so a test decides how many frames pass. Options such as the preload loader, the
 * enemy rows and the registry choice must be set before StartBattle. The destructor puts the
 * shared state back for the next test.
 */
#pragma once
// A battle scene on a manual clock: the scene "Battle" with recording
// presentation doubles, a unit registry double (unless useRegistryDouble is
// cleared before StartBattle: then the scene's unit manager answers), the hand-off filled with a test
// stage and quest, the app-wide locator with a modal double, the tutorial locator
// with a tutorial double, and a recording analytics sender. Frames of 1/60 s.
// The end dialogs are recorded as "dialog.Result <HP>", "dialog.EventBossResult
// <HP>", "survival.Result <HP>" (with " without result" when nothing was
// posted) and "dialog.Lose".

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Scene/BattleScene.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Units/IUnitRegistry.h"
#include "src/Battle/Presentation/Initializer/BattlePreloadLoader.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/Supporter/SupporterData.h"
#include "src/Domain/QuestSelect/Data/QuestParameter.h"
#include "src/Domain/QuestSelect/Model/IEventStageModel.h"
#include "tests/support/BattlePreferences.h"
#include "tests/support/BattleStageFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesTestSupport.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/DataPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// Calls in order, each with the real time it came at.
struct BattleCallLog {
    struct Call {
        std::string name;
        double time;
    };
    std::vector<Call> calls;
    // Stamps the call with the engine's real time, so tests can check the gap between two calls as
    // well as their order.
    void Add(std::string name) { calls.push_back({std::move(name), Engine::Time::RealtimeSinceStartup()}); }
    // Returns the first call of that name, or null. The pointer leads into the vector, so a later
    // Add can invalidate it.
    const Call* Find(const std::string& name) const {
        for (const auto& call : calls)
            if (call.name == name) return &call;
        return nullptr;
    }
    // The names alone, for comparing a whole sequence in one expectation.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.name);
        return names;
    }
};

// An animation that ends on command: it counts as ended once played, unless the test clears
// endsAtOnce to hold the scene at that point. Initialize clears the played state, so a second run
// must play it again.
class RecordingAnimation final : public App::IAnimation {
public:
    // Keeps a reference to the log, which must outlive the animation.
    RecordingAnimation(BattleCallLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void Initialize() override {
        m_log.Add(m_name + ".Initialize");
        played = false;
    }
    void Play() override {
        m_log.Add(m_name + ".Play");
        played = true;
    }
    bool IsEnded() override { return played && endsAtOnce; }
    float EndTime() override { return 1.0f; }
    bool played = false;
    bool endsAtOnce = true;

private:
    BattleCallLog& m_log;
    std::string m_name;
};

// Records what the scene asks of its surroundings and keeps the arguments a test may want to
// inspect. State such as an open pause menu stays set until the test clears it, as no real
// presentation is there to end it.
class RecordingBattleNeighbours final : public AppBattle::IBattleSceneNeighbours {
public:
    explicit RecordingBattleNeighbours(BattleCallLog& log)
        : start(std::make_shared<RecordingAnimation>(log, "start")),
          win(std::make_shared<RecordingAnimation>(log, "win")),
          lose(std::make_shared<RecordingAnimation>(log, "lose")), m_log(log) {}
    void PlayHudStartAnimation() override {
        m_log.Add("hud.Play");
        // Stays true until a test clears it; ToBattleProper does so to let the opening move on.
        hudPlaying = true;
    }
    bool IsHudStartAnimationPlaying() override { return hudPlaying; }
    std::shared_ptr<App::IAnimation> StartAnimation() override { return start; }
    std::shared_ptr<App::IAnimation> WinAnimation() override { return win; }
    std::shared_ptr<App::IAnimation> LoseAnimation() override { return lose; }
    // The width is cut to a whole number to keep the entry readable: 1920.7 is logged as
    // "field.Width 1920".
    void SetBattlefieldImageWidth(float width) override { m_log.Add("field.Width " + std::to_string(int(width))); }
    void MoveBattlefieldToStartPosition() override { m_log.Add("field.ToStart"); }
    void SetAutoScrollTarget(const Engine::Handle<Engine::RectTransform>& target) override {
        m_log.Add("scroll.Target");
        scrollTarget = target;
    }
    void PlayRarityAura(const Engine::Handle<Engine::RectTransform>& target, AuraSize size) override {
        // Auras are kept in their own list and not in the call log, so they do not show up in
        // comparisons of call names.
        auras.push_back({target, size});
    }
    void PlayWave(int wave) override { m_log.Add("bgm.Wave " + std::to_string(wave)); }
    void PlayEnd(bool isWin) override { m_log.Add(isWin ? "bgm.End win" : "bgm.End lose"); }
    void PlayReinforce() override { m_log.Add("se.Reinforce"); }
    bool IsPauseMenuOpen() override { return pauseMenuOpen; }
    void OpenPauseMenu() override {
        m_log.Add("pause.Open");
        pauseMenuOpen = true;
    }
    void HideLoadingWhenIdle() override { m_log.Add("loading.Hide"); }
    void OpenBattleResult(BattleResultPtr result, int bastionHp) override {
        EndDialog("dialog.Result", std::move(result), bastionHp);
    }
    void OpenEventBossBattleResult(BattleResultPtr result, int bastionHp) override {
        EndDialog("dialog.EventBossResult", std::move(result), bastionHp);
    }
    void RequestSurvivalResult(BattleResultPtr result, int bastionHp) override {
        EndDialog("survival.Result", std::move(result), bastionHp);
    }
    // Keeps the three models the lose dialog was given, so a test can check that they are the ones
    // it handed off.
    void OpenBattleLose(std::shared_ptr<Quarn::Domain::QuestSelect::Model::IQuestModel> quest,
                        std::shared_ptr<Quarn::Domain::QuestSelect::Model::IEventStageModel> eventStage,
                        std::shared_ptr<Quarn::Domain::Team::Model::ITeamDeckModel> deck) override {
        m_log.Add("dialog.Lose");
        loseQuest = std::move(quest);
        loseEventStage = std::move(eventStage);
        loseDeck = std::move(deck);
    }

    bool hudPlaying = false;
    bool pauseMenuOpen = false;
    Engine::Handle<Engine::RectTransform> scrollTarget;
    std::vector<std::pair<Engine::Handle<Engine::RectTransform>, AuraSize>> auras;
    std::shared_ptr<RecordingAnimation> start, win, lose;
    // The last end dialog's result (null: none) and Bastion hit points.
    BattleResultPtr endResult;
    // Minus one means that no end dialog has been opened yet, which 0 could not show, since 0 is a
    // possible hit point value.
    int endBastionHp = -1;
    std::shared_ptr<Quarn::Domain::QuestSelect::Model::IQuestModel> loseQuest;
    std::shared_ptr<Quarn::Domain::QuestSelect::Model::IEventStageModel> loseEventStage;
    std::shared_ptr<Quarn::Domain::Team::Model::ITeamDeckModel> loseDeck;

private:
    void EndDialog(std::string name, BattleResultPtr result, int bastionHp) {
        // The entry is built before the result is moved away; after the move the test for null
        // would no longer tell whether one was posted. A null result with 300 hit points gives
        // "dialog.Result 300 without result".
        m_log.Add(std::move(name) + " " + std::to_string(bastionHp) + (result ? "" : " without result"));
        endResult = std::move(result);
        endBastionHp = bastionHp;
    }

    BattleCallLog& m_log;
};

// Answers the scene's questions about units from plain fields. It registers itself as the current
// registry when constructed, but a loaded scene's unit manager can take that place, so
// LoadBattleScene sets it again.
class UnitRegistryDouble final : public AppBattle::Units::IUnitRegistry {
public:
    UnitRegistryDouble() { SetInstance(this); }
    ~UnitRegistryDouble() override {
        // Clears the registration only if it is still this object's, so that a registry set later
        // is not removed by mistake.
        if (Instance() == this) SetInstance(nullptr);
    }
    bool IsInitialized() const override { return true; }
    // The two counts are separate fields: a boss that should also count among the enemies has to
    // be added to both.
    std::int32_t SurvivingEnemyCount(bool bossesOnly) const override { return bossesOnly ? bosses : enemies; }
    bool HasUnlimitedEnemy(bool bossesOnly) const override { return bossesOnly ? unlimitedBoss : unlimited; }
    const DefenseLine* EnemyDefenseLine() const override { return line; }
    std::vector<Placement> Allies() const override { return allies; }
    std::vector<Placement> Enemies() const override { return enemyPlacements; }

    std::int32_t enemies = 0;
    std::int32_t bosses = 0;
    bool unlimited = false;
    bool unlimitedBoss = false;
    // Not owned: the test keeps the line alive while the scene can ask for it. Null means there is
    // no enemy line.
    const DefenseLine* line = nullptr;
    std::vector<Placement> allies;
    std::vector<Placement> enemyPlacements;
};

// By default the tutorial is over and not playing, so it does not hold up a battle unless a test
// changes these fields.
class TutorialDouble final : public Quarn::Application::Tutorial::ITutorialSystem {
public:
    bool IsEnded() override { return ended; }
    bool IsPlaying() override { return playing; }
    bool ended = true;
    bool playing = false;
};

class ModalSystemDouble final : public Quarn::Common::Modal::IModalSystem {
public:
    // Counts the request without opening anything, and leaves anyOpen alone: a test that wants a
    // modal on screen sets that field itself.
    void Open(std::shared_ptr<Quarn::Common::Modal::Parameters>, bool) override { ++opened; }
    bool Exists(const std::type_info&) override { return false; }
    bool Any() override { return anyOpen; }
    Engine::Handle<Quarn::Common::Modal::ModalBase> GetModal(const std::type_info&) override { return {}; }
    bool anyOpen = false;
    int opened = 0;
};

// A quest of any kind with distinct numbers, optionally with its event stage model.
class QuestDouble : public virtual Quarn::Domain::QuestSelect::Model::IEventStageModel {
public:
    using Type = Quarn::Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;
    Type QuestType() const override { return type; }
    std::int32_t ChapterId() const override { return chapter; }
    std::int32_t StageId() const override { return stage; }
    Quarn::Domain::QuestSelect::Data::StageMode StageMode() const override {
        // The mode is held as a plain number, so a test can set it without naming the enum. Its
        // default of 1 matches the stage row that the fixture loads.
        return static_cast<Quarn::Domain::QuestSelect::Data::StageMode>(mode);
    }
    std::int32_t EventId() const override { return eventId; }
    // The clear rank is dropped here; FakeQuestModel keeps it.
    void UpdateClearRank(std::int32_t) override {}
    const Quarn::Domain::MasterModel::IStages& IStages() const override { return m_stage; }
    const Quarn::Domain::MasterModel::EventStagesData& EventStage() const override { return m_eventStage; }

    // Story is this class's own default. The fixture changes it to None, so its quest is not
    // handed off until a test picks a type.
    Type type = Type::Story;
    std::int32_t chapter = 0, stage = 0, mode = 1, eventId = 0;

private:
    Quarn::Domain::MasterModel::StagesData m_stage;
    Quarn::Domain::MasterModel::EventStagesData m_eventStage;
};

// A supporter: the unit 1003 at level 10, rank 1 and the given rarity, lent by
// the friend "124000777" from their slot 2.
inline std::shared_ptr<Quarn::Domain::Chara::SupporterData> MakeSupporter(int rarity) {
    Quarn::Domain::Chara::SupporterData::Supporter lender;
    lender.FriendId = "124000777";
    lender.Slot = 2;
    lender.UnitDetail.UnitId = 1003;
    lender.UnitDetail.UnitLevel = 10;
    lender.UnitDetail.Rarity = rarity;
    lender.UnitDetail.Rank = 1;
    // The supporter is built from the filled lender record, so fields not set above keep that
    // record's defaults.
    return std::make_shared<Quarn::Domain::Chara::SupporterData>(lender);
}

// Counts the stage reports and ignores the rest. A loss raises both posted and loses, while a
// retirement is stored with its arguments and does not raise posted.
class RecordingAnalytics final : public IAnalyticsLogsSender {
public:
    void HealStamina(std::int32_t) override {}
    void ResetStageChallengeCount(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void Gacha(std::int32_t, std::int32_t) override {}
    void PlayerLevelUp(std::int32_t) override {}
    void NewGetUnit(std::int32_t) override {}
    void UnitRarityUp(std::int32_t, std::int32_t) override {}
    void UnitRankUp(std::int32_t, std::int32_t) override {}
    void FavoriteUnit(std::int32_t) override {}
    void FirstClear(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++posted; }
    void ClearStage(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++posted; }
    void LoseStage(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
        ++posted;
        ++loses;
    }
    void RetireStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                     std::int32_t playerLv) override {
        // Stored in the order quest type, mode, chapter, stage, player level. Chapter and stage
        // come after the mode, which matters when writing the expected list.
        retires.push_back({questType, mode, chapter, stage, playerLv});
    }
    void BoxGacha(std::int32_t, std::int32_t) override {}
    void ExchangeShop(std::int32_t, std::int32_t, std::uint64_t) override {}
    void ResetShopLineup(std::int32_t, std::int32_t) override {}
    void CompleteTutorials() override {}
    void ChangeScene(std::string_view) override {}
    void ComebackUser() override {}
    void Purchase(std::string_view, double) override {}

    std::vector<std::vector<std::int32_t>> retires;
    // Stage reports of every kind, and the lose reports among them.
    int posted = 0;
    int loses = 0;
};

// Set-up and teardown are in the constructor and destructor, so derived fixtures are free to use
// SetUp and TearDown for their own steps.
class BattleSceneFixture : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    BattleSceneFixture() : m_runtime(std::make_unique<Engine::Runtime>(m_clock)) {
        // Empty scenes that the battle can leave for, so a scene change at its end has somewhere
        // to go.
        for (const char* name : {"Title", "QuestSelect", "Home"}) {
            Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
        }
        // The lambda reads the member when it is called, so a test can replace the neighbours up
        // to the moment the scene asks for them.
        AppBattle::BattleScene::Register([this] { return neighbours; });
        // One stage row, chapter 1, stage 1, mode 1. The table is shared by the process, so the
        // destructor deletes the row again.
        Quarn::Domain::MasterModel::Stages::GetInstance().LoadLocalData(
            std::string_view("[{\"ChapterId\":1,\"StageId\":1,\"StageMode\":1}]"));
        auto appLocator = ServiceLocator::Create<App::Locator>();
        appLocator->Register<Quarn::Common::Modal::IModalSystem>(modal);
        auto tutorialLocator = ServiceLocator::Create<Quarn::Application::Tutorial::Locator::Locator>();
        tutorialLocator->Register<Quarn::Application::Tutorial::ITutorialSystem>(tutorial);
        AnalyticsLogsSender::SetSender(analytics);
        // No quest by default: FillHandOff turns this type into a null quest.
        quest->type = QuestDouble::Type::None;
        // The preloading's models and pictures are looked for among the stored bundles too.
        Engine::DataPaths::SetPersistentDataPath(m_dataFolder.Path());
    }

    ~BattleSceneFixture() override {
        // The locators go first, then the runtime with its scene. The analytics sender and the
        // shared tables are cleared after that, so objects ending with the scene can still reach
        // them.
        ServiceLocator::ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>();
        m_runtime.reset();
        AnalyticsLogsSender::SetSender(nullptr);
        Quarn::Domain::QuestSelect::Data::QuestParameter::Delete();
        Quarn::Domain::MasterModel::Stages::GetInstance().DeleteData();
        // The hand-off outlives the fixture, so a speed or slow mode changed by one test would
        // carry over into the next.
        auto& handOff = BattleDataController::Instance();
        handOff.SetGameSpeed(1.0f);
        handOff.slowMode = false;
        Engine::DataPaths::Reset();
    }

    // The clock moves before the tick, so the frame that runs sees the new time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_clock.Advance(Frame);
            m_runtime->Tick();
        }
    }
    // Steps until `done` holds, at most `limit` frames; false when it never did.
    template <class F>
    bool StepUntil(F done, int limit = 2000) {
        // The condition is checked before stepping, so one that already holds costs no frame. With
        // a limit of 3 there are at most 3 frames and 4 checks.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        // Without this last check, a condition met by the final frame would be reported as missed.
        return done();
    }

    // Fills the hand-off with `stage` (and the quest unless its type is None),
    // loads the battle scene and runs its initialiser, as the scene transition does.
    void StartBattle(std::shared_ptr<Quarn::Domain::Battle::Model::BattleStage> stage,
                     std::shared_ptr<QuestDouble> eventStage = nullptr) {
        FillHandOff(stage, eventStage);
        LoadBattleScene();
        // A failed assertion inside LoadBattleScene returns from that function only. Without this
        // check the code below would go on with an empty manager handle.
        if (HasFatalFailure()) return;
        // The preloading may take frames when its loads do.
        ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized() || manager->IsSetUpFailed(); }));
        // The wait above also ends on a failed set-up, so that the failure is reported with its
        // own text and not as a timeout.
        ASSERT_FALSE(manager->IsSetUpFailed()) << manager->SetUpFailure();
    }

    // Loads the battle scene and starts its initialiser (through preloadLoader
    // when set) without waiting for it.
    void LoadBattleScene() {
        Engine::SceneManager::LoadScene("Battle");
        // One frame lets the scene come up, so that its manager can be found and its unit manager
        // has taken the registry before it is replaced below.
        Step();
        // The scene's own unit manager takes over the registry; tests of the
        // scene loop read the double instead.
        if (useRegistryDouble) AppBattle::Units::IUnitRegistry::SetInstance(&registry);
        manager = Engine::Object::FindObjectOfType<AppBattle::BattleSceneManager>();
        ASSERT_TRUE(manager);
        // Set before the initialiser starts, because that is what loads through it.
        if (preloadLoader) manager->SetPreloadLoader(preloadLoader);
        // Started as a coroutine on the manager, so it advances with the frames that Step runs.
        manager->StartCoroutine(manager->Initialize());
    }

    // The hand-off with `stage`, stageEnemies when set or else one enemy row a wave (a boss in
    // the last on a boss stage), and the quest unless its type is None.
    void FillHandOff(std::shared_ptr<Quarn::Domain::Battle::Model::BattleStage> stage,
                     std::shared_ptr<QuestDouble> eventStage = nullptr) {
        // Type None becomes a null quest, so a test can start a battle without one.
        std::shared_ptr<QuestDouble> questModel = quest->type == QuestDouble::Type::None ? nullptr : quest;
        if (stageEnemies) {
            // The rows are passed as they stand, so the test answers for their waves and bosses
            // matching the stage.
            BattleDataController::Instance().SetStage(stage, *stageEnemies, questModel, eventStage);
            return;
        }
        // A stage of 3 waves gets three rows, for waves 1, 2 and 3. The third is a boss only if
        // the victory condition is BossAssault; otherwise none is.
        std::vector<EnemyRow> rows;
        for (int wave = 1; wave <= stage->MaxWave(); ++wave)
            rows.push_back({wave, 1,
                            wave == stage->MaxWave() && stage->VictoryCondition() ==
                                                            Quarn::Domain::MasterModel::VictoryCondition::BossAssault});
        BattleDataController::Instance().SetStage(stage, MakeEnemies(rows), questModel, eventStage);
    }

    // Runs the opening to its end.
    void ToBattleProper() {
        ASSERT_TRUE(StepUntil([&] {
            // Plays the part of the HUD, whose animation would not end by itself here. As this
            // runs on every check, the opening waits no longer than a frame for it.
            if (neighbours->hudPlaying) neighbours->hudPlaying = false;
            return manager->State() == AppBattle::BattleSceneManager::OpeningState::End;
        }));
    }

    // Resolved anew on each call, so it gives the locator registered at that moment and has to be
    // called after the scene is loaded.
    std::shared_ptr<AppBattle::Locator> BattleLocator() const {
        return ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
    }

    TestSupport::LogCapture m_log;
    TestSupport::ServicesTempFolder m_dataFolder;
    TestSupport::BattlePreferences m_preferences;
    // Declared before the runtime, which is constructed from it in the initialiser list.
    Engine::ManualClock m_clock;
    std::unique_ptr<Engine::Runtime> m_runtime;
    // Declared before the neighbours, since they and their animations hold references to it.
    BattleCallLog calls;
    std::shared_ptr<RecordingBattleNeighbours> neighbours = std::make_shared<RecordingBattleNeighbours>(calls);
    std::shared_ptr<ModalSystemDouble> modal = std::make_shared<ModalSystemDouble>();
    std::shared_ptr<TutorialDouble> tutorial = std::make_shared<TutorialDouble>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<QuestDouble> quest = std::make_shared<QuestDouble>();
    UnitRegistryDouble registry;
    // Cleared by tests that need the scene's real units; the double is then left out and its
    // fields have no effect on the scene.
    bool useRegistryDouble = true;
    // What the preloading loads through when set before StartBattle; the real
    // loaders otherwise.
    std::shared_ptr<AppBattle::IBattlePreloadLoader> preloadLoader;
    // The hand-off's enemy rows when set before StartBattle.
    std::optional<BattleDataController::StageEnemyList> stageEnemies;
    // Empty until LoadBattleScene has found the scene's manager, so helpers that use it need the
    // scene loaded first.
    Engine::Handle<AppBattle::BattleSceneManager> manager;
};

} // namespace TestSupport
