/*
 * Checks the story, special and event stage tables by applying server deltas as JSON and reading
 * the tables back. For each family a text function flattens stage rows, challenge rows and the
 * battle record into one line, and the table-driven cases compare that line and the logged error
 * sentence. The single tests check what the line cannot show: lookups, object identity and what a
 * held list sees later. The tables are reached through Instance() and shared by the tests, so the
 * fixture clears them before and after each one.
 */
#include "tests/src/Data/User/DeltaHarness.h"

#include "src/Data/User/Stage/EventStageTables.h"
#include "src/Data/User/Stage/SpecialStageTables.h"
#include "src/Data/User/Stage/StoryStageTables.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace UserTablesTests {
namespace {

using namespace Quarn::Domain::User;
using Quarn::Domain::QuestSelect::Data::StageMode;

// The key stands before the colon and the rank after it: chapter 2, stage 1, mode 1 with rank 2
// gives "2-1-1:2".
std::string Text(const Stage& row) {
    return std::to_string(row.ChapterId()) + "-" + std::to_string(row.StageId()) + "-" +
           std::to_string(row.StageMode()) + ":" + std::to_string(row.ClearRank());
}

// Stages | challenges | battle, e.g. "1-1-1:3 | 1-5-2:r0c2 | 1-2-1 [1=101,...]".
std::string StoryTables() {
    // JoinRows dereferences each row before it calls the lambda, so rows must not be null. An
    // empty list gives an empty text, hence the two spaces between the bars in many expected
    // lines.
    const auto challenges = JoinRows(*StageChallengeList::Instance()->GetList(), [](const StageChallenge& row) {
        return std::to_string(row.ChapterId()) + "-" + std::to_string(row.StageId()) + "-" +
               std::to_string(row.StageMode()) + ":r" + std::to_string(row.ResetCount()) + "c" +
               std::to_string(row.ChallengeCount());
    });
    const auto battle = StageBattle::Instance();
    // The bare name Text works as an argument here because a single overload is declared up to
    // this point. If the EventStage overload further down were already visible, the template could
    // not deduce which function is meant.
    return JoinRows(*StageList::Instance()->GetAllClearedStages(), Text) + " | " + challenges + " | " +
           std::to_string(battle->ChapterId()) + "-" + std::to_string(battle->StageId()) + "-" +
           std::to_string(battle->StageMode()) + " [" + Slots(battle->Slot()) + "]";
}

class StoryTablesDeltas : public ClearedTables, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(StoryTablesDeltas, LeaveTheTablesAsExpected) {
    ApplyCase(GetParam());
    EXPECT_EQ(StoryTables(), GetParam().expected);
}

// Shares just the key 1-1-1 with kAB, with rank 1 here and 3 there. The pair thus shows an updated
// row, a kept one (2-1-1) and an added one (1-2-1).
const std::string kAC =
    R"([{"ChapterId":1,"StageId":1,"StageMode":1,"ClearRank":1},{"ChapterId":2,"StageId":1,"StageMode":1,"ClearRank":2}])";
const std::string kAB =
    R"([{"ChapterId":1,"StageId":1,"StageMode":1,"ClearRank":3},{"ChapterId":1,"StageId":2,"StageMode":1,"ClearRank":1}])";

// A merge looks for a row with the same chapter, stage and mode: a hit is rewritten where it
// stands, a miss goes to the end. So kAC then kAB gives 1-1-1:3, 2-1-1:2, 1-2-1:1. Fields left out
// count as 0: challenge 1-5-3 arrives without counts and reads r0c0, and a battle that names Slot1
// alone still gets six positions. A payload of the wrong shape, or none at all, logs its sentence
// and leaves the rows as they were, for a refresh as well as for a merge.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryTablesDeltas,
    ::testing::Values(
        DeltaCase{"MergeUpdatesByTheWholeKeyAndAppends",
                  {Merge("Stages", kAC), Merge("Stages", kAB)},
                  "1-1-1:3 2-1-1:2 1-2-1:1 |  | 0-0-0 [none]",
                  ""},
        DeltaCase{
            "TheModeIsPartOfTheKey",
            {Merge("Stages", kAC), Merge("Stages", R"([{"ChapterId":1,"StageId":1,"StageMode":2,"ClearRank":3}])")},
            "1-1-1:1 2-1-1:2 1-1-2:3 |  | 0-0-0 [none]",
            ""},
        DeltaCase{"RefreshTakesThePayloadOnly",
                  {Merge("Stages", kAC), Replace("Stages", kAB)},
                  "1-1-1:3 1-2-1:1 |  | 0-0-0 [none]",
                  ""},
        DeltaCase{
            "ChallengesMergeByStage",
            {Merge("StageChallenges",
                   R"([{"ChapterId":1,"StageId":5,"StageMode":2,"ResetCount":0,"ChallengeCount":2}])"),
             Merge(
                 "StageChallenges",
                 R"([{"ChapterId":1,"StageId":5,"StageMode":2,"ResetCount":1,"ChallengeCount":0},{"ChapterId":1,"StageId":5,"StageMode":3}])")},
            " | 1-5-2:r1c0 1-5-3:r0c0 | 0-0-0 [none]",
            ""},
        DeltaCase{"BattleBuildsTheSixPositions",
                  {Merge("StageBattle", R"({"ChapterId":1,"StageId":2,"StageMode":1,"Slot1":101})")},
                  " |  | 1-2-1 [1=101,2=0,3=0,4=0,5=0,6=0]",
                  ""},
        DeltaCase{"BattleRefreshWritesTheSame",
                  {Replace("StageBattle", R"({"ChapterId":3,"StageId":4,"StageMode":2,"Slot6":7})")},
                  " |  | 3-4-2 [1=0,2=0,3=0,4=0,5=0,6=7]",
                  ""},
        DeltaCase{"ABattleThatIsNotARecordIsRefused",
                  {Merge("StageBattle", R"({"ChapterId":1,"StageId":2,"StageMode":1,"Slot1":101})"),
                   Merge("StageBattle", "[1,2]")},
                  " |  | 1-2-1 [1=101,2=0,3=0,4=0,5=0,6=0]",
                  "渡されたデータがStageBattle型ではありません"},
        DeltaCase{"StagesThatAreNotAListAreRefused",
                  {Merge("Stages", kAC), Replace("Stages", R"({"ChapterId":1})")},
                  "1-1-1:1 2-1-1:2 |  | 0-0-0 [none]",
                  "渡されたデータがIEnumerable<Stage>型ではありません"},
        DeltaCase{"ChallengesWithoutPayloadAreRefused",
                  {R"({"UpdateNames":["StageChallenges"],"User":{}})"},
                  " |  | 0-0-0 [none]",
                  "渡されたデータがIEnumerable<StageChallenge>型ではありません"}),
    CaseName);

