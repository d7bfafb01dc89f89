/*
 * Runs the battle scene frame by frame and checks when and in which order it opens, pauses,
 * settles and leaves a battle. StartBattle builds the scene, Listen adds bus and judge events to
 * the fixture's timed call log, and the stepping helpers move the clock. The tests then compare
 * the times of logged calls, with a tolerance of a few frames, or look at the manager's state.
 * Doubles for the HUD, dialogs and tutorial are switched by hand to hold or release the scene.
 */
#include "src/Battle/Engine/Scene/BattleSceneManager.h"

#include "src/App/SceneManager/SceneTransition.h"
#include "src/Battle/Engine/Configs/PlayModeConfig.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Time/IBattleSlowMotion.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Data/User/Account/UserAttribute.h"
#include "tests/support/BattleSceneFixture.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

namespace {

using AppBattle::BattleSceneManager;
using End = BattleSceneManager::eGameEndState;
using Opening = BattleSceneManager::OpeningState;
using Quarn::Domain::MasterModel::VictoryCondition;

class BattleSceneManagerTest : public TestSupport::BattleSceneFixture {
protected:
    // The subscriptions capture this fixture, so they end before its members do. Fast mode lives
    // in a shared instance and would otherwise halve the waits of the next test.
    ~BattleSceneManagerTest() override {
        subscriptions.Dispose();
        AppBattle::Configs::PlayModeConfig::Instance().SetIsFastMode(false);
    }

    // Records the bus's opening events and the judge's decision into `calls`.
    void Listen() {
        // Call this after StartBattle, which sets up the services resolved here, and before
        // ToBattleProper, or BattleStart and the first wave go by unrecorded.
        const auto locator = BattleLocator();
        const auto bus = locator->Resolve<AppBattle::IEventBus>();
        subscriptions.Add(bus->OnBattleStart().Subscribe([this](const Rx::Unit&) { calls.Add("BattleStart"); }));
        subscriptions.Add(
            bus->OnWaveStart().Subscribe([this](int wave) { calls.Add("WaveStart " + std::to_string(wave)); }));
        subscriptions.Add(locator->Resolve<AppBattle::IBattleJudge>()->OnJudged().Subscribe(
            [this](bool win) { calls.Add(win ? "judged win" : "judged lose"); }));
    }
    // A call that was not logged fails the test but does not stop it; -1 then stands in as its
    // time.
    double At(const std::string& name) const {
        const auto* call = calls.Find(name);
        EXPECT_NE(call, nullptr) << name;
        return call ? call->time : -1.0;
    }
    std::shared_ptr<AppBattle::IUpdater> Updater(AppBattle::UpdateType type) const {
        return BattleLocator()->Resolve<AppBattle::IUpdater>(type);
    }
    // The reference is taken through a temporary pointer, so use it at once and while the battle's
    // locator is alive.
    const AppBattle::IEventObserver& Observer() const { return *BattleLocator()->Resolve<AppBattle::IEventObserver>(); }

    Rx::CompositeDisposable subscriptions;
};

// With the time limit as the winning condition, simply letting the clock run decides the battle,
// so one test covers the full path from loading to the result dialog.
TEST_F(BattleSceneManagerTest, AHoldOutStageOpensFightsAndSettlesAWinOnItsOwnClock) {
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::TimeOver, 1, 3));
    Listen();
    // Read after StartBattle, so building the scene does not count towards the opening's waits.
    const double start = Engine::Time::RealtimeSinceStartup();
    EXPECT_EQ(calls.Names().back(), "loading.Hide");
    ToBattleProper();

    // 1 s and 1 s (plus the frame that restarts the wait), the HUD, 0.5 s, the start animation.
    EXPECT_NEAR(At("hud.Play") - start, 2.0 + 3 * Frame, 2 * Frame);
    EXPECT_NEAR(At("start.Play") - At("hud.Play"), 0.5 + 2 * Frame, 2 * Frame);
    const auto names = calls.Names();
    const auto battleStart = std::find(names.begin(), names.end(), "BattleStart");
    // Stops here if the event was not logged, before the lines below look at the entries after it.
    ASSERT_NE(battleStart, names.end());
    EXPECT_EQ(*(battleStart + 1), "WaveStart 1");
    EXPECT_EQ(*(battleStart + 2), "bgm.Wave 1");

    // The win comes when fewer than one whole second is left of the 3 s.
    ASSERT_TRUE(StepUntil([&] { return manager->GameEndState() == End::End; }));
    EXPECT_NEAR(At("judged win") - At("BattleStart"), 2.0, 3 * Frame);
    EXPECT_NEAR(At("win.Play") - At("judged win"), 1.0 + 1.0, 4 * Frame) << "1 s of slow motion, 1 s of battle time";
    const auto all = calls.Names();
    // Guards the step back of four entries from the end on the next line.
    ASSERT_GE(all.size(), 4u);
    const std::vector<std::string> ending(all.end() - 4, all.end());
    // A battle without a quest posts nothing and opens the result dialog at once.
    EXPECT_EQ(ending, (std::vector<std::string>{"win.Initialize", "win.Play", "bgm.End win",
                                                "dialog.Result 1 without result"}));
    // Ended at the next frame, a frame of nothing, then the result.
    EXPECT_NEAR(At("dialog.Result 1 without result") - At("win.Play"), 3 * Frame, 0.5 * Frame);
}

