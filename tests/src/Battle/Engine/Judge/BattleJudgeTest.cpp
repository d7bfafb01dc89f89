/*
 * Runs battle scenes and checks which conditions the judge holds and when it announces a win or a
 * loss. After Begin, a test sets `registry` to the state of the field, pushes events through the
 * observer's subjects and steps the battle before it reads the result. The registry has to be
 * changed before the event that makes a condition look at it.
 */
#include "src/Battle/Engine/Judge/BattleJudge.h"

#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/Judge/DefenseLine.h"
#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionKinds.h"
#include "src/Battle/Engine/Phase/IPhaseProgress.h"
#include "tests/support/BattleSceneFixture.h"

#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace {

using namespace AppBattle::VictoryConditions;
using Quarn::Domain::MasterModel::VictoryCondition;

class BattleJudgeTest : public TestSupport::BattleSceneFixture {
protected:
    void Begin(VictoryCondition condition, int maxWave = 1) {
        StartBattle(TestSupport::MakeStage(maxWave, condition, 1, 600));
        judge = std::dynamic_pointer_cast<AppBattle::BattleJudge>(BattleLocator()->Resolve<AppBattle::IBattleJudge>());
        ASSERT_NE(judge, nullptr);
        ToBattleProper();
    }
    const AppBattle::IEventObserver& Observer() const { return *BattleLocator()->Resolve<AppBattle::IEventObserver>(); }
    // Only sends the event; the number of enemies left stays what the test put in
    // registry.enemies.
    void RemoveUnit() { Observer().RemoveUnitSubject().OnNext(Rx::Unit{}); }
    // typeid on a reference gives the class of the object itself; on the pointer it would be the
    // same for every entry.
    static std::vector<std::type_index> Kinds(const AppBattle::BattleJudge::ConditionList& list) {
        std::vector<std::type_index> kinds;
        for (const auto& condition : list) {
            const IVictoryCondition& ref = *condition;
            kinds.emplace_back(typeid(ref));
        }
        return kinds;
    }

    std::shared_ptr<AppBattle::BattleJudge> judge;
};

