/*
 * Checks the team list and the two bastion level records by applying deltas and comparing one line
 * of text: the teams, a bar, then four levels. The table-driven cases cover merge, refresh and
 * refused payloads. The single tests hold on to a team, a position map or a record across later
 * writes and a clear, to show which objects are changed in place and which are replaced.
 */
#include "tests/src/Data/User/DeltaHarness.h"

#include "src/Data/User/BattleBase/BattleBaseTables.h"
#include "src/Data/User/Team/TeamList.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

namespace UserTablesTests {
namespace {

using namespace Quarn::Domain::User;

std::string Text(const Team& team) {
    std::string text = std::to_string(team.TeamId()) + ":" + team.Name() + "[";
    // A team that was never written has no position map, so it must be tested before the loop;
    // such a team prints empty brackets.
    if (team.Slot()) {
        for (const auto& [position, unitId] : *team.Slot()) {
            // The bracket is the last character just before the first pair, so it tells whether a
            // comma is needed. A bracket inside the team's name cannot disturb this, as the
            // opening one is added after the name.
            text += (text.back() == '[' ? "" : ",") + std::to_string(position) + "=" + std::to_string(unitId);
        }
    }
    return text + "]";
}

// Teams | bastion levels (charge, max, attack, charge time).
std::string TeamAndBastionTables() {
    // The four levels come from two separate records, each written by its own delta: "3,5,2,4" is
    // 3 and 5 from one and 2 and 4 from the other. Cleared records read 0.
    const auto base = BattleBase::Instance();
    const auto strategy = BattleStrategyAttack::Instance();
    return JoinRows(*TeamList::Instance()->Teams(), Text) + " | " + std::to_string(base->ChargePointRateLevel()) + "," +
           std::to_string(base->MaxPointRateLevel()) + "," + std::to_string(strategy->AttackLevel()) + "," +
           std::to_string(strategy->ChargeLevel());
}

class TeamAndBastionDeltas : public ClearedTables, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(TeamAndBastionDeltas, LeaveTheTablesAsExpected) {
    ApplyCase(GetParam());
    EXPECT_EQ(TeamAndBastionTables(), GetParam().expected);
}

const std::string kTeams12 =
    R"([{"Name":"A","TeamId":1,"Slot1":101,"Slot2":102,"Slot3":103},{"Name":"B","TeamId":2,"Slot6":106}])";

// Teams are matched by TeamId and a record is taken whole: team 2 had 106 in position 6, and the
// merge that sends just Slot1 201 leaves position 6 at 0. The same id twice in one payload makes
// one team, not two, with the values of the second. A refresh follows the payload's order, so team
// 4 stands before team 1, and team 1 loses its old positions.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeamAndBastionDeltas,
    ::testing::Values(DeltaCase{"TeamsMergeByTeamId",
                                {Merge("Teams", kTeams12),
                                 Merge("Teams", R"([{"Name":"B2","TeamId":2,"Slot1":201},{"Name":"C","TeamId":3}])")},
                                "1:A[1=101,2=102,3=103,4=0,5=0,6=0] 2:B2[1=201,2=0,3=0,4=0,5=0,6=0] "
                                "3:C[1=0,2=0,3=0,4=0,5=0,6=0] | 0,0,0,0",
                                ""},
                      DeltaCase{
                          "TheSameTeamTwiceInOneDeltaEndsAsTheSecond",
                          {Merge("Teams", R"([{"Name":"X","TeamId":5,"Slot1":1},{"Name":"Y","TeamId":5,"Slot3":0}])")},
                          "5:Y[1=0,2=0,3=0,4=0,5=0,6=0] | 0,0,0,0",
                          ""},
                      DeltaCase{"ARefreshLeavesExactlyItsTeamsInOrder",
                                {Merge("Teams", kTeams12), Merge("Teams", R"([{"Name":"C","TeamId":3}])"),
                                 Replace("Teams", R"([{"Name":"D","TeamId":4},{"Name":"A","TeamId":1}])")},
                                "4:D[1=0,2=0,3=0,4=0,5=0,6=0] 1:A[1=0,2=0,3=0,4=0,5=0,6=0] | 0,0,0,0",
                                ""},
                      DeltaCase{"TeamsThatAreNotAListAreRefused",
                                {Merge("Teams", kTeams12), Merge("Teams", R"({"TeamId":1})")},
                                "1:A[1=101,2=102,3=103,4=0,5=0,6=0] 2:B[1=0,2=0,3=0,4=0,5=0,6=106] | 0,0,0,0",
                                "渡されたデータがIEnumerable<Team>型ではありません"},
                      DeltaCase{"BastionLevelsByMerge",
                                {Merge("BattleBase", R"({"ChargePointRateLevel":3,"MaxPointRateLevel":5})"),
                                 Merge("BattleStrategyAttack", R"({"AttackLevel":2,"ChargeLevel":4})")},
                                " | 3,5,2,4",
                                ""},
                      DeltaCase{"BastionLevelsByRefresh",
                                {Replace("BattleBase", R"({"ChargePointRateLevel":3,"MaxPointRateLevel":5})"),
                                 Replace("BattleStrategyAttack", R"({"AttackLevel":2,"ChargeLevel":4})")},
                                " | 3,5,2,4",
                                ""},
                      DeltaCase{"ABattleBaseThatIsNotARecordIsRefused",
                                {Merge("BattleBase", R"({"ChargePointRateLevel":3,"MaxPointRateLevel":5})"),
                                 Merge("BattleBase", "[3,5]")},
                                " | 3,5,0,0",
                                "渡されたデータがBattleBase型ではありません"},
                      DeltaCase{"AStrategyAttackWithoutPayloadIsRefused",
                                {R"({"UpdateNames":["BattleStrategyAttack"],"User":{}})"},
                                " | 0,0,0,0",
                                "渡されたデータがBattleStrategyAttack型ではありません"}),
    CaseName);

class TeamTablesTest : public ClearedTables {};

TEST_F(TeamTablesTest, ATeamInstallsANewMapOnEveryWrite) {
    const Team unwritten;
    EXPECT_EQ(unwritten.Slot(), nullptr) << "no map before the first record";

    ApplyDelta(Merge("Teams", kTeams12));
    // Team 1 stays at the front because a merge updates a known id where it stands; the later
    // checks rely on this.
    const auto team = TeamList::Instance()->Teams()->front();
    const auto map = team->Slot();
    ApplyDelta(Merge("Teams", R"([{"Name":"A","TeamId":1,"Slot1":9}])"));
    EXPECT_EQ(TeamList::Instance()->Teams()->front(), team) << "the same team object";
    EXPECT_EQ(team->Slot()->at(1), 9);
    EXPECT_EQ(map->at(1), 101) << "a map handed out keeps the old positions";
    // The second delta names Slot1 alone, so position 3 goes from 103 to 0 but keeps its key.
    // Readers can use at() for positions 1 to 6 on a written team.
    EXPECT_EQ(team->Slot()->count(3), 1u) << "an empty position stays in the map";
}

TEST_F(TeamTablesTest, BastionLevelsGoBackToZeroOnClear) {
    ApplyDelta(Merge("BattleBase", R"({"ChargePointRateLevel":3,"MaxPointRateLevel":5})"));
    const auto before = BattleBase::Instance();
    // Written through any object, the record of Instance() takes it.
    before->Update(std::any(Wire::BattleBase{4, 6}));
    EXPECT_EQ(BattleBase::Instance()->MaxPointRateLevel(), 6);

    Quarn::Domain::Usecase::UserUpdateReflection().AllClear();
    EXPECT_EQ(BattleBase::Instance()->ChargePointRateLevel(), 0);
    EXPECT_EQ(BattleBase::Instance()->MaxPointRateLevel(), 0);
    // This record was not written in the test, so the check shows the value it has without a
    // delta.
    EXPECT_EQ(BattleStrategyAttack::Instance()->AttackLevel(), 0);
    // The 4 comes from the direct Update, not the 3 of the delta: at that time this object was
    // still the current instance, so the write landed in it. The clear then put a new record in
    // its place.
    EXPECT_EQ(before->ChargePointRateLevel(), 4) << "the old object is replaced, not emptied";
}

} // namespace
} // namespace UserTablesTests
