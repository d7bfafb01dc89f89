/*
 * Feeds deltas to the event boss and survival tables and compares their contents with one expected
 * string. BossTables and SurvivalTables flatten the singletons into text with a fixed order of
 * sections, so a delta that changes a neighbouring table shows up as well. The parameterized
 * suites cover merges, replacements and refused payloads; the other tests check what the text
 * cannot show, such as object identity, lookups by key and the unlock rule. The expected strings
 * assume that the tables are empty before a case's first delta.
 */
#include "tests/src/Data/User/DeltaHarness.h"

#include "src/Data/User/EventBoss/EventBossTables.h"
#include "src/Data/User/Survival/SurvivalTables.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace UserTablesTests {
namespace {

using namespace Quarn::Domain::User;

// ---- event boss stages ------------------------------------------------------

std::string Battle(const EventBossStageBattle& row) {
    // One battle as text, for example `3-1 s1 2024-05-01 10:00:00 [1=101,...] (1200,...)`. The
    // date is printed as stored, so a battle without one has two spaces before the bracket, and
    // the expected strings depend on that.
    return std::to_string(row.EventId()) + "-" + std::to_string(row.StageId()) + " s" + std::to_string(row.Status()) +
           " " + row.BattleStartDate() + " [" + Slots(row.Slot()) + "] (" + Values(row.BossValueList()) + ")";
}

// Stages | battles | challenges | achievements.
std::string BossTables() {
    // The separators are written even when a table has no rows, so four empty tables read " |  |
    // | ". The position between the bars therefore tells which table a row came from. Challenges
    // carry a "c" before their count, which keeps them apart from clear ranks.
    return JoinRows(*EventBossStageList::Instance()->GetList(),
                    [](const EventBossStage& row) {
                        return std::to_string(row.EventId()) + "-" + std::to_string(row.StageId()) + ":" +
                               std::to_string(row.ClearRank());
                    }) +
           " | " + JoinRows(*EventBossStageBattleList::Instance()->GetList(), Battle) + " | " +
           JoinRows(*EventBossStageChallengeList::Instance()->GetList(),
                    [](const EventBossStageChallenge& row) {
                        return std::to_string(row.EventId()) + "-" + std::to_string(row.StageId()) + ":c" +
                               std::to_string(row.ChallengeCount());
                    }) +
           " | " + JoinRows(*AchievementEventBossList::Instance()->GetList(), [](const AchievementEventBoss& row) {
               return std::to_string(row.EventId()) + "-" + std::to_string(row.StageId()) + ":" +
                      std::to_string(row.ClearCount()) + "/" + std::to_string(row.OneKillCount());
           });
}

// Joins the cleared tables with a DeltaCase parameter, so a case does not see rows left by the one
// before it.
class BossTablesDeltas : public ClearedTables, public ::testing::WithParamInterface<DeltaCase> {};

// The comparison comes after the last delta of the case; states in between are not checked.
TEST_P(BossTablesDeltas, LeaveTheTablesAsExpected) {
    ApplyCase(GetParam());
    EXPECT_EQ(BossTables(), GetParam().expected);
}

// The starting battle shared by several tests. Slots 2, 4, 5 and 6 and the boss values after the
// first are left out on purpose: they must read as 0.
const std::string kBattle31 =
    R"([{"EventId":3,"StageId":1,"Status":1,"BattleStartDate":"2024-05-01 10:00:00","Slot1":101,"Slot3":103,"BossValue1":1200}])";

// A merge updates the row with the same event and stage where it stands and appends new keys: 3-1
// and 3-2 followed by 3-1 and 4-1 give 3-1, 3-2, 4-1, with 3-1 at its new rank 2. An updated
// battle is overwritten as a whole, so fields missing from the second record fall back: Slot3 goes
// from 103 to 0 and the date disappears. A payload that is not a list is refused with an error and
// leaves the rows alone, even when it came as a replacement.
INSTANTIATE_TEST_SUITE_P(
    Cases, BossTablesDeltas,
    ::testing::Values(
        DeltaCase{"StagesMergeByEventAndStage",
                  {Merge("EventBossStages",
                         R"([{"EventId":3,"StageId":1,"ClearRank":0},{"EventId":3,"StageId":2,"ClearRank":1}])"),
                   Merge("EventBossStages",
                         R"([{"EventId":3,"StageId":1,"ClearRank":2},{"EventId":4,"StageId":1,"ClearRank":1}])")},
                  "3-1:2 3-2:1 4-1:1 |  |  | ",
                  ""},
        DeltaCase{"ABattleCarriesItsTeamAndBossDamage",
                  {Merge("EventBossStageBattles", kBattle31)},
                  " | 3-1 s1 2024-05-01 10:00:00 [1=101,2=0,3=103,4=0,5=0,6=0] (1200,0,0,0,0) |  | ",
                  ""},
        DeltaCase{"ABattleOfAKnownStageIsUpdatedInPlace",
                  {Merge("EventBossStageBattles", kBattle31),
                   Merge("EventBossStageBattles",
                         R"([{"EventId":3,"StageId":1,"Status":2,"Slot1":201,"BossValue1":5000,"BossValue2":10}])")},
                  " | 3-1 s2  [1=201,2=0,3=0,4=0,5=0,6=0] (5000,10,0,0,0) |  | ",
                  ""},
        DeltaCase{
            "ChallengesAndAchievementsMergeByEventAndStage",
            {Merge("EventBossStageChallenges", R"([{"EventId":3,"StageId":1,"ChallengeCount":1}])"),
             Merge("AchievementEventBosses", R"([{"EventId":3,"StageId":1,"ClearCount":2,"OneKillCount":1}])"),
             Merge("EventBossStageChallenges",
                   R"([{"EventId":3,"StageId":1,"ChallengeCount":2},{"EventId":3,"StageId":2,"ChallengeCount":1}])"),
             Merge("AchievementEventBosses", R"([{"EventId":3,"StageId":1,"ClearCount":3,"OneKillCount":2}])")},
            " |  | 3-1:c2 3-2:c1 | 3-1:3/2",
            ""},
        DeltaCase{"RefreshWithNoRecordsEmpties",
                  {Merge("EventBossStageBattles", kBattle31),
                   Merge("EventBossStages", R"([{"EventId":3,"StageId":1}])"), Replace("EventBossStageBattles", "[]"),
                   Replace("EventBossStages", "[]")},
                  " |  |  | ",
                  ""},
        DeltaCase{"BattlesThatAreNotAListAreRefused",
                  {Merge("EventBossStageBattles", kBattle31), Replace("EventBossStageBattles", R"({"EventId":3})")},
                  " | 3-1 s1 2024-05-01 10:00:00 [1=101,2=0,3=103,4=0,5=0,6=0] (1200,0,0,0,0) |  | ",
                  "渡されたデータがIEnumerable<Api.Response.User.EventBossStageBattle>型ではありません"},
        DeltaCase{"StagesThatAreNotAListAreRefused",
                  {Merge("EventBossStages", "1")},
                  " |  |  | ",
                  "渡されたデータがIEnumerable<EventBossStage>型ではありません"},
        DeltaCase{"ChallengesThatAreNotAListAreRefused",
                  {Merge("EventBossStageChallenges", "{}")},
                  " |  |  | ",
                  "渡されたデータがIEnumerable<EventBossStageChallenge>型ではありません"},
        DeltaCase{"AchievementsThatAreNotAListAreRefused",
                  {Merge("AchievementEventBosses", "true")},
                  " |  |  | ",
                  "渡されたデータがIEnumerable<AchievementEventBoss>型ではありません"}),
    CaseName);

// The same cleared start for tests that need no parameter.
class BossTablesTest : public ClearedTables {};

// Both parts of the key must match, in this order: with 3-1 stored, neither 3-2 nor the swapped
// 1-3 finds a battle. The stage and challenge lists got no delta, so their lookups return null.
TEST_F(BossTablesTest, LookupsMatchEventAndStage) {
    ApplyDelta(Merge("EventBossStageBattles", kBattle31));
    ApplyDelta(Merge("AchievementEventBosses", R"([{"EventId":3,"StageId":2,"OneKillCount":4}])"));
    EXPECT_NE(EventBossStageBattleList::Instance()->GetStage(3, 1), nullptr);
    EXPECT_EQ(EventBossStageBattleList::Instance()->GetStage(3, 2), nullptr) << "same event, other stage";
    EXPECT_EQ(EventBossStageBattleList::Instance()->GetStage(1, 3), nullptr);
    // Stops the test before the next line would dereference a null row.
    ASSERT_NE(AchievementEventBossList::Instance()->GetStage(3, 2), nullptr);
    EXPECT_EQ(AchievementEventBossList::Instance()->GetStage(3, 2)->OneKillCount(), 4);
    EXPECT_EQ(EventBossStageChallengeList::Instance()->GetStage(3, 1), nullptr);
    EXPECT_EQ(EventBossStageList::Instance()->GetStage(3, 1), nullptr);
}

// A reader may keep the row and will see updates, but a slot map it took earlier is a snapshot.
// The update puts a new map into the row instead of writing into the old one.
TEST_F(BossTablesTest, AnUpdatedBattleInstallsANewMapAndKeepsItsIdentity) {
    ApplyDelta(Merge("EventBossStageBattles", kBattle31));
    // Both are taken before the second delta, as the test compares old with new.
    const auto row = EventBossStageBattleList::Instance()->GetStage(3, 1);
    const auto map = row->Slot();
    // Names Slot1 alone, so the 103 in position 3 has to become 0 in the new map.
    ApplyDelta(Merge("EventBossStageBattles", R"([{"EventId":3,"StageId":1,"Slot1":201}])"));
    EXPECT_EQ(EventBossStageBattleList::Instance()->GetStage(3, 1), row);
    // Rules out that a second row was added under the same key.
    EXPECT_EQ(EventBossStageBattleList::Instance()->GetList()->size(), 1u);
    EXPECT_EQ(Slots(row->Slot()), "1=201,2=0,3=0,4=0,5=0,6=0");
    EXPECT_EQ(Slots(map), "1=101,2=0,3=103,4=0,5=0,6=0") << "a map handed out keeps the old positions";
}

// A row that never got a record still gives a full map of six positions and five damage values, so
// code showing an event boss battle needs no special case for it. The survival battle differs:
// after a clear it has no map at all.
TEST(EventBossStageBattleTest, AnEmptyRowOffersSixEmptyPositionsAndNoDamage) {
    const EventBossStageBattle empty;
    EXPECT_EQ(Slots(empty.Slot()), "1=0,2=0,3=0,4=0,5=0,6=0");
    EXPECT_EQ(Values(empty.BossValueList()), "0,0,0,0,0");
    // Reads through the interface, to check that it does not build a map of its own.
    const IBossStageBattle& boss = empty;
    EXPECT_EQ(boss.Slot(), empty.Slot()) << "both views give the same map";
}

// ---- survival ---------------------------------------------------------------

// Stages | today's stages | locks | battle | last challenge | shop resets.
std::string SurvivalTables() {
    // Generic, as the acquired stages and today's stages are different row types with the same two
    // getters.
    const auto stage = [](const auto& row) {
        return std::to_string(row.StageMode()) + "-" + std::to_string(row.StageId());
    };
    // Fetched when the text is built, after the deltas have run.
    const auto battle = SurvivalStageBattle::Instance();
    const auto last = SurvivalChallengeLast::Instance();
    return JoinRows(*SurvivalStageList::Instance()->GetList(), stage) + " | " +
           JoinRows(*DaySurvivalStageChallengeList::Instance()->GetList(), stage) + " | " +
           JoinRows(*DaySurvivalStageUnitLockList::Instance()->GetList(),
                    [](const DaySurvivalStageUnitLock& row) { return std::to_string(row.UnitId()); }) +
           " | " + std::to_string(battle->StageMode()) + "-" + std::to_string(battle->StageId()) + " s" +
           std::to_string(battle->Status()) + " " + battle->BattleStartDate() + " [" + Slots(battle->Slot()) + "] (" +
           Values(battle->BossValueList()) + ") | " + std::to_string(last->StageMode()) + ":" +
           std::to_string(static_cast<int>(last->ChallengeStatus())) + " | " +
           std::to_string(DayShopSurvivalMedalResetsCount::Instance()->Count());
}

// The survival counterpart of BossTablesDeltas; the two differ in the text they compare.
class SurvivalTablesDeltas : public ClearedTables, public ::testing::WithParamInterface<DeltaCase> {};

// Needs the deltas applied first, since SurvivalTables reads the singletons as they are at the
// call.
TEST_P(SurvivalTablesDeltas, LeaveTheTablesAsExpected) {
    ApplyCase(GetParam());
    EXPECT_EQ(SurvivalTables(), GetParam().expected);
}

// The last three sections while battle, last challenge and shop resets are untouched. It begins
// with its own separator, so the text put before it ends with the locks section: " |  | " plus
// this gives three empty lists. "[none]" stands for a missing slot map, unlike six positions
// holding 0.
const std::string kNoBattle = " | 0-0 s0  [none] (0,0,0,0,0) | 0:0 | 0";

// Stages are keyed by mode and stage, so 1-1 and 2-1 are two rows, while a repeated 1-1 adds
// nothing. Replacing the locks with an empty list removes those merged before. An empty battle
// record still creates six positions, whereas without a record there is no map. The reset count
// must be an integer of at most 2147483647: 5000000000 and the text "3" are both refused, and the
// earlier 2 stays. The other refusals likewise leave their table as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, SurvivalTablesDeltas,
    ::testing::Values(
        DeltaCase{"StagesMergeByLineupAndStage",
                  {Merge("SurvivalStages", R"([{"StageMode":1,"StageId":1},{"StageMode":2,"StageId":1}])"),
                   Merge("SurvivalStages", R"([{"StageMode":1,"StageId":1},{"StageMode":1,"StageId":2}])"),
                   Merge("DaySurvivalStageChallenges", R"([{"StageMode":1,"StageId":1}])"),
                   Merge("DaySurvivalStageChallenges", R"([{"StageMode":1,"StageId":1},{"StageMode":1,"StageId":2}])")},
                  "1-1 2-1 1-2 | 1-1 1-2 | " + kNoBattle,
                  ""},
        DeltaCase{"LocksMergeByUnitAndARefreshCanUnlockAll",
                  {Merge("DaySurvivalStageUnitLocks", R"([{"UnitId":101},{"UnitId":102}])"),
                   Merge("DaySurvivalStageUnitLocks", R"([{"UnitId":101},{"UnitId":103}])"),
                   Replace("DaySurvivalStageUnitLocks", "[]")},
                  " |  | " + kNoBattle,
                  ""},
        DeltaCase{
            "ABattleCarriesItsTeamAndBossDamage",
            {Merge(
                "SurvivalStageBattle",
                R"({"StageMode":2,"StageId":3,"Status":1,"BattleStartDate":"2024-05-01","Slot2":7,"BossValue1":30,"BossValue5":50})")},
            " |  |  | 2-3 s1 2024-05-01 [1=0,2=7,3=0,4=0,5=0,6=0] (30,0,0,0,50) | 0:0 | 0",
            ""},
        DeltaCase{"AnAllZeroBattleStillHasSixPositions",
                  {Replace("SurvivalStageBattle", "{}")},
                  " |  |  | 0-0 s0  [1=0,2=0,3=0,4=0,5=0,6=0] (0,0,0,0,0) | 0:0 | 0",
                  ""},
        DeltaCase{"TheLastChallengeAndTheShopResets",
                  {Merge("SurvivalChallengeLast", R"({"StageMode":2,"ChallengeStatus":1})"),
                   Replace("DayShopSurvivalMedalResetsCount", "3")},
                  " |  |  | 0-0 s0  [none] (0,0,0,0,0) | 2:1 | 3",
                  ""},
        DeltaCase{
            "AResetCountBeyond32BitsIsRefused",
            {Merge("DayShopSurvivalMedalResetsCount", "2"), Merge("DayShopSurvivalMedalResetsCount", "5000000000")},
            " |  | " + std::string(" | 0-0 s0  [none] (0,0,0,0,0) | 0:0 | 2"),
            "渡されたデータがint型ではありません"},
        DeltaCase{"AResetCountThatIsTextIsRefused",
                  {Merge("DayShopSurvivalMedalResetsCount", "2"), Merge("DayShopSurvivalMedalResetsCount", R"("3")")},
                  " |  | " + std::string(" | 0-0 s0  [none] (0,0,0,0,0) | 0:0 | 2"),
                  "渡されたデータがint型ではありません"},
        DeltaCase{"StagesThatAreNotAListAreRefused",
                  {Merge("SurvivalStages", "{}")},
                  " |  | " + kNoBattle,
                  "渡されたデータがIEnumerable<Api.Response.User.SurvivalStage>型ではありません"},
        DeltaCase{"TodaysStagesThatAreNotAListAreRefused",
                  {Replace("DaySurvivalStageChallenges", "2")},
                  " |  | " + kNoBattle,
                  "渡されたデータがIEnumerable<Api.Response.User.DaySurvivalStageChallenge>型ではありません"},
        DeltaCase{"LocksThatAreNotAListAreRefused",
                  {Merge("DaySurvivalStageUnitLocks", R"({"UnitId":1})")},
                  " |  | " + kNoBattle,
                  "渡されたデータがIEnumerable<Api.Response.User.DaySurvivalStageUnitLock>型ではありません"},
        DeltaCase{"ABattleThatIsNotARecordIsRefused",
                  {Merge("SurvivalStageBattle", "[]")},
                  " |  | " + kNoBattle,
                  "渡されたデータがApi.Response.User.SurvivalStageBattle型ではありません"},
        DeltaCase{"ALastChallengeThatIsNotARecordIsRefused",
                  {Merge("SurvivalChallengeLast", "0")},
                  " |  | " + kNoBattle,
                  "渡されたデータがApi.Response.User.SurvivalChallengeLast型ではありません"}),
    CaseName);

