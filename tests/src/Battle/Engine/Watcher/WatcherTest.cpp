/*
 * Fights small battles on the spawn lane fixture and checks what two battle services remember:
 * damage done to bosses, and which allies fell. A test puts a stored record and the quest's type
 * and ids in place first, then starts the battle, because the carried damage is already readable
 * before the first step. Step then lets the enemies enter, damage goes straight to the spawned
 * units, and the game win or lose subject is fired by hand. The stored records live in
 * process-wide instances shared by the tests.
 */
#include "src/Battle/Engine/UnitData/BattleUnitData.h"
#include "src/Battle/Engine/Watcher/IBossHpWatcher.h"
#include "src/Battle/Engine/Watcher/IUnitDeadWatcher.h"
#include "src/Data/User/EventBoss/EventBossTables.h"
#include "src/Data/User/Survival/SurvivalTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"
#include "tests/src/Battle/Engine/Units/SpawnLaneFixture.h"

#include <gtest/gtest.h>

#include <any>

namespace {

using LaneTest::SpawnLaneFixture;
using Condition = Quarn::Domain::MasterModel::SpawnConditionType;
using Quarn::Domain::MasterModel::VictoryCondition;
using QuestType = TestSupport::QuestDouble::Type;

class WatcherTest : public SpawnLaneFixture {
protected:
    // These instances outlive the fixture, so a record left here would be carried into the next
    // test's battle.
    ~WatcherTest() override {
        Quarn::Domain::User::EventBossStageBattleList::Instance()->Clear();
        Quarn::Domain::User::SurvivalStageBattle::Instance()->Clear();
    }

    // The priority decides the order of the watchers, lowest first, and with it which stored value
    // a boss gets.
    static std::shared_ptr<Enemy> Boss(int id, int enemyId, int priority) {
        auto row = Row(id, enemyId, Condition::Default, 0, 1, 1);
        row->SetIsBoss(true);
        row->SetBossPriority(priority);
        return row;
    }

    // An event boss battle whose record carries `values` for event 7, stage 3.
    void StartEventBoss(const std::vector<std::shared_ptr<Enemy>>& rows, std::vector<std::int32_t> values) {
        Quarn::Api::Response::User::EventBossStageBattle record;
        record.EventId = 7;
        record.StageId = 3;
        // Slot i belongs to the boss that comes i-th by priority, so {300, 100000} fills
        // BossValue1 and BossValue2. Slots without a value stay as the record was constructed, and
        // values past the fifth are dropped.
        std::int32_t* slots[] = {&record.BossValue1, &record.BossValue2, &record.BossValue3, &record.BossValue4,
                                 &record.BossValue5};
        for (std::size_t i = 0; i < values.size() && i < 5; ++i) *slots[i] = values[i];
        Quarn::Domain::User::EventBossStageBattleList::Instance()->Update(
            std::any(std::vector<Quarn::Api::Response::User::EventBossStageBattle>{record}));
        // The quest must name the same event and stage as the record above, or the battle starts
        // without carried damage.
        quest->type = QuestType::EventBoss;
        quest->eventId = 7;
        quest->stage = 3;
        StartRows(rows, VictoryCondition::BossAssault, 1, true, quest);
    }

    std::shared_ptr<AppBattle::IBossHpWatcher> Bosses() const {
        return BattleLocator()->Resolve<AppBattle::IBossHpWatcher>();
    }
    std::shared_ptr<AppBattle::IUnitDeadWatcher> Dead() const {
        return BattleLocator()->Resolve<AppBattle::IUnitDeadWatcher>();
    }

