#include "src/Battle/Engine/Damage/DamageResult.h"
#include "src/Battle/Engine/Damage/IDamageable.h"
#include "src/Battle/Engine/SpawnConditions/UnitSpawnCondition.h"
#include "tests/src/Battle/Engine/Units/SpawnLaneFixture.h"

#include <gtest/gtest.h>

namespace {

using LaneTest::SpawnLaneFixture;
using Condition = Quarn::Domain::MasterModel::SpawnConditionType;
constexpr double kFrame = 1.0 / 60.0;

class EnemySpawnerTest : public SpawnLaneFixture {
protected:
    // A damaged-unit event whose receiver says only who it is and how hurt.
    class Receiver final : public Quarn::Domain::Usecase::IDamageable {
    public:
        Receiver(int unitId, bool enemy, float hpRate) : m_unitId(unitId), m_enemy(enemy), m_hpRate(hpRate) {}
        std::int32_t UnitId() const override { return m_unitId; }
        bool IsEnemy() const override { return m_enemy; }
        float HpRate() const override { return m_hpRate; }
        Quarn::Domain::Usecase::AttackType AttackType() const override {
            return Quarn::Domain::Usecase::AttackType::Short;
        }
        PartRate DamageRate() const override { return PartRate::One(); }
        PartRate AntiDamageFromMeleeRate() const override { return PartRate::One(); }
        PartRate AntiDamageFromRangedRate() const override { return PartRate::One(); }
        PartRate AvoidanceRate() const override { return PartRate::Zero(); }
        void Damage(const AppBattle::Units::DamageCalculator&) override {}

    private:
        int m_unitId;
        bool m_enemy;
        float m_hpRate;
    };

    void Damaged(int unitId, bool enemy, float hpRate) {
        observer->DamagedUnitSubject().OnNext(std::make_shared<Quarn::Domain::Usecase::DamageResult>(
            nullptr, std::make_shared<Receiver>(unitId, enemy, hpRate), 1, false, false));
    }

    // One row of default spawns and fifty of its enemies living: the lane at the cap.
    void FillTheCap() {
        StartRows({Row(1, 50001, Condition::Default, 0, 1, 1)}, Quarn::Domain::MasterModel::VictoryCondition::TimeOver,
                  1, false);
        for (int i = 0; i < 50; ++i) {
            UnitHandle unit;
            ASSERT_TRUE(spawner->TrySpawn(EnemySheet(50001), unit));
            crowd.push_back(unit);
        }
    }

    int SpawnsOf(int enemyId) const {
        int count = 0;
        for (const auto& spawn : spawns) count += spawn.unit && spawn.unit->unitData()->UnitId() == enemyId;
        return count;
    }

