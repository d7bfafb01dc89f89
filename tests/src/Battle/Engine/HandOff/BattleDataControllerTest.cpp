/*
 * Tests the process-wide BattleDataController: what SetStage checks and stores, which values
 * survive the next battle start, and which speed is reported. Outside a battle both speeds follow
 * the chosen one unless slowMode is on; with a battle locator registered, PlayingGameSpeed comes
 * from its BattleStart updater. The last three tests load a scene, install a locator and advance
 * frames by hand to fix how long an updater, once found, is still read.
 */
#include "src/Battle/Engine/HandOff/BattleDataController.h"

#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "tests/support/BattlePreferences.h"
#include "tests/support/BattleQuestDoubles.h"
#include "tests/support/BattleStageFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ProcessState.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Quarn::Domain::MasterModel::VictoryCondition;
using TestSupport::MakeEnemies;
using TestSupport::MakeStage;

class BattleDataControllerTest : public ::testing::Test {
protected:
    // The controller outlives the test, so the speed and slow mode are put back here, even after a
    // failed assertion. Stage, deck and counts stay as the test left them. This runs after a
    // derived fixture's TearDown and after its members are destroyed, so it must not depend on
    // them.
    ~BattleDataControllerTest() override {
        Data().SetGameSpeed(1.0f);
        Data().slowMode = false;
    }
    static BattleDataController& Data() { return BattleDataController::Instance(); }
};

TEST_F(BattleDataControllerTest, AStageBreakingRulesInTwoWavesThrowsOneLinePerRuleAfterStoringIt) {
    const auto stage = MakeStage(3, VictoryCondition::Assault);
    // The first number is the spawn wave. Wave 1 of the three has no entry and is reported as
    // empty, {2, 0} makes wave 2 unlimited and breaks two rules, and the 0 in {0, 1} gives the
    // ZeroWave line.
    const auto enemies = MakeEnemies({{2, 0}, {3, 1}, {0, 1}});
    const auto quest = std::make_shared<TestSupport::FakeQuestModel>();
    try {
        Data().SetStage(stage, enemies, quest, nullptr);
        FAIL() << "SetStage accepted a stage with an empty wave";
    } catch (const Engine::Exception& error) {
        // The whole text is compared, so the order of the rules matters, as does the lack of a
        // newline after the last one.
        EXPECT_EQ(std::string(error.what()),
                  "Empty : Wave1 : 敵が登録されていません。\n"
                  "UnlimitWithAssaultVictoryCondition : Wave2 : 無限沸きの敵がいるので「敵の全滅」を達成できません。\n"
                  "UnlimitOtherThanFinalWave : Wave2 : 最終Wave以外に無限沸きが設定されています。\n"
                  "ZeroWave : SpawnWaveが0になっています。");
    }
    // The values are stored even though the call threw, so a caller that catches the exception
    // finds the new stage in place, not the previous one.
    EXPECT_EQ(Data().Stage(), stage);
    EXPECT_EQ(Data().StageEnemies(), enemies);
    EXPECT_EQ(Data().QuestModel(), quest);
}

TEST_F(BattleDataControllerTest, KeepsWhatEachBattleStartSetsAndAStoryBattleClearsTheEventStage) {
    const auto event = std::make_shared<TestSupport::FakeEventStageModel>();
    // One object serves as both quest and event stage. The cast below turns it into its
    // IQuestModel base, so that pointers of the same type are compared.
    Data().SetStage(MakeStage(1, VictoryCondition::Assault), MakeEnemies({{1, 1}}), event, event);
    EXPECT_EQ(Data().EventStageModel(), event);
    EXPECT_EQ(Data().QuestModel().get(), static_cast<Quarn::Domain::QuestSelect::Model::IQuestModel*>(event.get()));

    const auto deck = std::make_shared<TestSupport::FakeTeamDeck>();
    Data().SetTeam(deck);
    Data().SetBattleStartUseCost(12);
    Data().SetItemDropCount(3);

    const auto story = std::make_shared<TestSupport::FakeQuestModel>();
    // The null last argument clears the event stage. SetStage leaves the deck, the cost of 12 and
    // the drop count of 3 from the previous start alone.
    Data().SetStage(MakeStage(2, VictoryCondition::Assault), MakeEnemies({{1, 1}, {2, 1}}), story, nullptr);
    EXPECT_EQ(Data().EventStageModel(), nullptr);
    EXPECT_EQ(Data().QuestModel(), story);
    EXPECT_EQ(Data().StageEnemies().size(), 2u);
    EXPECT_EQ(Data().TeamDeck(), deck);
    EXPECT_EQ(Data().BattleStartUseCost(), 12);
    EXPECT_EQ(Data().ItemDropCount(), 3);
}

TEST_F(BattleDataControllerTest, SlowMotionWinsOverTheChosenSpeedAndOutsideABattleTheAnimationsFollowIt) {
    for (const float speed : {1.0f, 2.0f}) {
        Data().SetGameSpeed(speed);
        Data().slowMode = true;
        // Slow motion replaces the chosen speed and does not scale it: at speed 2 the result is
        // still 0.1, not 0.2. The chosen speed is kept and returns once slowMode is off.
        EXPECT_FLOAT_EQ(Data().GameSpeed(), 0.1f);
        EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 0.1f);
        Data().slowMode = false;
        EXPECT_FLOAT_EQ(Data().GameSpeed(), speed);
        EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), speed);
    }
}

