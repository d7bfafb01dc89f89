// Skill runners on the lane: when an active skill charges and fires (first
// cool time, game speed, pause, tutorial, the judge's continue), the charge
// kept over the owner's death, runners matched by unit id, the passive
// executions at deployment and for later spawns, and the executions sent on
// the battle event bus.

#include "src/Battle/Engine/CharaSkill/BattleCharaSkill.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Skill/Condition/Condition.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using AppBattle::BattleCharaSkill;
using Quarn::Domain::Battle::Skill::ExecuteResult;
using Quarn::Domain::Battle::Skill::ExecuteResultPtr;

class SwitchCondition final : public Quarn::Domain::Battle::Skill::Condition::ICondition {
public:
    bool Ready() const override { return ready; }
    bool ready = true;
};

// A battle skill that records its executions and announces each one.
class RecordingSkill final : public Quarn::Domain::Battle::Skill::ISkill,
                             public std::enable_shared_from_this<RecordingSkill> {
public:
    RecordingSkill(std::shared_ptr<AppBattle::IBattleUnitData> owner, float coolTimeSeconds, bool isFirstCoolTime)
        : m_owner(std::move(owner)), m_coolTime(::TimeUnit::Unit::Seconds, coolTimeSeconds),
          m_isFirstCoolTime(isFirstCoolTime) {}

    std::shared_ptr<AppBattle::IBattleUnitData> Owner() const override { return m_owner; }
    const std::string& Name() const override { return m_name; }
    std::shared_ptr<Quarn::Domain::Battle::Skill::Condition::ICondition> Condition() const override {
        return condition;
    }
    const ::TimeUnit& CoolTime() const override { return m_coolTime; }
    bool IsFirstCoolTime() const override { return m_isFirstCoolTime; }
    bool IsPassive() const override { return m_coolTime.Milliseconds == 0; }
    const Quarn::Domain::Battle::Skill::EffectSourceMap& EffectSources() const override { return m_sources; }
    Rx::Observable<ExecuteResultPtr> OnExecute() const override { return m_execute; }
    void Execute() override {
        ++executions;
        if (onExecute) onExecute();
        m_execute.OnNext(std::make_shared<ExecuteResult>(
            shared_from_this(), std::vector<std::shared_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect>>{}));
    }
    void Execute(const Engine::Handle<AppBattle::Units::UnitBase>& unitBase) override {
        if (!IsPassive()) throw Engine::NotImplementedException("an active skill executes on its own targets");
        spawnedTargets.push_back(unitBase);
    }

    std::shared_ptr<SwitchCondition> condition = std::make_shared<SwitchCondition>();
    // Run at each execution, before it is announced.
    std::function<void()> onExecute;
    int executions = 0;
    std::vector<Engine::Handle<AppBattle::Units::UnitBase>> spawnedTargets;

private:
    std::shared_ptr<AppBattle::IBattleUnitData> m_owner;
    std::string m_name = "skill";
    ::TimeUnit m_coolTime;
    bool m_isFirstCoolTime;
    Quarn::Domain::Battle::Skill::EffectSourceMap m_sources;
    Rx::Subject<ExecuteResultPtr> m_execute;
};

class CharaSkillTest : public LaneTest::LaneFixture {
protected:
    ~CharaSkillTest() override {
        runners.clear();
        BattleDataController::Instance().SetGameSpeed(1.0f);
    }

    std::shared_ptr<RecordingSkill> Run(std::shared_ptr<AppBattle::IBattleUnitData> owner, float coolTime,
                                        bool isFirstCoolTime) {
        auto skill = std::make_shared<RecordingSkill>(std::move(owner), coolTime, isFirstCoolTime);
        runners.push_back(std::make_unique<BattleCharaSkill>(skill));
        return skill;
    }
    UnitHandle Deploy(const std::shared_ptr<AppBattle::IBattleUnitData>& sheet) {
        UnitHandle unit;
        EXPECT_TRUE(Lane()->AllySpawner()->TrySpawn(sheet, unit));
        if (unit) Hold(unit);
        return unit;
    }
    // Frames until the skill has executed once more; -1 when it does not within `limit`.
    int FramesToFire(const RecordingSkill& skill, int limit) {
        const int before = skill.executions;
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (skill.executions > before) return frame;
        }
        return -1;
    }

    std::vector<std::unique_ptr<BattleCharaSkill>> runners;
};

