// Units lent by other players as supporters, built from the rentable-supporter
// records, with the lock of the day's survival run; and enemy units at a level.

#include "tests/src/Api/Client/LoopbackClientsFixture.h"
#include "tests/src/Data/Supporter/UnitWorld.h"

#include "src/Battle/Engine/Skill/AllySkillGroup.h"
#include "src/Battle/Engine/Skill/EnemySkillGroup.h"
#include "src/Battle/Engine/Skill/SupporterSkillGroup.h"
#include "src/Data/MasterModel/Unit/AlignmentTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Supporter/EnemyData.h"
#include "src/Data/Supporter/SupporterData.h"

namespace FeatureClientsB {
namespace {

using namespace Quarn::Domain::Chara;
using Quarn::Api::Response::BattleSupporterUnitApiResponse;
using Quarn::Api::Response::SurvivalBattleSupporterUnitApiResponse;
using Supporter = BattleSupporterUnitApiResponse::Supporter;
using Lock = SurvivalBattleSupporterUnitApiResponse::LockBattleSupporter;

// The rentable supporters of the story list's fixture answer.
std::vector<Supporter> StorySupporters() {
    // Parse hands back a base pointer, so the cast yields null when the answer is of another type.
    // The answer then counts as failed rather than being read as the wrong class.
    const auto answer = std::dynamic_pointer_cast<BattleSupporterUnitApiResponse>(
        BattleSupporterUnitApiResponse::Parse(Fixture("battle_support_story.json")));
    // A soft EXPECT, because gtest's ASSERT macros can only be used in functions returning void.
    // On failure the list comes back empty and the caller's own size check ends the test before
    // anything is indexed.
    EXPECT_TRUE(answer && answer->Result);
    return answer && answer->Result ? answer->Result->BattleSupporters : std::vector<Supporter>{};
}

// The defaults name unit 1003 at rarity 4, the one rarity for which UnitWorldTest gives that unit
// a status row. Another unit needs its own matching rarity, such as 1010 with 2. Otherwise the
// build stops early, as the test of missing rows does on purpose with rarity 9.
Supporter Lender(const std::string& friendId, int slot, int unitId = 1003, int rarity = 4) {
    Supporter supporter;
    supporter.FriendId = friendId;
    supporter.Slot = slot;
    supporter.UnitDetail.UnitId = unitId;
    supporter.UnitDetail.UnitLevel = 35;
    supporter.UnitDetail.Rarity = rarity;
    supporter.UnitDetail.Rank = 3;
    return supporter;
}

// Friend id and slot together name the locked supporter, and isLock is the flag of the record.
// DeckSlot stays at 2 throughout, so no difference between the lock cases comes from it.
Lock LockOn(const std::string& friendId, int slot, bool isLock) {
    Lock lock;
    lock.FriendId = friendId;
    lock.Slot = slot;
    lock.DeckSlot = 2;
    lock.IsLock = isLock;
    return lock;
}

// Adds nothing to the base, but gives these tests a suite name of their own while they share the
// hand-written tables.
class SupporterDataTest : public UnitWorldTest {};

TEST_F(SupporterDataTest, ASupporterFromItsRecordIsTheLentUnitAtItsOwnLevel) {
    const std::vector<Supporter> supporters = StorySupporters();
    // Must be an ASSERT: both entries are indexed below, and the fallback for an unreadable
    // fixture is an empty list.
    ASSERT_EQ(supporters.size(), 2u);
    const SupporterData alice(supporters[0]);

    EXPECT_EQ(alice.UnitId(), 1003);
    EXPECT_EQ(alice.GroupId(), 103);
    EXPECT_EQ(alice.Name(), "アリア");
    EXPECT_EQ(alice.NameRuby(), "ありあ");
    // The Units row holds the image names as text, "1003" and "2003", and both are read here as
    // numbers.
    EXPECT_EQ(alice.ImageId(), 1003);
    EXPECT_EQ(alice.SkeletonImageId(), 2003);
    EXPECT_EQ(alice.EquipmentRankId(), 7);
    EXPECT_EQ(alice.Level(), 35);
    EXPECT_EQ(alice.MaxLv(), 35) << "no cap: the level it has";
    EXPECT_EQ(alice.RareId(), 4);
    EXPECT_EQ(alice.Rank().Value(), 3);
    EXPECT_EQ(alice.Cost(), 9);
    // Both speeds come from the single WalkSpeed of the status row, and the relative position from
    // its ShotRelativePosition.
    EXPECT_EQ(alice.WalkSpeed(), 1.5f);
    EXPECT_EQ(alice.MoveSpeed(), 1.5f);
    EXPECT_EQ(alice.RelativePosition(), 20.0f);
    EXPECT_EQ(alice.KnockBackAttack(), 130);
    EXPECT_EQ(alice.KnockBackResist(), 90);
    EXPECT_EQ(alice.AttackRangeType(), AttackType::Long);
    EXPECT_EQ(alice.Critical(), PartRate(PartRate::Part::TenThousand, 700.0f));
    // 500 + 10 × (35 − 1), 100 + 3 × (35 − 1); no equipment rank rows add anything.
    EXPECT_EQ(alice.MaxHp(), 840);
    EXPECT_EQ(alice.Attack(), 202.0f);
    EXPECT_EQ(alice.Strength().Value(), 1057.0f); // (202 + 840) + 1.5 × 10
    EXPECT_TRUE(alice.IsAlly());
    EXPECT_FALSE(alice.IsEnemy());
    EXPECT_TRUE(alice.IsSupporter());
    // Has to hold before the next check dereferences it, since units built without this map return
    // an empty optional.
    ASSERT_TRUE(alice.IsEquippedDict());
    EXPECT_EQ(*alice.IsEquippedDict(),
              (EquippedMap{{1, true}, {2, false}, {3, true}, {4, false}, {5, false}, {6, true}}));
    ASSERT_EQ(alice.Alignments().size(), 2u);
    // The list keeps the order of the AlignmentGroups rows for group 31, which is 205 and then 12.
    // The soldier type is therefore not simply the first entry: 205 is passed over and 12 is
    // taken.
    EXPECT_EQ(alice.Alignments()[0]->AlignmentId, 205);
    ASSERT_TRUE(alice.SoldierTypeData());
    EXPECT_EQ(alice.SoldierTypeData()->AlignmentId, 12) << "the first alignment below 100";
    // The concrete class matters here. A supporter built from a record gets the supporter group,
    // while the explicit constructor given a null group falls back to an AllySkillGroup.
    EXPECT_NE(dynamic_cast<const Quarn::Domain::Skill::SupporterSkillGroup*>(alice.SkillGroup().get()), nullptr);

    EXPECT_EQ(alice.SupporterFriendId(), "100200300");
    EXPECT_EQ(alice.SupporterUserName(), "アリス");
    EXPECT_EQ(alice.SupporterSlotNo(), 2);
    EXPECT_TRUE(alice.IsFriend());
    EXPECT_EQ(alice.RentalFee(), 0);
    // No lock was passed to the constructor, so this supporter is neither the chosen one nor a
    // refused one.
    EXPECT_FALSE(alice.IsSelectedLock());
    EXPECT_FALSE(alice.IsUnSelectedLock());

    const SupporterData bob(supporters[1]);
    EXPECT_FALSE(bob.IsFriend()) << "IsFriend 2 is not a friend";
    EXPECT_EQ(bob.RentalFee(), 300);
    EXPECT_EQ(bob.Level(), 20);
    EXPECT_EQ(bob.MaxLv(), 20);
    // A unit without alignments is a normal case: the list is empty, the soldier type is null, and
    // the error count below stays at zero.
    EXPECT_TRUE(bob.Alignments().empty());
    EXPECT_EQ(bob.SoldierTypeData(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(SupporterDataTest, OnlyIsFriendOneIsAFriend) {
    // 2 and -1 would be true in a plain conversion to bool, so they show that the value is
    // compared with 1.
    for (const int isFriend : {1, 0, 2, -1}) {
        Supporter record = Lender("A", 1);
        record.IsFriend = isFriend;
        EXPECT_EQ(SupporterData(record).IsFriend(), isFriend == 1) << isFriend;
    }
}

TEST_F(SupporterDataTest, TheSurvivalLockChoosesOneSupporterAndRefusesTheOthers) {
    // One lock record and the flags it must produce. A lock counts only with a friend id that
    // isn't empty and a slot above zero; otherwise all three supporters stay free of flags.
    struct LockCase {
        const char* name;
        std::optional<Lock> lock;
        // Selected and unselected flags of the supporters A/2, A/1 and B/2.
        std::array<std::pair<bool, bool>, 3> flags;
    };
    // The last two cases differ only in IsLock. It decides whether A/2 itself is selected, yet A/1
    // and B/2 are refused either way. A/1 shares just the friend id and B/2 just the slot, so both
    // parts have to match.
    const std::vector<LockCase> cases = {
        {"no lock record", std::nullopt, {{{false, false}, {false, false}, {false, false}}}},
        {"slot 0", LockOn("A", 0, true), {{{false, false}, {false, false}, {false, false}}}},
        {"negative slot", LockOn("A", -2, true), {{{false, false}, {false, false}, {false, false}}}},
        {"empty friend id", LockOn("", 2, true), {{{false, false}, {false, false}, {false, false}}}},
        {"A/2 locked", LockOn("A", 2, true), {{{true, false}, {false, true}, {false, true}}}},
        {"A/2 not locked", LockOn("A", 2, false), {{{false, false}, {false, true}, {false, true}}}},
    };
    const std::array<Supporter, 3> supporters = {Lender("A", 2), Lender("A", 1), Lender("B", 2)};
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Points into the case's own optional, which outlives the loop body because c is a
        // reference. A case without a record becomes a null pointer.
        const Lock* lock = c.lock ? &*c.lock : nullptr;
        // The expected value is worked out from the flags: a valid lock either selects A/2 or
        // refuses A/1. With "A/2 not locked" the first is false and the second true, so the lock
        // still exists; with "slot 0" both are false.
        EXPECT_EQ(SupporterLockData::ExistLockBattleSupporter(lock), c.flags[0].first || c.flags[1].second);
        for (std::size_t i = 0; i < supporters.size(); ++i) {
            const SupporterData supporter(supporters[i], lock);
            EXPECT_EQ(supporter.IsSelectedLock(), c.flags[i].first) << i;
            EXPECT_EQ(supporter.IsUnSelectedLock(), c.flags[i].second) << i;
        }
    }
}

TEST_F(SupporterDataTest, TheSurvivalListsLockReadsIntoTheFlags) {
    const auto answer = std::dynamic_pointer_cast<SurvivalBattleSupporterUnitApiResponse>(
        SurvivalBattleSupporterUnitApiResponse::Parse(Fixture("battle_support_survival.json")));
    // All three levels are checked first, because the reference taken next points into the answer
    // and needs the optional lock to be there.
    ASSERT_TRUE(answer && answer->Result && answer->Result->LockBattleSupporter);
    const Lock& lock = *answer->Result->LockBattleSupporter;
    const SupporterData chosen(answer->Result->BattleSupporters.at(0), &lock);
    EXPECT_TRUE(chosen.IsSelectedLock());
    EXPECT_FALSE(chosen.IsUnSelectedLock());
    // This lender is not the one the fixture's lock names, so the same record that selected the
    // first supporter refuses this one.
    EXPECT_TRUE(SupporterData(Lender("777000111", 1), &lock).IsUnSelectedLock());
}

// Equality needs friend id, slot and unit to agree. The first pair are separate objects built from
// equal records, so object identity plays no part, and the check is made in both directions.
TEST_F(SupporterDataTest, TheSameUnitIsTheSameLenderSlotAndUnit) {
    const SupporterData supporter(Lender("A", 2));
    const SupporterData twin(Lender("A", 2));
    EXPECT_TRUE(supporter.IsSameUnit(&twin));
    EXPECT_TRUE(twin.IsSameUnit(&supporter));
    const SupporterData otherLender(Lender("a", 2));
    const SupporterData otherSlot(Lender("A", 1));
    // Rarity 2 goes with unit 1010 because that is its only status row; this keeps the supporter
    // fully built, so the comparison is not made against a half-empty object.
    const SupporterData otherUnit(Lender("A", 2, 1010, 2));
    EXPECT_FALSE(supporter.IsSameUnit(&otherLender)) << "friend ids compare as exact text";
    EXPECT_FALSE(supporter.IsSameUnit(&otherSlot));
    EXPECT_FALSE(supporter.IsSameUnit(&otherUnit));
    EXPECT_FALSE(supporter.IsSameUnit(nullptr));
}

TEST_F(SupporterDataTest, ExplicitValuesWithoutASkillGroupTakeTheUnitsOwnSkills) {
    // The values are passed one by one, here level 50 and rarity 4, with a null skill group and a
    // ready-made lock object. The lock flags are taken from that object and not worked out from a
    // friend id and slot.
    const SupporterData supporter(Quarn::Domain::MasterModel::Units::Get(1003), 50, 4, 2, nullptr,
                                  EquippedMap{{1, true}}, "A", "Ann", 3, true, 120,
                                  std::make_shared<SupporterLockData>(true, false));
    EXPECT_NE(dynamic_cast<const Quarn::Domain::Skill::AllySkillGroup*>(supporter.SkillGroup().get()), nullptr);
    EXPECT_EQ(supporter.Level(), 50);
    EXPECT_EQ(supporter.MaxLv(), 50);
    EXPECT_EQ(supporter.MaxHp(), 990); // 500 + 10 × 49
    EXPECT_EQ(supporter.SupporterUserName(), "Ann");
    EXPECT_EQ(supporter.SupporterSlotNo(), 3);
    EXPECT_EQ(supporter.RentalFee(), 120);
    EXPECT_TRUE(supporter.IsSelectedLock());
}

// The build runs in stages, and each missing row ends it at a different one. Without a Units row
// nothing is filled in; without a status row the unit, level, rank, alignments and lock are kept,
// while the status, skills and lender stay at their defaults.
TEST_F(SupporterDataTest, ASupporterWithoutItsRowsStopsWhereTheyAreMissing) {
    // No Units row: an empty object.
    Supporter unknown = Lender("A", 2, 4040);
    unknown.Nickname = "Ann";
    const SupporterData empty(unknown, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "ユニットマスタが存在しません UnitId:4040"));
    EXPECT_EQ(empty.UnitId(), 0);
    EXPECT_EQ(empty.Level(), 0);
    EXPECT_EQ(empty.SupporterFriendId(), "");
    EXPECT_EQ(empty.SkillGroup(), nullptr);
    EXPECT_FALSE(empty.IsEquippedDict());
    EXPECT_FALSE(empty.IsUnSelectedLock());

    // No status row for the rarity: the error, and the build stops after the rank.
    Supporter rare = Lender("A", 2, 1003, 9);
    // Name, fee and friend flag are given values other than the defaults, so reading blanks below
    // proves that they were not copied.
    rare.Nickname = "Ann";
    rare.RentalFee = 50;
    rare.IsFriend = 1;
    // Locks B/1, which is not this supporter. A true unselected flag can then only come from the
    // lock having been evaluated before the build stopped.
    const Lock lock = LockOn("B", 1, true);
    const SupporterData partial(rare, &lock);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "レアリティデータがNull UnitID :1003, Rarity :9"));
    EXPECT_EQ(partial.UnitId(), 1003);
    EXPECT_EQ(partial.Level(), 35);
    EXPECT_EQ(partial.MaxLv(), 35);
    EXPECT_EQ(partial.Rank().Value(), 3);
    EXPECT_EQ(partial.Alignments().size(), 2u);
    // The record asks for rarity 9, but the rarity is taken over only together with its status
    // row, so it still reads 0.
    EXPECT_EQ(partial.RareId(), 0);
    EXPECT_EQ(partial.MaxHp(), 0);
    EXPECT_EQ(partial.Attack(), 0.0f);
    EXPECT_EQ(partial.SkillGroup(), nullptr);
    EXPECT_FALSE(partial.IsEquippedDict());
    EXPECT_EQ(partial.SupporterFriendId(), "") << "the lender is set only after the status";
    EXPECT_EQ(partial.SupporterUserName(), "");
    EXPECT_EQ(partial.RentalFee(), 0);
    EXPECT_FALSE(partial.IsFriend());
    EXPECT_TRUE(partial.IsUnSelectedLock()) << "the lock is kept before the status";
}

class EnemyDataTest : public UnitWorldTest {};

// Growth uses the level itself, where a supporter's uses the level minus one, so even a level 1
// enemy has one step added. Each increase is rounded down before it is added: 3.25 × 10 gives 32,
// hence an attack of 72 and not 72.5.
TEST_F(EnemyDataTest, AnEnemyGrowsWithItsLevelTimesTheLevelUpValues) {
    const EnemyData enemy(Quarn::Domain::MasterModel::UnitEnemies::Get(50010), 10);
    EXPECT_EQ(enemy.Level(), 10);
    EXPECT_EQ(enemy.MaxHp(), 625);               // 500 + floor(12.5 × 10)
    EXPECT_EQ(enemy.Attack(), 72.0f);            // 40 + floor(3.25 × 10 = 32.5)
    EXPECT_EQ(enemy.Strength().Value(), 709.5f); // (72 + 625) + 1.25 × 10
    EXPECT_EQ(enemy.UnitId(), 50010);
    EXPECT_EQ(enemy.GroupId(), 510);
    EXPECT_EQ(enemy.Name(), "ゴブリン");
    // The enemy row has no ruby field, and the name is returned in its place.
    EXPECT_EQ(enemy.NameRuby(), "ゴブリン");
    EXPECT_EQ(enemy.ImageId(), 5010);
    EXPECT_EQ(enemy.WalkSpeed(), 1.25f);
    EXPECT_EQ(enemy.MoveSpeed(), 1.25f);
    EXPECT_EQ(enemy.AttackRangeType(), AttackType::Short);
    EXPECT_EQ(enemy.Critical(), PartRate(PartRate::Part::TenThousand, 300.0f));
    EXPECT_EQ(enemy.KnockBackAttack(), 1);
    EXPECT_EQ(enemy.KnockBackResist(), 5);
    EXPECT_EQ(enemy.Rank().Value(), 1);
    EXPECT_EQ(enemy.MaxLv(), 100);
    EXPECT_EQ(enemy.RareId(), 0);
    EXPECT_EQ(enemy.Cost(), 0);
    EXPECT_EQ(enemy.EquipmentRankId(), 0);
    EXPECT_FALSE(enemy.IsEquippedDict());
    EXPECT_TRUE(enemy.IsEnemy());
    EXPECT_FALSE(enemy.IsAlly());
    EXPECT_FALSE(enemy.IsSupporter());
    EXPECT_FALSE(enemy.IsVsPlayer());
    // Found through alignment group 52, whose only member is 7, a value below 100 and so a soldier
    // type.
    ASSERT_TRUE(enemy.SoldierTypeData());
    EXPECT_EQ(enemy.SoldierTypeData()->AlignmentId, 7);
    EXPECT_NE(dynamic_cast<const Quarn::Domain::Skill::EnemySkillGroup*>(enemy.SkillGroup().get()), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(EnemyDataTest, UnsetKnockBackValuesAreTwoAndTheRankAndCapNeverMove) {
    // Level 150 lies above the cap of 100 and is still reported as 150, so the cap does not limit
    // the level given. The HP stays at 900 because this row grows by 0 per level.
    for (const int level : {1, 37, 150}) {
        SCOPED_TRACE(level);
        const EnemyData enemy(Quarn::Domain::MasterModel::UnitEnemies::Get(50020), level);
        EXPECT_EQ(enemy.KnockBackAttack(), 2) << "0 is unset";
        EXPECT_EQ(enemy.KnockBackResist(), 2) << "-1 is unset";
        EXPECT_EQ(enemy.Rank().Value(), 1);
        EXPECT_EQ(enemy.MaxLv(), 100);
        EXPECT_EQ(enemy.Level(), level);
        EXPECT_EQ(enemy.MaxHp(), 900);
    }
}

// Id 59999 is in no table, so the critical rate of 1250 can only have been read from the row
// passed in, not looked up again by id.
TEST_F(EnemyDataTest, AnEnemyRowOutsideTheTableGivesItsOwnCriticalRate) {
    auto row = std::make_shared<Quarn::Domain::MasterModel::UnitEnemiesData>();
    row->UnitId = 59999;
    row->MaxHp = 100;
    row->LevelUpMaxHp = 0.5f;
    row->Critical = 1250;
    row->Name = "Shade";
    // At level 3 the growth is 0.5 × 3 = 1.5, and the fraction is dropped.
    const EnemyData enemy(row, 3);
    EXPECT_EQ(enemy.Critical(), PartRate(PartRate::Part::TenThousand, 1250.0f));
    EXPECT_EQ(enemy.MaxHp(), 101); // 100 + floor(1.5)
    EXPECT_EQ(enemy.Name(), "Shade");
    EXPECT_EQ(enemy.UnitId(), 59999);
}

} // namespace
} // namespace FeatureClientsB