    std::vector<UnitHandle> crowd;
};

TEST_F(EnemySpawnerTest, ARowWaitsForItsFirstConditionThenForItsWaitUpToItsLimit) {
    StartRows({Row(1, 50001, Condition::Default, 3, 5, 2)});
    EXPECT_EQ(Lane()->GetSurvivingEnemiesCount(false), 2);
    Seconds(20);
    ASSERT_EQ(spawns.size(), 2u);
    // The first frame after 3 s, then the first frame after 5 s more.
    EXPECT_NEAR(spawns[0].time, 3.0, kFrame * 1.01);
    EXPECT_NEAR(spawns[1].time - spawns[0].time, 5.0, kFrame * 1.01);
    EXPECT_GT(spawns[1].time - spawns[0].time, 5.0 - kFrame);
    EXPECT_FALSE(Lane()->ExistUnlimitEnemies(false));
    // Both are on the lane, none is to come.
    EXPECT_EQ(Lane()->GetSurvivingEnemiesCount(false), 2);
}

TEST_F(EnemySpawnerTest, AnUnlimitedRowKeepsSpawningAndCountsNothingToCome) {
    StartRows({Row(1, 50001, Condition::Default, 0, 2, 0), Row(2, 50002, Condition::Default, 100, 1, 3)});
    Seconds(7);
    EXPECT_EQ(SpawnsOf(50001), 4); // at 0, 2, 4 and 6 s
    EXPECT_TRUE(Lane()->ExistUnlimitEnemies(false));
    EXPECT_FALSE(Lane()->ExistUnlimitEnemies(true));
    EXPECT_EQ(spawner->GetUnspawnedCount(false), 3);
    EXPECT_EQ(spawner->GetUnspawnedCount(true), 0);
}

TEST_F(EnemySpawnerTest, AnEnemyDangerRowWaitsForItsEnemyAtTheBorderAndKeepsGoing) {
    StartRows({Row(1, 50001, Condition::Default, 0, 1, 1), Row(2, 50002, Condition::EnemyDanger, 50, 1, 0, 1, 50001)});
    Seconds(1);
    ASSERT_EQ(SpawnsOf(50001), 1);
    // Not yet: above the border, another enemy, an ally of that id.
    Damaged(50001, true, 0.51f);
    Damaged(50002, true, 0.1f);
    Damaged(50001, false, 0.1f);
    Seconds(2);
    EXPECT_EQ(SpawnsOf(50002), 0);
    Damaged(50001, true, 0.5f);
    Step();
    EXPECT_EQ(SpawnsOf(50002), 1);
    // Healed again: it keeps spawning every second.
    Damaged(50001, true, 1.0f);
    Seconds(3.5);
    EXPECT_EQ(SpawnsOf(50002), 4);
}

TEST_F(EnemySpawnerTest, AtFiftyLivingEnemiesADueRowIsRefusedAndLaterRowsWait) {
    StartRows({Row(1, 50001, Condition::Default, 0, 1, 1), Row(2, 50002, Condition::Default, 1, 1, 1)},
              Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, false);
    std::vector<UnitHandle> crowd;
    for (int i = 0; i < 50; ++i) {
        UnitHandle unit;
        ASSERT_TRUE(spawner->TrySpawn(EnemySheet(50001), unit));
        crowd.push_back(unit);
    }
    spawns.clear();
    ToBattleProper();
    Seconds(2);
    EXPECT_TRUE(spawns.empty());
    EXPECT_GE(failures, 100);
    const int failed = failures;
    Step();
    EXPECT_EQ(failures, failed + 1); // once a frame
    Lane()->DestoryUnitImmediate(crowd[0]);
    Lane()->DestoryUnitImmediate(crowd[1]);
    Step();
    // The first row at once; the second was never asked, so its second of waiting starts now.
    EXPECT_EQ(SpawnsOf(50001), 1);
    EXPECT_EQ(SpawnsOf(50002), 0);
    Seconds(0.9);
    EXPECT_EQ(SpawnsOf(50002), 0);
    Seconds(0.2);
    EXPECT_EQ(SpawnsOf(50002), 1);
}

// The cap counts the living: one that falls leaves room at once.
TEST_F(EnemySpawnerTest, AFallenEnemyLeavesRoomAtTheCap) {
    FillTheCap();
    UnitHandle unit;
    EXPECT_FALSE(spawner->TrySpawn(EnemySheet(50001), unit));
    EXPECT_FALSE(unit);
    crowd[10]->Individual()->ChangeUnitState(UnitState::STATE_DEAD);
    EXPECT_TRUE(spawner->TrySpawn(EnemySheet(50001), unit));
    EXPECT_TRUE(unit);
    EXPECT_FALSE(spawner->TrySpawn(EnemySheet(50001), unit));
}

// The cap's count is asked many frames running; it follows every change that
// moves it, also those that leave the list as it is: a state set past the rule,
// either way, and a unit's object ended at once behind the manager's back.
TEST_F(EnemySpawnerTest, TheCapFollowsStatesSetPastTheRuleAndObjectsEndedAtOnce) {
    FillTheCap();
    ASSERT_TRUE(spawner->IsLimited());
    const auto fallen = crowd[3]->Individual();
    fallen->SetUnitState(UnitState::STATE_DEAD);
    EXPECT_FALSE(spawner->IsLimited());
    fallen->SetUnitState(UnitState::STATE_WALK);
    EXPECT_TRUE(spawner->IsLimited());

    UnitHandle unit;
    const std::size_t listed = Lane()->Enemies().size();
    Engine::Object::DestroyImmediate(crowd[7]->gameObject());
    EXPECT_EQ(Lane()->Enemies().size(), listed);
    EXPECT_FALSE(spawner->IsLimited());
    EXPECT_TRUE(spawner->TrySpawn(EnemySheet(50001), unit));
    EXPECT_FALSE(spawner->TrySpawn(EnemySheet(50001), unit));
}

TEST_F(EnemySpawnerTest, TheMarchHoldsSpawnsAndTimers) {
    StartRows({Row(1, 50001, Condition::Default, 2, 1, 0)});
    Seconds(1);
    observer->MarchStartSubject().OnNext(1);
    ASSERT_EQ(spawner->SpawnTargets().size(), 1u);
    const std::string held = spawner->SpawnTargets()[0].SpawnCondition()->ToString();
    // Within the march (the next wave would take new rows).
    Seconds(3);
    EXPECT_TRUE(spawner->IsInMarch());
    EXPECT_TRUE(spawns.empty());
    ASSERT_EQ(spawner->SpawnTargets().size(), 1u);
    EXPECT_EQ(spawner->SpawnTargets()[0].SpawnCondition()->ToString(), held);
    EXPECT_TRUE(spawner->SpawnTargets()[0].SpawnCondition()->Equals(*spawner->SpawnTargets()[0].SpawnCondition()));
}

TEST_F(EnemySpawnerTest, EachWaveTakesItsOwnRowsAndAContinueRestartsTheTimers) {
    StartRows({Row(1, 50001, Condition::Default, 0, 1, 1), Row(2, 50002, Condition::Default, 0, 4, 0, 2)},
              Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 2);
    ASSERT_EQ(spawner->SpawnTargets().size(), 1u);
    EXPECT_EQ(spawner->SpawnTargets()[0].BattleStageEnemy()->Id(), 1);
    observer->WaveStartSubject().OnNext(2);
    ASSERT_EQ(spawner->SpawnTargets().size(), 1u);
    EXPECT_EQ(spawner->SpawnTargets()[0].BattleStageEnemy()->Id(), 2);
    Step();
    EXPECT_EQ(SpawnsOf(50002), 1);
    Seconds(3);
    spawner->Reset();
    Seconds(2);
    // Without the reset it would have come at 4 s.
    EXPECT_EQ(SpawnsOf(50002), 1);
    Seconds(2.1);
    EXPECT_EQ(SpawnsOf(50002), 2);
}

TEST_F(EnemySpawnerTest, ARowWhoseEnemyCannotBeBuiltCountsAsSpawned) {
    // 77777 has no model: nothing is announced, the row still runs out.
    StartRows({Row(1, 77777, Condition::Default, 0, 1, 2)});
    Seconds(3);
    EXPECT_TRUE(spawns.empty());
    EXPECT_EQ(spawner->SpawnTargets()[0].SpawnCondition()->SpawnedCount(), 2);
    EXPECT_EQ(Lane()->GetSurvivingEnemiesCount(false), 0);
}

TEST(UnitSpawnConditionTest, CountsAgainstTheLimitAndComparesByItsValues) {
    using AppBattle::SpawnConditions::UnitSpawnCondition;
    const auto limited = UnitSpawnCondition::DefaultCondition(5, 2, 3);
    const auto unlimited = UnitSpawnCondition::DefaultCondition(5, 0, 3);
    EXPECT_EQ(limited->CountOfNotBeenSpawn(), 2);
    limited->AddSpawnedCount();
    limited->AddSpawnedCount();
    unlimited->AddSpawnedCount();
    EXPECT_TRUE(limited->IsReachedSpawnLimit());
    EXPECT_EQ(limited->CountOfNotBeenSpawn(), 0);
    EXPECT_TRUE(unlimited->IsUnlimit());
    EXPECT_FALSE(unlimited->IsReachedSpawnLimit());
    EXPECT_EQ(unlimited->CountOfNotBeenSpawn(), 0);

    // Equal values are equal conditions; another value or kind is not.
    EXPECT_TRUE(UnitSpawnCondition::DefaultCondition(5, 2, 3)->Equals(*UnitSpawnCondition::DefaultCondition(5, 2, 3)));
    EXPECT_FALSE(UnitSpawnCondition::DefaultCondition(5, 2, 3)->Equals(*UnitSpawnCondition::DefaultCondition(5, 2, 4)));
    EXPECT_FALSE(limited->Equals(*UnitSpawnCondition::DefaultCondition(5, 2, 3)));
    EXPECT_FALSE(UnitSpawnCondition::EnemyDangerCondition(5, 2, 3, 50)
                     ->Equals(*UnitSpawnCondition::EnemyDangerCondition(5, 2, 4, 50)));
    EXPECT_FALSE(
        UnitSpawnCondition::EnemyDangerCondition(5, 2, 3, 3)->Equals(*UnitSpawnCondition::DefaultCondition(5, 2, 3)));
}

} // namespace