// Adds nothing to ClearedTables but a suite name. The lookup tests for special and event stages
// further down use it too, so a change made for story stages reaches them as well.
class StoryTablesTest : public ClearedTables {};

// Both rows belong to stage 1-5 and differ in mode, so a lookup that ignored the mode would answer
// the request for mode 3 with the mode 2 row.
TEST_F(StoryTablesTest, ChallengeLookupsFindTheStageOfTheirMode) {
    ApplyDelta(Merge(
        "StageChallenges",
        R"([{"ChapterId":1,"StageId":5,"StageMode":2,"ChallengeCount":2},{"ChapterId":1,"StageId":5,"StageMode":3,"ChallengeCount":0}])"));
    const auto table = StageChallengeList::Instance();
    ASSERT_NE(table->GetStage(1, 5, 3), nullptr);
    EXPECT_EQ(table->GetStage(1, 5, 3)->StageMode(), 3);
    ASSERT_NE(table->GetStage(1, 5, 2), nullptr);
    EXPECT_EQ(table->GetStage(1, 5, 2)->ChallengeCount(), 2);
    EXPECT_EQ(table->GetStage(1, 5, 1), nullptr);
}

// LatestStage takes the last row of the wanted mode in list order, and a merge appends new keys,
// so the order of arrival decides. LatestStageId looks at one chapter and ignores the mode;
// without rows it answers 1 where LatestStage answers null.
TEST_F(StoryTablesTest, TheLatestStageFollowsArrivalOrderNotStageNumbers) {
    const auto stages = [] { return StageList::Instance(); };
    EXPECT_EQ(stages()->LatestStage(StageMode::Normal), nullptr) << "empty table";
    EXPECT_EQ(stages()->LatestStageId(4), 1) << "empty table";

    ApplyDelta(
        Merge("Stages", R"([{"ChapterId":1,"StageId":1,"StageMode":2},{"ChapterId":1,"StageId":2,"StageMode":2}])"));
    EXPECT_EQ(stages()->LatestStage(StageMode::Normal), nullptr) << "only Hard rows";
    EXPECT_EQ(stages()->LatestStageId(1), 2) << "any mode";

    // The refresh drops the two Hard rows. A merge would have kept them beside the new ones, and
    // the mode 2 list checked below would not be empty.
    ApplyDelta(
        Replace("Stages", R"([{"ChapterId":1,"StageId":1,"StageMode":1},{"ChapterId":1,"StageId":2,"StageMode":1}])"));
    ApplyDelta(Merge("Stages", R"([{"ChapterId":2,"StageId":1,"StageMode":1}])"));
    EXPECT_EQ(Text(*stages()->LatestStage(StageMode::Normal)), "2-1-1:0");
    // The list is now 1-1, 1-2, 2-1, 1-3, all in mode 1. The last row is 1-3-1, so the latest
    // stage moves back from chapter 2 to chapter 1.
    ApplyDelta(Merge("Stages", R"([{"ChapterId":1,"StageId":3,"StageMode":1}])"));
    EXPECT_EQ(Text(*stages()->LatestStage(StageMode::Normal)), "1-3-1:0")
        << "the last arrival, though chapter 2 was reached";
    EXPECT_EQ(stages()->LatestStageId(1), 3);
    EXPECT_EQ(stages()->LatestStageId(2), 1);
    EXPECT_EQ(stages()->LatestStageId(9), 1) << "a chapter without rows starts at its first stage";

    EXPECT_EQ(JoinRows(stages()->GetsChapterStageList(1, 1), Text), "1-1-1:0 1-2-1:0 1-3-1:0");
    EXPECT_TRUE(stages()->GetsChapterStageList(1, 2).empty());
    ASSERT_NE(stages()->GetStage(2, 1, StageMode::Normal), nullptr);
    EXPECT_EQ(stages()->GetStage(2, 1, StageMode::Hard), nullptr);
}