// Fast mode doubles battle time: the opening's 2 s become 1 s and its 0.5 s become 0.25 s. The 1 s
// of slow motion runs on real time and keeps its length.
TEST_F(BattleSceneManagerTest, FastModeHalvesTheBattleTimeWaitsAndALossSettlesInAFifthOfASecond) {
    AppBattle::Configs::PlayModeConfig::Instance().SetIsFastMode(true);
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::Assault, 1, 2));
    Listen();
    const double start = Engine::Time::RealtimeSinceStartup();
    ToBattleProper();
    EXPECT_NEAR(At("hud.Play") - start, 1.0 + 3 * Frame, 2 * Frame);
    EXPECT_NEAR(At("start.Play") - At("hud.Play"), 0.25 + 2 * Frame, 2 * Frame);

    // Out of time on an assault stage: a loss, 0.2 s of battle time (0.1 s real) after the slow motion.
    ASSERT_TRUE(StepUntil([&] { return manager->GameEndState() == End::End; }));
    ASSERT_NE(calls.Find("judged lose"), nullptr);
    EXPECT_NEAR(At("lose.Play") - At("judged lose"), 1.0 + 0.1, 4 * Frame);
    EXPECT_NE(calls.Find("bgm.End lose"), nullptr);
}

// A win waits longer than a loss: 1 s of battle time, so 0.5 s real here, against 0.2 s and 0.1 s.
TEST_F(BattleSceneManagerTest, AWinInFastModeSettlesInHalfASecond) {
    AppBattle::Configs::PlayModeConfig::Instance().SetIsFastMode(true);
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::TimeOver, 1, 3));
    Listen();
    ToBattleProper();
    ASSERT_TRUE(StepUntil([&] { return manager->GameEndState() == End::End; }));
    EXPECT_NEAR(At("win.Play") - At("judged win"), 1.0 + 0.5, 4 * Frame);
}

TEST_F(BattleSceneManagerTest, PauseFreezesBothMachinesAndResumingGoesOnFromTheSameWait) {
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::TimeOver, 1, 3));
    // Goes half-way into the first wait of one second, so that the rest can be measured after the
    // pause.
    Step(30);
    Observer().PauseSubject().OnNext(Rx::Unit{});
    EXPECT_TRUE(manager->BattlePause());
    EXPECT_NE(calls.Find("pause.Open"), nullptr);
    // Far more frames than the wait has left, so a wait that still ran would have moved the state
    // on.
    Step(200);
    EXPECT_EQ(manager->State(), Opening::TutorialBattle1) << "the wait does not move while paused";
    Observer().ResumeSubject().OnNext(Rx::Unit{});
    // Closing the menu is up to the test. Left open, it would make the manager ignore the next
    // pause.
    neighbours->pauseMenuOpen = false;
    int frames = 0;
    while (manager->State() == Opening::TutorialBattle1) {
        Step();
        ++frames;
    }
    // One second is 60 frames and leaving the state takes one more: 61 - 30 = 31.
    EXPECT_NEAR(frames, 31, 1) << "the 30 frames waited before the pause still count";

    // Paused during the HUD animation: nothing moves, not even when it has ended.
    ASSERT_TRUE(StepUntil([&] { return manager->State() == Opening::BattleUiAnimEnd; }));
    Observer().PauseSubject().OnNext(Rx::Unit{});
    // Ends the animation while paused. The manager may notice this only after resuming, when one
    // step takes it to the next state and turns the BattleStart updater on.
    neighbours->hudPlaying = false;
    Step(60);
    EXPECT_EQ(manager->State(), Opening::BattleUiAnimEnd);
    EXPECT_FALSE(Updater(AppBattle::UpdateType::BattleStart)->IsActive());
    Observer().ResumeSubject().OnNext(Rx::Unit{});
    Step();
    EXPECT_EQ(manager->State(), Opening::BattleStartAnimStart);
    EXPECT_TRUE(Updater(AppBattle::UpdateType::BattleStart)->IsActive());
    EXPECT_FLOAT_EQ(BattleDataController::Instance().PlayingGameSpeed(), 1.0f);
    neighbours->pauseMenuOpen = false;
    Observer().PauseSubject().OnNext(Rx::Unit{});
    // The speed drops as soon as the pause is sent, with no step in between.
    EXPECT_FLOAT_EQ(BattleDataController::Instance().PlayingGameSpeed(), 0.0f);
}