TEST_F(CharaSkillTest, ReadySkillFiresOnTheFirstTickAfterDeploymentAndGoesOnTheBus) {
    StartLane();
    int published = 0;
    bus->OnExecuteSkillSubject()
        .Subscribe([&](const ExecuteResultPtr& result) { published += result ? 1 : 0; })
        .AddTo(*Lane());
    const auto skill = Run(AllySheet(1001), 5.0f, false);
    Step(30);
    EXPECT_EQ(skill->executions, 0) << "no unit of the skill's owner on the field";

    Deploy(AllySheet(1001));
    EXPECT_EQ(skill->executions, 0);
    // The per-frame ticks start with the frame after the deployment's.
    const int frames = FramesToFire(*skill, 3);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 2);
    EXPECT_EQ(published, 1);
    // The charge restarts from 0 and the firing frame counts.
    EXPECT_NEAR(runners[0]->Timer(), Frame, 1e-5);

    // A condition that does not hold lets the charge grow past full; it fires once it holds.
    skill->condition->ready = false;
    Step(6 * 60);
    EXPECT_EQ(skill->executions, 1);
    EXPECT_GT(runners[0]->Timer(), 5.5f);
    skill->condition->ready = true;
    Step();
    EXPECT_EQ(skill->executions, 2);
    EXPECT_EQ(published, 2);
}

// A skill that waits 20 s fires after 20 game seconds on the field.
TEST_F(CharaSkillTest, FirstCoolTimeOf20SecondsAtSpeed1) {
    StartLane();
    const auto skill = Run(AllySheet(1001), 20.0f, true);
    Deploy(AllySheet(1001));
    const int frames = FramesToFire(*skill, 20 * 60 + 10);
    EXPECT_GE(frames, 20 * 60);
    EXPECT_LE(frames, 20 * 60 + 3);
}

TEST_F(CharaSkillTest, FirstCoolTimeOf20SecondsIs10RealSecondsAtSpeed2) {
    StartLane();
    BattleDataController::Instance().SetGameSpeed(2.0f);
    const auto skill = Run(AllySheet(1001), 20.0f, true);
    Deploy(AllySheet(1001));
    const int frames = FramesToFire(*skill, 10 * 60 + 10);
    EXPECT_GE(frames, 10 * 60);
    EXPECT_LE(frames, 10 * 60 + 3);
}

TEST_F(CharaSkillTest, NothingChargesOrFiresWhilePaused) {
    StartLane();
    const auto skill = Run(AllySheet(1001), 1.0f, true);
    Deploy(AllySheet(1001));
    Step(30);
    observer->PauseSubject().OnNext(Rx::Unit{});
    const float charged = runners[0]->Timer();
    EXPECT_GT(charged, 0.4f);
    Step(120);
    EXPECT_EQ(skill->executions, 0);
    EXPECT_FLOAT_EQ(runners[0]->Timer(), charged);
    observer->ResumeSubject().OnNext(Rx::Unit{});
    EXPECT_GT(FramesToFire(*skill, 60), 0);
}

TEST_F(CharaSkillTest, NothingChargesOrFiresBeforeTheOpeningEnds) {
    StartLane(Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, false);
    const auto skill = Run(AllySheet(1001), 1.0f, true);
    Deploy(AllySheet(1001));
    Step(90);
    EXPECT_EQ(skill->executions, 0);
    EXPECT_FLOAT_EQ(runners[0]->Timer(), 0.0f);
    ToBattleProper();
    EXPECT_GT(FramesToFire(*skill, 90), 0);
}