TEST_F(BattleDataControllerTest, AProcessResetMakesTheHandOffAnewAtItsNextUse) {
    Data().SetGameSpeed(2.0f);
    Data().SetItemDropCount(3);
    // Data() asks for the instance on each call, so the reads below reach the new one, with speed
    // 1 and drop count 0.
    Engine::ResetProcessState();
    EXPECT_FLOAT_EQ(Data().GameSpeed(), 1.0f);
    EXPECT_EQ(Data().ItemDropCount(), 0);
    // Written through one look-up and read through another, which shows that the reset leads to
    // one new shared instance, not a fresh one per call.
    Data().SetItemDropCount(4);
    EXPECT_EQ(BattleDataController::Instance().ItemDropCount(), 4);
}

// A battle scene with its locator installed and no scene manager, so that its
// BattleStart updater idles: the playing speed reads 0 while it is found.
class PlayingSpeedInABattleTest : public BattleDataControllerTest {
protected:
    void SetUp() override {
        // Scene registration outlasts a single test, so it is done just once for the tests of this
        // fixture.
        if (!Engine::SceneManager::IsRegistered("Battle")) {
            Engine::SceneManager::RegisterScene("Battle", [](Engine::Scene) {});
        }
        Data().SetStage(MakeStage(1, VictoryCondition::Assault), MakeEnemies({{1}}), nullptr, nullptr);
        auto operation = Engine::SceneManager::LoadSceneAsync("Battle");
        // Loading needs frames to pass. The limit of five keeps a load that does not finish from
        // hanging the test; the assertion after the loop then fails and the test body is skipped.
        for (int frame = 0; frame < 5 && !operation->IsDone(); ++frame) {
            NextFrame();
        }
        ASSERT_TRUE(operation->IsDone());
        AppBattle::Locator::Installer::Install();
    }
    void TearDown() override { ServiceLocator::ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>(); }

    void NextFrame() {
        // The clock moves first, so that the tick sees a sixtieth of a second gone by.
        clock.Advance(1.0 / 60);
        runtime.Tick();
    }

    TestSupport::BattlePreferences preferences;
    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    // Built from the clock, so it is declared after it and is destroyed before it.
    Engine::Runtime runtime{clock};
};

TEST_F(PlayingSpeedInABattleTest, AnUpdaterGoneWithinTheFrameItWasFoundInIsNotReadAgain) {
    Data().SetGameSpeed(2.0f);
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
    ASSERT_NE(locator, nullptr);
    // Held weakly, so the test itself does not keep the updater alive; with a shared pointer the
    // expired() check below could not pass.
    const std::weak_ptr<const AppBattle::IUpdater> updater =
        locator->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStart);
    // Reads the idle updater's 0, not the chosen 2. The second read falls in the same frame, when
    // the updater has already been found.
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 0.0f);

    // Still held, but out of the provider and empty: its updater goes at once.
    locator->Dispose();
    ASSERT_TRUE(updater.expired());
    // No frame has passed since the updater was found, yet the chosen speed must return at once,
    // because the updater no longer exists.
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 2.0f);
}

TEST_F(PlayingSpeedInABattleTest, ALocatorThatLeftTheProviderIsNotReadInALaterFrame) {
    Data().SetGameSpeed(2.0f);
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
    ASSERT_NE(locator, nullptr);
    // Held here, so both outlive their place in the provider.
    const auto updater = locator->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStart);
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 0.0f);
    NextFrame();
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 0.0f);

    // The last read was in an earlier frame and the next one comes after NextFrame, so the answer
    // changes straight to 2, although locator and updater are both still alive. The further frame
    // checks that it stays there.
    ServiceLocator::ServiceLocatorProvider::UnRegister(*locator);
    NextFrame();
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 2.0f);
    NextFrame();
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 2.0f);
}

TEST_F(PlayingSpeedInABattleTest, ALocatorThatLeftTheProviderIsReadForTheRestOfTheFrameItWasLastReadIn) {
    Data().SetGameSpeed(2.0f);
    const auto held = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
    ASSERT_NE(held, nullptr);
    const auto heldUpdater = held->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStart);
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 0.0f);
    // Read in later frames without a look-up: the frame of the last read is
    // the one that counts once the list changes.
    for (int frame = 0; frame < 2; ++frame) NextFrame();
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 0.0f);

    // Unregistered in the same frame as the last read, so the next read still gives the updater's
    // 0. One frame later the chosen 2 is back. Both objects are held throughout, so the frame
    // decides this, not their lifetime.
    ServiceLocator::ServiceLocatorProvider::UnRegister(*held);
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 0.0f);
    NextFrame();
    EXPECT_FLOAT_EQ(Data().PlayingGameSpeed(), 2.0f);
}

} // namespace