// Cleared start for the lookups and rules that the joined text does not cover.
class SurvivalTablesTest : public ClearedTables {};

// Stage 2 is listed before stage 1, so the last stage has to be the highest number and not the
// last row. A mode without a clear today has no last stage and returns null.
TEST_F(SurvivalTablesTest, TheStageAfterTodaysLastClearIsUnlocked) {
    ApplyDelta(Merge("DaySurvivalStageChallenges", R"([{"StageMode":1,"StageId":2},{"StageMode":1,"StageId":1}])"));
    const auto today = DaySurvivalStageChallengeList::Instance();
    ASSERT_NE(today->GetLastStage(1), nullptr);
    EXPECT_EQ(today->GetLastStage(1)->StageId(), 2);
    EXPECT_EQ(today->GetLastStage(2), nullptr);

    struct Case {
        std::int32_t mode, stage;
        bool unlocked;
    };
    // Just the stage directly after the last clear is open. In mode 1 the last is 2, so 3 is open,
    // 4 is too far, and 1 and 2 are already done. Mode 2 has no clear, so it starts with stage 1.
    for (const Case c : {Case{1, 1, false}, Case{1, 2, false}, Case{1, 3, true}, Case{1, 4, false}, Case{2, 1, true},
                         Case{2, 2, false}}) {
        EXPECT_EQ(today->IsUnlocked(c.mode, c.stage), c.unlocked) << c.mode << "-" << c.stage;
    }
    EXPECT_NE(today->GetStage(1, 1), nullptr) << "cleared today";
    EXPECT_EQ(today->GetStage(2, 1), nullptr);
}