TEST_F(BattleJudgeTest, EachStageConditionHasItsWinAndLoseLists) {
    using T = std::type_index;
    const T bastion(typeid(VictoryConditionBastionAssault)), timeOver(typeid(VictoryConditionTimeOver));
    struct Case {
        VictoryCondition condition;
        T win;
        std::vector<T> lose;
    };
    // Running out of time changes sides: it wins a TimeOver stage and loses the others, so only
    // that row has the Bastion alone as its loss. The unknown value 7 takes the lists of Assault.
    const Case cases[] = {
        {VictoryCondition::Assault, T(typeid(VictoryConditionAssault)), {bastion, timeOver}},
        {VictoryCondition::BossAssault, T(typeid(VictoryConditionBossAssault)), {bastion, timeOver}},
        {VictoryCondition::TimeOver, timeOver, {bastion}},
        {VictoryCondition::OverLine, T(typeid(VictoryConditionOverLine)), {bastion, timeOver}},
        {static_cast<VictoryCondition>(7), T(typeid(VictoryConditionAssault)), {bastion, timeOver}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        FillHandOff(TestSupport::MakeStage(2, c.condition));
        Engine::SceneManager::LoadScene("Battle");
        Step();
        std::shared_ptr<AppBattle::BattleJudge> built;
        if (c.condition == static_cast<VictoryCondition>(7)) {
            // A battle on such a stage is not set up (its item drops have no
            // plan for it); the judge alone, built in the battle of another
            // stage over the hand-off of this one, takes the lists of an assault.
            const auto scene = Engine::Object::FindObjectOfType<AppBattle::BattleSceneManager>();
            ASSERT_TRUE(scene);
            EXPECT_TRUE(scene->IsSetUpFailed());
            // The order matters: a stage that can be set up gives the judge a live battle, and the
            // hand-off is swapped only once that battle has loaded. Swapped earlier, the scene
            // would fail again.
            FillHandOff(TestSupport::MakeStage(2, VictoryCondition::Assault));
            Engine::SceneManager::LoadScene("Battle");
            Step();
            FillHandOff(TestSupport::MakeStage(2, c.condition));
            built = std::make_shared<AppBattle::BattleJudge>(Rx::Subject<Rx::Unit>());
        } else {
            built =
                std::dynamic_pointer_cast<AppBattle::BattleJudge>(BattleLocator()->Resolve<AppBattle::IBattleJudge>());
        }
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(Kinds(built->WinConditions()), std::vector<T>{c.win});
        EXPECT_EQ(Kinds(built->LoseConditions()), c.lose);
        // VictoryConditionTimeOver serves both sides, so the class alone does not tell whose
        // condition it is; IsAlly does.
        EXPECT_TRUE(built->WinConditions()[0]->IsAlly());
        EXPECT_FALSE(built->LoseConditions()[0]->IsAlly());
    }
}

TEST_F(BattleJudgeTest, TheBastionFallingInTheTickTheLastWaveIsClearedIsAWin) {
    Begin(VictoryCondition::Assault);
    bool decided = false, win = false;
    auto subscription = judge->OnJudged().Subscribe([&](bool isWin) {
        EXPECT_FALSE(decided) << "announced once";
        decided = true;
        win = isWin;
    });
    RemoveUnit();
    Step();
    ASSERT_TRUE(BattleLocator()->Resolve<AppBattle::IPhaseProgress>()->IsBrokenThroughAllWaves());
    EXPECT_FALSE(decided) << "the condition looked before the phases moved on";
    // By the judge's next look both the cleared waves and the fallen Bastion hold; the win takes
    // precedence and no loss is recorded beside it.
    Observer().DeadBastionSubject().OnNext(nullptr);
    Step(3);
    EXPECT_TRUE(decided);
    EXPECT_TRUE(win);
    EXPECT_TRUE(judge->IsWin());
    EXPECT_FALSE(judge->IsLose());
}

TEST_F(BattleJudgeTest, TheBastionsDeathAloneIsALossAndContinueJudgesAgain) {
    Begin(VictoryCondition::Assault);
    // One enemy left keeps the wave uncleared, so only the Bastion's fall can decide.
    registry.enemies = 1;
    Observer().DeadBastionSubject().OnNext(nullptr);
    Step();
    EXPECT_TRUE(judge->IsLose());
    EXPECT_FALSE(judge->IsWin());

    int continued = 0;
    auto subscription = judge->OnContinue().Subscribe([&](const Rx::Unit&) { ++continued; });
    judge->Continue();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(judge->IsJudged());
    // A Bastion condition that still remembered the fall would bring the loss back within these
    // ticks.
    Step(5);
    EXPECT_FALSE(judge->IsJudged()) << "the Bastion's condition was reset";
    registry.enemies = 0;
    RemoveUnit();
    Step(3);
    EXPECT_TRUE(judge->IsWin());
}

TEST_F(BattleJudgeTest, OverLineIsJudgedOnlyWithADefenceLineByCentrePoints) {
    Begin(VictoryCondition::OverLine, 2);
    const auto object = Engine::GameObject::Create<Engine::RectTransform>("EnemyLine");
    const auto line = object->AddComponent<DefenseLine>();
    // Width 100 around centre 500 puts the edges at 500 - 50 = 450 and 500 + 50 = 550.
    Engine::HandleCast<Engine::RectTransform>(object->transform())->SetSizeDelta({100.0f, 20.0f});
    line->Initialize(Engine::Handle<Engine::Transform>(), 500.0f, 195.0f, false);
    EXPECT_FLOAT_EQ(line->GetCenterPoint(), 500.0f);
    EXPECT_FLOAT_EQ(line->GetLeftPoint(), 450.0f);
    EXPECT_FLOAT_EQ(line->GetRightPoint(), 550.0f);

    using Placement = AppBattle::Units::IUnitRegistry::Placement;
    // The dead ally at 900 is past the line, and the walking one at 499 is past the left edge at
    // 450 but 1 short of the centre, so neither a dead unit nor the edge may decide.
    registry.allies = {{UnitState::STATE_DEAD, 0.0f, 900.0f}, {UnitState::STATE_WALK, 0.0f, 499.0f}};
    Step(3);
    EXPECT_FALSE(judge->IsJudged()) << "no line yet";
    registry.line = line.Get();
    Step(3);
    EXPECT_FALSE(judge->IsJudged()) << "the dead front-most ally does not count; the next is short of the centre";
    // Standing exactly on the centre, 500, already counts as reaching it.
    registry.allies[1] = Placement{UnitState::STATE_WALK, 0.0f, 500.0f};
    Step(2);
    EXPECT_TRUE(judge->IsWin());
    registry.line = nullptr;
}

TEST_F(BattleJudgeTest, BossAssaultCountsOnlyTheBossesOfTheLastWave) {
    Begin(VictoryCondition::BossAssault, 2);
    registry.enemies = 1;
    RemoveUnit();
    Step(10);
    EXPECT_FALSE(judge->IsJudged()) << "the bosses of wave 1 do not count";
    registry.enemies = 0;
    RemoveUnit();
    const auto phases = BattleLocator()->Resolve<AppBattle::IPhaseProgress>();
    // Lets the phases leave the battle of wave 1 first; otherwise IsInBattle could still be true
    // and the wait would end in the wrong wave.
    Step();
    ASSERT_TRUE(StepUntil([&] { return phases->IsInBattle(); }));
    Step(10);
    EXPECT_FALSE(judge->IsJudged()) << "no removal yet in the last wave";
    // Three enemies are still counted, yet the stage is won: a boss stage does not wait for the
    // field to empty.
    registry.enemies = 3;
    RemoveUnit();
    Step(2);
    EXPECT_TRUE(judge->IsWin());
}

} // namespace