// A merge writes into the list object that callers already hold, a refresh puts a new list in its
// place, and a clear replaces the whole table. Whoever keeps a list across deltas sees merges but
// misses what a refresh brings.
TEST_F(StoryTablesTest, ListsHandedOutAreLiveUntilARefreshOrAClear) {
    ApplyDelta(Merge("Stages", kAC));
    const auto cleared = StageList::Instance()->GetAllClearedStages();
    const auto challenges = StageChallengeList::Instance()->GetList();
    ApplyDelta(Merge("Stages", R"([{"ChapterId":3,"StageId":1,"StageMode":1}])"));
    EXPECT_EQ(cleared->size(), 3u) << "a merge changes the list handed out";

    ApplyDelta(Replace("Stages", kAB));
    ApplyDelta(Replace("StageChallenges", R"([{"ChapterId":1,"StageId":1,"StageMode":1}])"));
    EXPECT_EQ(cleared->size(), 3u) << "a refresh installs a new list";
    EXPECT_TRUE(challenges->empty());
    EXPECT_EQ(StageChallengeList::Instance()->GetList()->size(), 1u);

    // Taken before the clear, because afterwards Instance() gives the new table. The 2 rows it
    // keeps are those of kAB from the refresh.
    const auto before = StageList::Instance();
    Quarn::Domain::Usecase::UserUpdateReflection().AllClear();
    EXPECT_NE(StageList::Instance(), before);
    EXPECT_TRUE(StageList::Instance()->GetAllClearedStages()->empty());
    EXPECT_EQ(before->GetAllClearedStages()->size(), 2u) << "the old table keeps its rows";
}