// Stages are looked up by mode first and stage second; the swapped pair 4-1 must not find 1-4.
TEST_F(SurvivalTablesTest, LookupsOfStagesAndLocks) {
    ApplyDelta(Merge("SurvivalStages", R"([{"StageMode":1,"StageId":4}])"));
    EXPECT_NE(SurvivalStageList::Instance()->GetStage(1, 4), nullptr) << "acquired";
    EXPECT_EQ(SurvivalStageList::Instance()->GetStage(4, 1), nullptr);

    // The same unit twice in one delta must not disturb the lookup, which asks whether the unit is
    // there and not how often.
    ApplyDelta(Replace("DaySurvivalStageUnitLocks", R"([{"UnitId":101},{"UnitId":101}])"));
    EXPECT_TRUE(DaySurvivalStageUnitLockList::Instance()->ExistUnit(101)) << "present twice";
    EXPECT_FALSE(DaySurvivalStageUnitLockList::Instance()->ExistUnit(102));
}

// After a clear the battle's map is null, not a map of zeros, so callers have to check it before
// reading positions.
TEST_F(SurvivalTablesTest, TheBattleHasNoPositionsAfterAClear) {
    ApplyDelta(Merge("SurvivalStageBattle", R"({"StageMode":1,"StageId":1,"Slot1":5})"));
    // Shows that a map existed, so the null further down is the work of the clear.
    ASSERT_NE(SurvivalStageBattle::Instance()->Slot(), nullptr);
    // Goes through the reflection, as a reset of all user tables does, and not through the battle
    // itself.
    Quarn::Domain::Usecase::UserUpdateReflection().AllClear();
    EXPECT_EQ(SurvivalStageBattle::Instance()->Slot(), nullptr) << "no last survival deck to offer";
    EXPECT_EQ(SurvivalChallengeLast::Instance()->ChallengeStatus(), Wire::ChallengeStatus::NoneChallenged);
}

// Calls the table directly, as the exact type inside the std::any decides. A 64-bit 5 would fit
// the range but is refused like the text and the empty value; nothing is converted.
TEST_F(SurvivalTablesTest, TheResetCounterTakesOnlyA32BitInteger) {
    // Looks the instance up at each call, so the checks read the current one.
    const auto counter = [] { return DayShopSurvivalMedalResetsCount::Instance(); };
    counter()->Update(std::any(std::int32_t{4}));
    // The counter holds 4 and the number and the text say 5, so an accepted payload would show in
    // the count.
    for (const std::any& payload : {std::any(std::int64_t{5}), std::any(std::string("5")), std::any()}) {
        // Drops the error of the previous round; without this, the first refusal would satisfy the
        // check for the later payloads too.
        log.Clear();
        counter()->Refresh(payload);
        EXPECT_TRUE(LoggedError("渡されたデータがint型ではありません"));
        // A refused refresh does not empty the counter first: the old value stays.
        EXPECT_EQ(counter()->Count(), 4);
    }
}

} // namespace
} // namespace UserTablesTests