TEST_F(CharaSkillTest, NothingChargesOrFiresOnceJudged) {
    StartLane();
    const auto skill = Run(AllySheet(1001), 1.0f, true);
    skill->condition->ready = false;
    Deploy(AllySheet(1001));
    Step(90);
    observer->DeadBastionSubject().OnNext(nullptr);
    Step();
    ASSERT_TRUE(BattleLocator()->Resolve<AppBattle::IBattleJudge>()->IsJudged());
    const float charged = runners[0]->Timer();
    EXPECT_GT(charged, 1.0f);
    // Charged and now ready, but the battle is decided.
    skill->condition->ready = true;
    Step(120);
    EXPECT_EQ(skill->executions, 0);
    EXPECT_FLOAT_EQ(runners[0]->Timer(), charged);
}

TEST_F(CharaSkillTest, TutorialStepsFireButDoNotCharge) {
    StartLane();
    const auto skill = Run(AllySheet(1001), 1.0f, false);
    Deploy(AllySheet(1001));
    tutorial->playing = true;
    Step(120);
    EXPECT_EQ(skill->executions, 1);
    EXPECT_FLOAT_EQ(runners[0]->Timer(), 0.0f);
}

TEST_F(CharaSkillTest, ChargeOutlivesTheOwnersDeathAndTheJudgesContinueFillsIt) {
    StartLane();
    const auto skill = Run(AllySheet(1001), 20.0f, true);
    const auto sheet = AllySheet(1001);
    const auto first = Deploy(sheet);
    Step(10 * 60);
    first->Individual()->ChangeUnitState(UnitState::STATE_DEAD);
    const float charged = runners[0]->Timer();
    EXPECT_NEAR(charged, 10.0f, 0.05f);
    Step(10 * 60);
    EXPECT_FLOAT_EQ(runners[0]->Timer(), charged);
    EXPECT_EQ(skill->executions, 0);

    Deploy(sheet);
    const int frames = FramesToFire(*skill, 11 * 60);
    EXPECT_GE(frames, 10 * 60 - 3);
    EXPECT_LE(frames, 10 * 60 + 4);

    EXPECT_NEAR(runners[0]->Timer(), Frame, 1e-5);
    BattleLocator()->Resolve<AppBattle::IBattleJudge>()->Continue();
    EXPECT_FLOAT_EQ(runners[0]->Timer(), 20.0f);
}

// A unit deployed again and again: the runner lets go of the charges of the
// fallen deployments and still charges for the living one.
TEST_F(CharaSkillTest, FallenDeploymentsAreLetGoAtTheNextOne) {
    StartLane();
    const auto skill = Run(AllySheet(1001), 1.0f, true);
    const auto sheet = AllySheet(1001);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const auto unit = Deploy(sheet);
        ASSERT_TRUE(unit);
        EXPECT_LE(runners[0]->HeldCharges(), 2u);
        unit->Individual()->ChangeUnitState(UnitState::STATE_DEAD);
        Step(2);
    }
    Deploy(sheet);
    EXPECT_EQ(runners[0]->HeldCharges(), 1u);
    const int before = skill->executions;
    Step(70);
    EXPECT_EQ(skill->executions, before + 1);
}

// Every living deployment of the unit id charges the one timer once a frame,
// from the frame after its own; a dead one stops with the first frame that
// finds it dead.
TEST_F(CharaSkillTest, EachLivingDeploymentChargesOnceAFrame) {
    StartLane();
    Run(AllySheet(1001), 100.0f, true);
    const auto charged = [&](int frames) {
        const float before = runners[0]->Timer();
        Step(frames);
        return static_cast<double>(runners[0]->Timer() - before);
    };
    const auto first = Deploy(AllySheet(1001));
    ASSERT_TRUE(first);
    EXPECT_NEAR(charged(1), 0.0, 1e-6) << "the deployment's own frame";
    EXPECT_NEAR(charged(3), 3 * Frame, 1e-5);
    const auto second = Deploy(AllySheet(1001));
    ASSERT_TRUE(second);
    EXPECT_NEAR(charged(1), Frame, 1e-5);
    EXPECT_NEAR(charged(4), 8 * Frame, 1e-5);
    first->Individual()->ChangeUnitState(UnitState::STATE_DEAD);
    EXPECT_NEAR(charged(4), 4 * Frame, 1e-5);
    EXPECT_EQ(runners[0]->HeldCharges(), 2u);
    second->Individual()->ChangeUnitState(UnitState::STATE_DEAD);
    EXPECT_NEAR(charged(60), 0.0, 1e-6);
}