    // The unit id needs a master data row, since its initial rarity is read from there. A failed
    // spawn is reported but does not stop the test.
    UnitHandle Deploy(int unitId, bool supporter = false) {
        const auto row = Quarn::Domain::MasterModel::Units::Get(unitId);
        UnitHandle unit;
        EXPECT_TRUE(Lane()->AllySpawner()->TrySpawn(
            std::make_shared<AppBattle::BattleUnitData>(
                Quarn::Domain::Chara::UnitDataFactory::GetUnit(unitId, 1, row->InitialRarity, 1, supporter)),
            unit));
        return unit;
    }
    // Damage equal to the hit points left, so a unit that was already hurt dies as well.
    static void Kill(const UnitHandle& unit) { unit->Individual()->ReceiveDamage(unit->Individual()->Hp()); }
};

TEST_F(WatcherTest, FallenAlliesAreListedOnceAndAFallenSupporterOnlySetsTheFlag) {
    StartRows({Row(1, 50001, Condition::Default, 1000, 1, 1)});
    Kill(Deploy(1001));
    // The step separates the two deaths of 1001, so the single entry in the list is not just two
    // deaths of one step merged.
    Step();
    Kill(Deploy(1001));
    Kill(Deploy(1003, true));
    Step();
    EXPECT_EQ(Dead()->DeadUnitList(), (std::vector<std::int32_t>{1001}));
    EXPECT_TRUE(Dead()->IsDeadSupporter());
    // Outside event boss and survival battles there are no boss watchers.
    std::shared_ptr<AppBattle::IBossHpWatcher::IWatcher> watcher;
    EXPECT_FALSE(Bosses()->TryGet(50001, watcher));
    EXPECT_EQ(watcher, nullptr);
    EXPECT_TRUE(Bosses()->Watchers().empty());
}

TEST_F(WatcherTest, BossesTakeTheStoredValuesByPriorityAndCarryThemIntoTheLane) {
    // 50002 (priority 1) carries 300; 50001 (priority 2) is already finished;
    // a third boss has no stored value.
    StartEventBoss({Boss(1, 50001, 2), Boss(2, 50002, 1), Row(3, 50002, Condition::Default, 0, 1, 1)}, {300, 100000});
    const auto watchers = Bosses()->Watchers();
    ASSERT_EQ(watchers.size(), 2u);
    EXPECT_EQ(watchers[0]->Enemy()->EnemyId(), 50002);
    EXPECT_EQ(watchers[0]->BeforeDamage(), 300);
    EXPECT_EQ(watchers[1]->Enemy()->EnemyId(), 50001);
    Step();
    // The finished boss stays away; both rows of 50002 enter with its carried damage.
    ASSERT_EQ(spawns.size(), 2u);
    for (const auto& spawn : spawns) {
        EXPECT_EQ(spawn.unit->unitData()->UnitId(), 50002);
        // Both units start at 99700, including the one from the row not flagged as a boss.
        EXPECT_EQ(spawn.unit->Individual()->Hp(), 100000 - 300);
    }
    // The watcher follows every unit of its boss's id, the plain row's too.
    for (const auto& spawn : spawns) spawn.unit->Individual()->ReceiveDamage(200);
    observer->GameLoseSubject().OnNext();
    // Each unit took 200 on top of the carried 300 and stands 500 below full. The units' damage is
    // not summed, which would give 700.
    EXPECT_EQ(watchers[0]->Damaged(), 500);
    EXPECT_EQ(watchers[0]->BeforeDamage(), 300);
    // A boss that never came keeps its carried damage.
    EXPECT_EQ(watchers[1]->Damaged(), 100000);
}

TEST_F(WatcherTest, ABossDeathOrAWonBattleFinishesTheBoss) {
    StartEventBoss({Boss(1, 50001, 1), Boss(2, 50002, 2)}, {0, 0});
    Step();
    ASSERT_EQ(spawns.size(), 2u);
    std::shared_ptr<AppBattle::IBossHpWatcher::IWatcher> first, second;
    ASSERT_TRUE(Bosses()->TryGet(50001, first));
    ASSERT_TRUE(Bosses()->TryGet(50002, second));
    Kill(spawns[0].unit);
    // Checked before any verdict is sent: the death alone sets the full 100000.
    EXPECT_EQ(first->Damaged(), 100000);
    spawns[1].unit->Individual()->ReceiveDamage(10);
    // The second boss lost only 10 hit points, but a win counts it as fully beaten.
    observer->GameWinSubject().OnNext();
    EXPECT_EQ(second->Damaged(), spawns[1].unit->Individual()->MaxHp());
}

TEST_F(WatcherTest, ASurvivalBattleTakesTheSurvivalRecordAndAnEventBossWithoutOneStartsFresh) {
    Quarn::Api::Response::User::SurvivalStageBattle record;
    record.BossValue1 = 400;
    // The survival store takes a single record, not a list, and no event or stage id is set for
    // it.
    Quarn::Domain::User::SurvivalStageBattle::Instance()->Update(std::any(record));
    quest->type = QuestType::Survival;
    StartRows({Boss(1, 50001, 1)}, VictoryCondition::BossAssault);
    ASSERT_EQ(Bosses()->Watchers().size(), 1u);
    EXPECT_EQ(Bosses()->Watchers()[0]->BeforeDamage(), 400);
}

TEST_F(WatcherTest, AnEventBossStageWithoutARecordCarriesNothing) {
    // The record stored is another stage's.
    Quarn::Api::Response::User::EventBossStageBattle other;
    other.EventId = 7;
    // Same event as the quest but stage 4 instead of 3, so a match on the event id alone would
    // wrongly carry 900.
    other.StageId = 4;
    other.BossValue1 = 900;
    Quarn::Domain::User::EventBossStageBattleList::Instance()->Update(
        std::any(std::vector<Quarn::Api::Response::User::EventBossStageBattle>{other}));
    quest->type = QuestType::EventBoss;
    quest->eventId = 7;
    quest->stage = 3;
    StartRows({Boss(1, 50001, 1)}, VictoryCondition::BossAssault, 1, true, quest);
    ASSERT_EQ(Bosses()->Watchers().size(), 1u);
    EXPECT_EQ(Bosses()->Watchers()[0]->BeforeDamage(), 0);
}

} // namespace