// Both refusals leave the manager unpaused and open no menu. The second sets the tutorial as ended
// first, so that the open menu is the one thing in the way.
TEST_F(BattleSceneManagerTest, PauseIsIgnoredBeforeTheTutorialsEndAndWhileTheMenuIsOpen) {
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::TimeOver, 1, 3));
    tutorial->ended = false;
    Observer().PauseSubject().OnNext(Rx::Unit{});
    EXPECT_FALSE(manager->BattlePause());
    tutorial->ended = true;
    neighbours->pauseMenuOpen = true;
    Observer().PauseSubject().OnNext(Rx::Unit{});
    EXPECT_FALSE(manager->BattlePause());
    EXPECT_EQ(calls.Find("pause.Open"), nullptr);
}

TEST_F(BattleSceneManagerTest, ADialogOrATutorialStepStopsTheUpdatersAndTheTutorialStepAlsoTheMachines) {
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::TimeOver, 1, 3));
    const auto battle = Updater(AppBattle::UpdateType::BattleStartAnimationComplete);
    modal->anyOpen = true;
    // Reaching the battle proper with a dialog open shows that the opening does not wait for
    // dialogs.
    ToBattleProper();
    EXPECT_FALSE(battle->IsActive()) << "the machines went on with a dialog open, the updater did not";
    modal->anyOpen = false;
    // No step lies between the switch and this check: the updater works out whether it is active
    // when asked.
    EXPECT_TRUE(battle->IsActive());

    tutorial->playing = true;
    EXPECT_FALSE(battle->IsActive());
    tutorial->playing = false;
}

TEST_F(BattleSceneManagerTest, TheBattleUpdaterTurnsActiveTheFrameTheOpeningEndsAndNothingIsJudgedBefore) {
    // A limit of 0 s would be met at once, so any judging during the opening would show up.
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::TimeOver, 1, 0));
    const auto battle = Updater(AppBattle::UpdateType::BattleStartAnimationComplete);
    const auto judge = BattleLocator()->Resolve<AppBattle::IBattleJudge>();
    ASSERT_TRUE(StepUntil([&] {
        // Set again on each frame so that a HUD animation starting later cannot hold up the
        // opening.
        neighbours->hudPlaying = false;
        // Checks both directions: not active a frame too early, and active in the very frame the
        // state becomes End.
        EXPECT_EQ(battle->IsActive(), manager->State() == Opening::End);
        EXPECT_FALSE(judge->IsJudged() && manager->State() != Opening::End);
        return manager->State() == Opening::End;
    }));
    Step();
    EXPECT_TRUE(judge->IsWin()) << "a 0 s stage is won at the first tick of the battle proper";
}

TEST_F(BattleSceneManagerTest, ADecisionDuringABossDeathSlowMotionSettlesOneSecondAfterTheDecision) {
    // With 180 s on the clock, time cannot decide the battle during this test.
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::Assault, 1, 180));
    Listen();
    ToBattleProper();
    BattleLocator()->Resolve<AppBattle::IBattleSlowMotion>()->PlaySlowMotion({});
    // 36 frames are 0.6 s into the slow motion. A wait still counted from its start would end
    // about 0.4 s after the decision instead of the expected 1 s.
    Step(36);
    // The report of a removed unit leads the judge to decide, here for a win.
    Observer().RemoveUnitSubject().OnNext(Rx::Unit{});
    ASSERT_TRUE(StepUntil([&] { return calls.Find("judged win") != nullptr; }));
    ASSERT_TRUE(StepUntil([&] { return manager->GameEndState() == End::SettlementProductionWait; }));
    EXPECT_NEAR(Engine::Time::RealtimeSinceStartup() - At("judged win"), 1.0, 2 * Frame);
}