// A deployment whose unit is deleted without dying stops with the first frame
// after the deletion, also after frames in which nothing was deleted, and
// the other deployment still charges.
TEST_F(CharaSkillTest, ADeploymentWhoseUnitIsDeletedStopsCharging) {
    StartLane();
    Run(AllySheet(1001), 100.0f, true);
    const auto gone = Deploy(AllySheet(1001));
    const auto kept = Deploy(AllySheet(1001));
    ASSERT_TRUE(gone && kept);
    Step(5);
    const float before = runners[0]->Timer();
    Step(2);
    EXPECT_NEAR(runners[0]->Timer() - before, 4 * Frame, 1e-5);

    Engine::Object::DestroyImmediate(gone->gameObject());
    ASSERT_FALSE(gone);
    const float after = runners[0]->Timer();
    Step(3);
    EXPECT_NEAR(runners[0]->Timer() - after, 3 * Frame, 1e-5);
    EXPECT_EQ(runners[0]->HeldCharges(), 2u);
}

// The charge steps of one frame, one right after another, each charge at the
// playing speed as it stands: past a frame node that doubles the speed
// between two of them, and past a firing that doubles it or pauses the
// battle, in the firing's own step and in those after it.
TEST_F(CharaSkillTest, EachChargeStepOfAFrameTakesTheSpeedAsItStands) {
    StartLane();
    Run(AllySheet(1001), 100.0f, true);
    ASSERT_TRUE(Deploy(AllySheet(1001)));
    const auto firing = Run(AllySheet(1002), 100.0f, true);
    ASSERT_TRUE(Deploy(AllySheet(1002)));
    Run(AllySheet(1003), 100.0f, true);
    ASSERT_TRUE(Deploy(AllySheet(1003)));
    bool doubleNow = false;
    Rx::Observable<>::EveryUpdate()
        .Subscribe([&](const long&) {
            if (doubleNow) BattleDataController::Instance().SetGameSpeed(2.0f);
        })
        .AddTo(*Lane());
    Run(EnemySheet(50001), 100.0f, true);
    Hold(SpawnEnemy(50001));
    Step(2);
    // What each runner's timer gained over one frame, in frames at speed 1;
    // the firing runner's counted from its restart at 0.
    const auto charges = [&] {
        std::vector<float> before;
        for (const auto& runner : runners) before.push_back(runner->Timer());
        const int executions = firing->executions;
        Step();
        if (firing->executions > executions) before[1] = 0.0f;
        std::vector<double> gained;
        for (std::size_t i = 0; i < runners.size(); ++i) gained.push_back((runners[i]->Timer() - before[i]) / Frame);
        return gained;
    };
    const auto expectCharges = [&](const std::vector<double>& expected, const char* what) {
        const auto gained = charges();
        ASSERT_EQ(gained.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(gained[i], expected[i], 1e-3) << what << i;
    };
    expectCharges({1, 1, 1, 1}, "at speed 1: runner ");
    doubleNow = true;
    expectCharges({1, 1, 1, 2}, "the speed doubled before the enemy's deployment: runner ");
    doubleNow = false;

    BattleDataController::Instance().SetGameSpeed(1.0f);
    firing->onExecute = [] { BattleDataController::Instance().SetGameSpeed(2.0f); };
    runners[1]->Continue();
    expectCharges({1, 2, 2, 2}, "the firing doubled the speed: runner ");
    EXPECT_EQ(firing->executions, 1);

    BattleDataController::Instance().SetGameSpeed(1.0f);
    firing->onExecute = [&] { observer->PauseSubject().OnNext(Rx::Unit{}); };
    runners[1]->Continue();
    expectCharges({1, 0, 0, 0}, "the firing paused the battle: runner ");
    EXPECT_EQ(firing->executions, 2);
    firing->onExecute = nullptr;
    observer->ResumeSubject().OnNext(Rx::Unit{});
    expectCharges({1, 1, 1, 1}, "resumed: runner ");
}

// A charge step right after another runner's that ran through asks its own
// tutorial when the two runners were made with different ones.
TEST_F(CharaSkillTest, AStepAfterAnotherRunnersAsksItsOwnTutorial) {
    StartLane();
    Run(AllySheet(1001), 100.0f, true);
    ASSERT_TRUE(Deploy(AllySheet(1001)));
    const auto playing = std::make_shared<TestSupport::TutorialDouble>();
    playing->playing = true;
    // The battle's tutorial locator gives way to one with a tutorial step playing.
    ServiceLocator::ServiceLocatorProvider::UnRegister<Quarn::Application::Tutorial::Locator::Locator>();
    auto tutorialLocator = ServiceLocator::Create<Quarn::Application::Tutorial::Locator::Locator>();
    tutorialLocator->Register<Quarn::Application::Tutorial::ITutorialSystem>(playing);
    Run(AllySheet(1002), 100.0f, true);
    ASSERT_TRUE(Deploy(AllySheet(1002)));
    Step(3);
    EXPECT_GT(runners[0]->Timer(), 0.0f);
    EXPECT_FLOAT_EQ(runners[1]->Timer(), 0.0f);
}

TEST_F(CharaSkillTest, RunnersOfOneUnitIdReactToEachOthersUnits) {
    StartLane();
    const auto mine = Run(EnemySheet(50001), 1.0f, true);
    const auto other = Run(EnemySheet(50001), 1.0f, true);
    const auto unrelated = Run(EnemySheet(50002), 1.0f, true);
    // Two living units of the id: each runner charges once for each of them.
    Hold(SpawnEnemy(50001));
    Hold(SpawnEnemy(50001));
    Step(45);
    EXPECT_EQ(mine->executions, 1);
    EXPECT_EQ(other->executions, 1);
    EXPECT_EQ(unrelated->executions, 0);
}

TEST_F(CharaSkillTest, PassiveSkillRunsAtDeploymentAndForEveryLaterSpawnWhileItsOwnerLives) {
    StartLane();
    const auto sheet = AllySheet(1001);
    const auto skill = Run(sheet, 0.0f, false);
    ASSERT_TRUE(skill->IsPassive());
    ASSERT_TRUE(SpawnEnemy(50001));
    EXPECT_TRUE(skill->spawnedTargets.empty()) << "the owner is not on the field";

    const auto owner = Deploy(sheet);
    EXPECT_EQ(skill->executions, 1);
    ASSERT_EQ(skill->spawnedTargets.size(), 1u);
    EXPECT_EQ(skill->spawnedTargets[0], owner);

    const auto enemy = SpawnEnemy(50002);
    const auto ally = SpawnAlly(1002);
    ASSERT_EQ(skill->spawnedTargets.size(), 3u);
    EXPECT_EQ(skill->spawnedTargets[1], enemy);
    EXPECT_EQ(skill->spawnedTargets[2], ally);
    Step(120);
    EXPECT_EQ(skill->executions, 1) << "a passive skill does not charge";

    owner->Individual()->ChangeUnitState(UnitState::STATE_DEAD);
    Step();
    SpawnEnemy(50001);
    EXPECT_EQ(skill->spawnedTargets.size(), 3u);

    // A passive skill whose condition does not hold skips the deployment's execution.
    skill->condition->ready = false;
    Deploy(sheet);
    EXPECT_EQ(skill->executions, 1);
}

} // namespace