// Update writes into the record that Instance() gives at that moment, whichever object it is
// called on. Each write installs a new position map, so a reader can keep an old map without
// seeing it change.
TEST_F(StoryTablesTest, TheBattleRecordIsWrittenIntoTheCurrentInstanceAndClearedByReplacement) {
    const auto old = StageBattle::Instance();
    // Clear replaces the instance, so from here on this object is no longer the current record.
    // Without this step the Update below would hit the same object and the test could not tell the
    // two apart.
    old->Clear();
    // Written through the old object: the record of Instance() takes it.
    old->Update(std::any(Wire::StageBattle{1, 2, 1, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(old->Slot(), nullptr);
    const auto slot = StageBattle::Instance()->Slot();
    EXPECT_EQ(Slots(slot), "1=11,2=12,3=13,4=14,5=15,6=16");

    StageBattle::Instance()->Refresh(std::any(Wire::StageBattle{1, 3, 1, 21, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slots(slot), "1=11,2=12,3=13,4=14,5=15,6=16") << "a map handed out keeps the old positions";
    EXPECT_EQ(StageBattle::Instance()->Slot1(), 21);

    // A cleared record has no map at all, unlike a written one with six empty positions, so code
    // that walks the map must test it for null first.
    StageBattle::Instance()->Clear();
    EXPECT_EQ(StageBattle::Instance()->Slot(), nullptr);
    EXPECT_EQ(StageBattle::Instance()->StageId(), 0);
}

// ---- special stages ---------------------------------------------------------

std::string SpecialTables() {
    const auto stages = JoinRows(*SpecialStageList::Instance()->GetAllClearedStages(), [](const SpecialStage& row) {
        return std::to_string(row.StageId()) + ":" + std::to_string(row.ClearRank());
    });
    const auto challenges =
        JoinRows(*SpecialStageChallengeList::Instance()->GetList(), [](const SpecialStageChallenge& row) {
            return "r" + std::to_string(row.ResetCount()) + "c" + std::to_string(row.ChallengeCount());
        });
    const auto battle = SpecialStageBattle::Instance();
    return stages + " | " + challenges + " | " + std::to_string(battle->Id()) + "/" +
           std::to_string(battle->StageId()) + "/" + std::to_string(battle->Status()) + " [" + Slots(battle->Slot()) +
           "]";
}

class SpecialTablesDeltas : public ClearedTables, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(SpecialTablesDeltas, LeaveTheTablesAsExpected) {
    ApplyCase(GetParam());
    EXPECT_EQ(SpecialTables(), GetParam().expected);
}

// A complete delta, while kAC and kAB are payloads that still need Merge or Replace around them.
const std::string kCounter03 = Merge("SpecialStageChallenges", R"([{"ResetCount":0,"ChallengeCount":3}])");

// The counter rows have no key to match, so a merge works on the one row the list has and creates
// it when the list is empty. From r0c3, a merge of r1c0 and r2c0 ends as the single row r2c0, the
// last of the payload. A refresh does not fold them and leaves two rows. Stages are matched by id:
// stage 3 is updated in place and stays ahead of stage 1, giving "3:2 1:3".
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialTablesDeltas,
    ::testing::Values(
        DeltaCase{"StagesMergeByStageId",
                  {Merge("SpecialStages", R"([{"StageId":3,"ClearRank":1},{"StageId":1,"ClearRank":3}])"),
                   Merge("SpecialStages", R"([{"StageId":3,"ClearRank":2}])")},
                  "3:2 1:3 |  | 0/0/0 [none]",
                  ""},
        DeltaCase{"AMergeIntoAnEmptyCounterCreatesItsRow", {kCounter03}, " | r0c3 | 0/0/0 [none]", ""},
        DeltaCase{"AMergeOverwritesTheOneCounter",
                  {kCounter03, Merge("SpecialStageChallenges", R"([{"ResetCount":1,"ChallengeCount":0}])")},
                  " | r1c0 | 0/0/0 [none]",
                  ""},
        DeltaCase{"TheLastWireRowOfAMergeWins",
                  {kCounter03, Merge("SpecialStageChallenges",
                                     R"([{"ResetCount":1,"ChallengeCount":0},{"ResetCount":2,"ChallengeCount":0}])")},
                  " | r2c0 | 0/0/0 [none]",
                  ""},
        DeltaCase{"ARefreshKeepsEveryWireRow",
                  {kCounter03, Replace("SpecialStageChallenges", R"([{"ResetCount":1},{"ResetCount":2}])")},
                  " | r1c0 r2c0 | 0/0/0 [none]",
                  ""},
        DeltaCase{"BattleKeepsIdAndStatus",
                  {Merge("SpecialStageBattle", R"({"Id":9,"StageId":4,"Status":2,"Slot2":55})")},
                  " |  | 9/4/2 [1=0,2=55,3=0,4=0,5=0,6=0]",
                  ""},
        DeltaCase{"ACounterThatIsNotAListIsRefused",
                  {kCounter03, Merge("SpecialStageChallenges", R"({"ResetCount":1})")},
                  " | r0c3 | 0/0/0 [none]",
                  "渡されたデータがIEnumerable<SpecialStageChallenge>型ではありません"},
        DeltaCase{"ABattleWithoutPayloadIsRefused",
                  {R"({"RefreshNames":["SpecialStageBattle"],"User":{}})"},
                  " |  | 0/0/0 [none]",
                  "渡されたデータがSpecialStageBattle型ではありません"},
        DeltaCase{"StagesThatAreNotAListAreRefused",
                  {Merge("SpecialStages", "7")},
                  " |  | 0/0/0 [none]",
                  "渡されたデータがIEnumerable<SpecialStage>型ではありません"}),
    CaseName);

TEST_F(StoryTablesTest, SpecialLookups) {
    EXPECT_EQ(SpecialStageList::Instance()->LastestStageId(), 1) << "empty table";
    EXPECT_EQ(SpecialStageChallengeList::Instance()->GetStage(), nullptr);

    ApplyDelta(Merge("SpecialStages", R"([{"StageId":3},{"StageId":1,"ClearRank":3},{"StageId":2}])"));
    // The rows arrived as 3, 1, 2. The answer is 3 and not the 2 that came last, so unlike
    // LatestStage of the story table this lookup does not go by the last arrival.
    EXPECT_EQ(SpecialStageList::Instance()->LastestStageId(), 3);
    ASSERT_NE(SpecialStageList::Instance()->GetStage(1), nullptr);
    EXPECT_EQ(SpecialStageList::Instance()->GetStage(1)->ClearRank(), 3);
    EXPECT_EQ(SpecialStageList::Instance()->GetStage(4), nullptr);

    ApplyDelta(kCounter03);
    // Held across the next merge on purpose: a reader that keeps this pointer sees the new counts
    // without asking again, which works because the merge writes into the existing row object.
    const auto counter = SpecialStageChallengeList::Instance()->GetStage();
    ApplyDelta(Merge("SpecialStageChallenges", R"([{"ResetCount":1,"ChallengeCount":0}])"));
    EXPECT_EQ(SpecialStageChallengeList::Instance()->GetStage(), counter) << "the same row, updated";
    EXPECT_EQ(counter->ResetCount(), 1) << "what the reset client reads right after the reset's delta";
}

// ---- event stages -----------------------------------------------------------

std::string Text(const EventStage& row) {
    return std::to_string(row.EventId()) + "-" + std::to_string(row.StageId()) + "-" + std::to_string(row.StageMode()) +
           ":" + std::to_string(row.ClearRank());
}

std::string EventTables() {
    const auto challenges =
        JoinRows(*EventStageChallengeList::Instance()->GetList(), [](const EventStageChallenge& row) {
            return std::to_string(row.EventId()) + "-" + std::to_string(row.StageId()) + "-" +
                   std::to_string(row.StageMode()) + ":r" + std::to_string(row.ResetCount()) + "c" +
                   std::to_string(row.ChallengeCount());
        });
    const auto battle = EventStageBattle::Instance();
    // Text now has two overloads, for Stage and EventStage, so its bare name could not be deduced
    // as an argument of JoinRows. The lambda fixes the row type, and the call inside it picks the
    // overload.
    return JoinRows(*EventStageList::Instance()->GetList(), [](const EventStage& row) { return Text(row); }) + " | " +
           challenges + " | " + std::to_string(battle->EventId()) + "-" + std::to_string(battle->StageId()) + "-" +
           std::to_string(battle->StageMode()) + " [" + Slots(battle->Slot()) + "]";
}

class EventTablesDeltas : public ClearedTables, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(EventTablesDeltas, LeaveTheTablesAsExpected) {
    ApplyCase(GetParam());
    EXPECT_EQ(EventTables(), GetParam().expected);
}

// Event, stage and mode form the key, so the first case updates 7-1-1, leaves 8-1-1 alone and
// appends 7-1-2. A merged row is taken whole: challenge 7-2-2 had ChallengeCount 1, the second
// delta sends just ResetCount 1, and the row reads r1c0, not r1c1. An empty list is a valid
// payload and empties the table on a refresh, while null or an object in place of a list is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventTablesDeltas,
    ::testing::Values(
        DeltaCase{
            "StagesMergeByEventStageAndMode",
            {Merge(
                 "EventStages",
                 R"([{"EventId":7,"StageId":1,"StageMode":1,"ClearRank":1},{"EventId":8,"StageId":1,"StageMode":1}])"),
             Merge(
                 "EventStages",
                 R"([{"EventId":7,"StageId":1,"StageMode":1,"ClearRank":3},{"EventId":7,"StageId":1,"StageMode":2}])")},
            "7-1-1:3 8-1-1:0 7-1-2:0 |  | 0-0-0 [none]",
            ""},
        DeltaCase{
            "ChallengesMergeByEventStageAndMode",
            {Merge("EventStageChallenges", R"([{"EventId":7,"StageId":2,"StageMode":2,"ChallengeCount":1}])"),
             Merge(
                 "EventStageChallenges",
                 R"([{"EventId":7,"StageId":2,"StageMode":2,"ResetCount":1},{"EventId":7,"StageId":2,"StageMode":3,"ChallengeCount":4}])")},
            " | 7-2-2:r1c0 7-2-3:r0c4 | 0-0-0 [none]",
            ""},
        DeltaCase{"ChallengeRefreshWithNothingEmpties",
                  {Merge("EventStageChallenges", R"([{"EventId":7,"StageId":2,"StageMode":2}])"),
                   Replace("EventStageChallenges", "[]")},
                  " |  | 0-0-0 [none]",
                  ""},
        DeltaCase{
            "BattleBuildsTheSixPositions",
            {Replace(
                "EventStageBattle",
                R"({"EventId":7,"StageId":2,"StageMode":3,"Slot1":1,"Slot2":2,"Slot3":3,"Slot4":4,"Slot5":5,"Slot6":6})")},
            " |  | 7-2-3 [1=1,2=2,3=3,4=4,5=5,6=6]",
            ""},
        DeltaCase{"ABattleThatIsNotARecordIsRefused",
                  {Merge("EventStageBattle", R"("7")")},
                  " |  | 0-0-0 [none]",
                  "渡されたデータがEventStageBattle型ではありません"},
        DeltaCase{"StagesThatAreNotAListAreRefused",
                  {Merge("EventStages", "{}")},
                  " |  | 0-0-0 [none]",
                  "渡されたデータがIEnumerable<EventStage>型ではありません"},
        DeltaCase{"ChallengesThatAreNotAListAreRefused",
                  {Replace("EventStageChallenges", "null")},
                  " |  | 0-0-0 [none]",
                  "渡されたデータがIEnumerable<EventStageChallenge>型ではありません"}),
    CaseName);

// LatestEvent and LatestStage choose by different rules: the first compares stage, then event, and
// the second takes the last matching row in the list. The rows below make the two rules disagree.
TEST_F(StoryTablesTest, EventLookups) {
    const auto stages = [] { return EventStageList::Instance(); };
    {
        // A capture of its own, closed at the end of the block, ties the warning to the call on
        // the empty table.
        TestSupport::LogCapture warnings;
        EXPECT_EQ(stages()->LatestEvent(), nullptr);
        EXPECT_TRUE(warnings.Contains(Engine::LogType::Warning, "イベントのクリア情報がありません"));
    }

    ApplyDelta(Merge(
        "EventStages",
        R"([{"EventId":5,"StageId":2,"StageMode":1},{"EventId":6,"StageId":1,"StageMode":1},{"EventId":4,"StageId":2,"StageMode":2}])"));
    // Event 6 has the highest number but just stage 1. Events 5 and 4 both have stage 2, and 5 is
    // the higher of them, so the row is 5-2-1.
    EXPECT_EQ(Text(*stages()->LatestEvent()), "5-2-1:0") << "highest stage, then highest event";
    // The new row ties with 5-2-1 on stage and event, and the mode does not break the tie, so the
    // row that came first stays the answer.
    ApplyDelta(Merge("EventStages", R"([{"EventId":5,"StageId":2,"StageMode":2}])"));
    EXPECT_EQ(Text(*stages()->LatestEvent()), "5-2-1:0") << "among equal ones the earliest";

    ApplyDelta(Merge(
        "EventStages",
        R"([{"EventId":7,"StageId":1,"StageMode":1},{"EventId":7,"StageId":3,"StageMode":1},{"EventId":7,"StageId":2,"StageMode":1}])"));
    EXPECT_EQ(stages()->LatestStage(7, StageMode::Hard), nullptr) << "event 7 has only Normal rows";
    EXPECT_EQ(Text(*stages()->LatestStage(7, StageMode::Normal)), "7-2-1:0") << "the last in list order";
    EXPECT_EQ(JoinRows(stages()->GetStages(7, StageMode::Normal), [](const EventStage& row) { return Text(row); }),
              "7-1-1:0 7-3-1:0 7-2-1:0");
    EXPECT_NE(stages()->GetStage(5, 2, StageMode::Hard), nullptr);
    // The mode can be given as an enum value or, as here, as a plain number. Event 5 has stage 2
    // in modes 1 and 2, so mode 3 yields null.
    EXPECT_EQ(stages()->GetStage(5, 2, 3), nullptr);

    ApplyDelta(Merge(
        "EventStageChallenges",
        R"([{"EventId":7,"StageId":2,"StageMode":2,"ChallengeCount":1},{"EventId":7,"StageId":2,"StageMode":3,"ChallengeCount":2}])"));
    ASSERT_NE(EventStageChallengeList::Instance()->GetStage(7, 2, 2), nullptr);
    EXPECT_EQ(EventStageChallengeList::Instance()->GetStage(7, 2, 2)->ChallengeCount(), 1);
    EXPECT_EQ(EventStageChallengeList::Instance()->GetStage(7, 2, 1), nullptr);
}

} // namespace
} // namespace UserTablesTests