TEST_F(BattleSceneManagerTest, RetiringPreselectsTheStageReportsItAndReturnsToTheQuestSelectionWithoutPosting) {
    using Type = TestSupport::QuestDouble::Type;
    struct Case {
        Type type;
        bool withEventStage;
        std::vector<std::int32_t> analytics; // type, mode, chapter, stage, level
        Quarn::Domain::QuestSelect::Data::QuestParameter::Data preselected;
    };
    // Read from the account instead of assumed, because the report carries the player's current
    // level.
    const std::int32_t level = Quarn::Domain::User::UserAttribute::Instance()->Level().Value();
    // The event row mixes its sources. The report takes mode 2 from the quest, but event id 40 and
    // stage 11 from the event stage. The preselection keeps chapter 3 of the quest, not the event
    // stage's 9, and takes stage 11, mode 1 and event 40 from the event stage.
    const Case cases[] = {
        {Type::Story, false, {1, 2, 3, 7, level}, {7, 3, Type::Story, 2, 0}},
        {Type::Event, true, {2, 2, 40, 11, level}, {11, 3, Type::Event, 1, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        quest->type = c.type;
        quest->chapter = 3;
        quest->stage = 7;
        quest->mode = 2;
        auto eventStage = std::make_shared<TestSupport::QuestDouble>();
        eventStage->type = Type::Event;
        eventStage->chapter = 9;
        eventStage->stage = 11;
        eventStage->mode = 1;
        eventStage->eventId = 40;
        analytics->retires.clear();
        StartBattle(TestSupport::MakeStage(1, VictoryCondition::Assault), c.withEventStage ? eventStage : nullptr);

        std::vector<SceneTransition::eSceneName> loads;
        // Subscribed before the retire is sent, since the scene load is announced during that
        // call. It is disposed right after because it writes to a local of this round.
        auto preLoad = SceneTransition::Instance()->preLoadLevel().Subscribe(
            [&](SceneTransition::eSceneName scene) { loads.push_back(scene); });
        Observer().GameRetireSubject().OnNext(Rx::Unit{});
        preLoad.Dispose();

        ASSERT_EQ(analytics->retires.size(), 1u);
        EXPECT_EQ(analytics->retires[0], c.analytics);
        const auto& data = Quarn::Domain::QuestSelect::Data::QuestParameter::Instance().GetData();
        EXPECT_EQ(data.ChapterId, c.preselected.ChapterId);
        EXPECT_EQ(data.StageId, c.preselected.StageId);
        EXPECT_EQ(data.QuestType, c.preselected.QuestType);
        EXPECT_EQ(data.StageMode, c.preselected.StageMode);
        EXPECT_EQ(data.EventId, c.preselected.EventId);
        EXPECT_EQ(loads, std::vector<SceneTransition::eSceneName>{SceneTransition::eSceneName::QuestSelect});
        EXPECT_EQ(analytics->posted, 0);
        for (const auto& name : calls.Names()) {
            EXPECT_NE(name.rfind("dialog.", 0), 0u) << "no end dialog: " << name;
        }
        // Removes the transition object and lets a frame pass, so that the load begun here does
        // not reach into the next case.
        Engine::Object::Destroy(SceneTransition::Instance()->gameObject());
        Step();
    }
}

TEST_F(BattleSceneManagerTest, TheSceneCarriesTheManagerOnAReferenceCanvasAndPublishesSpeedChanges) {
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::TimeOver, 1, 30));
    const auto scaler = manager->gameObject()->GetComponent<Engine::CanvasScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_TRUE(manager->gameObject()->GetComponent<Engine::Canvas>());
    EXPECT_EQ(scaler->referenceResolution().x, 1334.0f);
    EXPECT_EQ(scaler->referenceResolution().y, 750.0f);
    EXPECT_EQ(BattleSceneManager::Instance(), manager.Get());

    std::vector<float> speeds;
    const auto bus = BattleLocator()->Resolve<AppBattle::IEventBus>();
    subscriptions.Add(bus->OnChangedGameSpeed().Subscribe([&](float speed) { speeds.push_back(speed); }));
    Step(3);
    // The first publication was made before this subscription, so three frames at an unchanged
    // speed add nothing.
    EXPECT_TRUE(speeds.empty()) << "published at the first poll, then only on change";
    BattleDataController::Instance().slowMode = true;
    // Two frames in slow mode must still give a single entry, because a speed is published when it
    // changes and not on each frame.
    Step(2);
    BattleDataController::Instance().slowMode = false;
    Step();
    EXPECT_EQ(speeds, (std::vector<float>{BattleDataController::SLOW_GAME_SPEED, 1.0f}));
}

TEST_F(BattleSceneManagerTest, WithoutATutorialLocatorTheTutorialCountsAsEndedAndNotPlaying) {
    // Done before StartBattle, so the manager finds no tutorial from its first frame on. The
    // opening must still finish, and a pause must be accepted as if the tutorial were over.
    ServiceLocator::ServiceLocatorProvider::Resolve<Quarn::Application::Tutorial::Locator::Locator>()->Dispose();
    StartBattle(TestSupport::MakeStage(1, VictoryCondition::TimeOver, 1, 3));
    ToBattleProper();
    EXPECT_TRUE(Updater(AppBattle::UpdateType::BattleStartAnimationComplete)->IsActive());
    Observer().PauseSubject().OnNext(Rx::Unit{});
    EXPECT_TRUE(manager->BattlePause());
}

} // namespace
