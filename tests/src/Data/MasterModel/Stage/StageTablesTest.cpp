// Story, special, survival and event stage tables: lookups, the next-stage rules,
// stage names and the stage views.

#include "tests/src/Data/MasterModel/SampleTables.h"

#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"
#include "src/Data/MasterModel/Unlock/UnlockSettings.h"

#include "src/Data/Master/Base/RecordJson.h"

#include "engine/base/Exceptions.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace Quarn::Domain::MasterModel;
using MasterTablesBTests::SampleTablesTest;

using StoryStages = SampleTablesTest;

// Turns a row into a comparable key of chapter, stage and mode, or nullopt for no row, so one
// EXPECT_EQ covers both outcomes. The order differs from Stages::Get(), which takes the stage
// first.
std::optional<std::tuple<int, int, int>> KeyOf(const std::shared_ptr<const StagesData>& row) {
    if (!row) return std::nullopt;
    return std::tuple(row->ChapterId, row->StageId, row->StageMode);
}

TEST_F(StoryStages, GetTakesTheStageBeforeTheChapter) {
    const auto stage = Stages::Get(2, 1, 1);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->ChapterId, 1);
    EXPECT_EQ(stage->StageId, 2);
    EXPECT_EQ(stage->Id, 10102);
    // Stage 1 of chapter 3, which the sample lacks. Read the other way round it would be chapter
    // 1, stage 3, which exists, so swapped arguments would show here.
    EXPECT_FALSE(Stages::Get(1, 3, 1));
    EXPECT_FALSE(Stages::Get(1, 1, 4));
}

TEST_F(StoryStages, NextStage) {
    // The sample story: chapters 1 and 2, stages 1 to 3 each, in three modes.
    struct Case {
        const char* name;
        int chapter, stage, mode;
        std::optional<std::tuple<int, int, int>> next;
        // Whether the end-of-story line is expected in the log. In these cases it comes both when
        // the last stage leads to itself and when there is no row to return.
        bool endOfStory;
    };
    // Stage 3 of chapter 1 has no stage 4 after it, so the result is stage 1 of chapter 2 in the
    // same mode. Stage 3 of chapter 2 has neither a stage 4 nor a chapter 3 to go to and yields
    // itself. Stage 9 does not exist, so there is no row to yield. The largest int has no
    // successor, so adding 1 to it unguarded would be undefined.
    const std::vector<Case> cases = {
        {"within a chapter", 1, 1, 1, std::tuple(1, 2, 1), false},
        {"within a chapter, hard", 2, 2, 2, std::tuple(2, 3, 2), false},
        {"end of a chapter leads to stage 1 of the next", 1, 3, 1, std::tuple(2, 1, 1), false},
        {"end of a chapter keeps the mode", 1, 3, 3, std::tuple(2, 1, 3), false},
        {"end of the story leads to itself", 2, 3, 1, std::tuple(2, 3, 1), true},
        {"end of the story in very hard", 2, 3, 3, std::tuple(2, 3, 3), true},
        {"a stage beyond the story has no next", 2, 9, 1, std::nullopt, true},
        {"a mode without stages has no next", 1, 1, 4, std::nullopt, true},
        {"the last int stage is no overflow", 2, 2147483647, 1, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a line logged by an earlier one cannot satisfy this one.
        TestSupport::LogCapture log;
        EXPECT_EQ(KeyOf(Stages::GetNextStageData(c.chapter, c.stage, c.mode)), c.next) << c.name;
        EXPECT_EQ(log.Contains(Engine::LogType::Log, "これ以上ストーリーは無いよ！"), c.endOfStory) << c.name;
    }
}

TEST_F(StoryStages, NextChapterWithoutStageOneGivesNone) {
    ASSERT_TRUE(Stages::GetInstance().LoadLocalData(
        R"([{"StageId":1,"ChapterId":1,"StageMode":1},{"StageId":2,"ChapterId":1,"StageMode":1},)"
        R"({"StageId":2,"ChapterId":2,"StageMode":1},{"StageId":1,"ChapterId":2,"StageMode":2}])"));
    TestSupport::LogCapture log;
    // Chapter 1 has no stage 3 in mode 1, and chapter 2 has a mode 1 row but no stage 1 in that
    // mode. The result is none, and the empty log tells this apart from the end of the story.
    EXPECT_FALSE(Stages::GetNextStageData(1, 2, 1));
    EXPECT_EQ(log.Entries().size(), 0u);
    // Hard has no chapter 1 but a stage 1 in chapter 2, which follows any stage of
    // chapter 1.
    EXPECT_EQ(KeyOf(Stages::GetNextStageData(1, 1, 2)), std::tuple(2, 1, 2));
}

TEST(StageNames, StoryStageNameNamesChapterStageAndMode) {
    struct Case {
        int mode;
        const char* name;
    };
    // Modes 0 and 4 lie outside the three named modes and leave the parentheses empty instead of
    // failing.
    for (const Case& c : {Case{1, "第2章 その3 (NORMAL)"}, Case{2, "第2章 その3 (HARD)"},
                          Case{3, "第2章 その3 (VERY HARD)"}, Case{0, "第2章 その3 ()"}, Case{4, "第2章 その3 ()"}}) {
        StagesData row;
        row.ChapterId = 2;
        row.StageId = 3;
        row.StageMode = c.mode;
        EXPECT_EQ(static_cast<const IStages&>(row).StageName(), c.name) << c.mode;
    }
}

TEST_F(StoryStages, StoryStageViewAndKeyName) {
    const auto stage = Stages::Get(3, 1, 2);
    ASSERT_TRUE(stage);
    // On the row, ChapterId and StageId are fields; through IStages the same names are methods,
    // hence the separate reference.
    const IStages& view = *stage;
    EXPECT_EQ(view.ChapterId(), 1);
    EXPECT_EQ(view.StageId(), 3);
    EXPECT_EQ(view.MainRewardId(), 20103);
    EXPECT_EQ(view.FirstRewardId(), 20103);
    EXPECT_EQ(view.StageCost(), 12);
    EXPECT_EQ(view.ChallengeLimit(), 3);
    EXPECT_EQ(view.StageBgName(), "bg_0103");
    EXPECT_EQ(stage->GetCost(), 12);
    // Chapter, then stage. The row is of mode 2, yet the name holds no mode.
    EXPECT_EQ(stage->GetUniqueKeyName(), "stage_1_3");
    EXPECT_EQ(stage->VictoryCondition, VictoryCondition::BossAssault);
}

TEST_F(StoryStages, EnemiesScenesAndWavesOfAStage) {
    // Here the order is chapter, stage, mode, unlike Stages::Get().
    const auto enemies = StageEnemies::GetDataList(1, 3, 1);
    ASSERT_EQ(enemies.size(), 7u);
    for (std::size_t i = 1; i < enemies.size(); ++i) {
        EXPECT_LT(enemies[i - 1]->Id, enemies[i]->Id); // download order
    }
    const Quarn::Domain::IEnemyData& boss = *enemies.back();
    EXPECT_TRUE(boss.IsBoss());
    EXPECT_TRUE(boss.IsNamed());
    EXPECT_EQ(boss.EnemyId(), 20001007);
    EXPECT_EQ(boss.EnemyLevel(), 13);
    EXPECT_TRUE(StageEnemies::GetDataList(1, 3, 4).empty());

    const auto scenes = StageScenarioSettings::GetInstance().GetDataList(1, 1, 1);
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0]->ScenarioType, static_cast<int>(eScenarioType::BeforeSummary));
    EXPECT_EQ(scenes[0]->ScenarioKey, "story_01_01_1");
    EXPECT_TRUE(StageScenarioSettings::GetInstance().GetDataList(1, 2, 1).empty());

    EXPECT_EQ(WaveSettings::GetInstance().GetData({10103, 3})->ScreenEffect, 1);
    // The same numbers swapped: the key is wave group, then wave, and the wrong order finds
    // nothing.
    EXPECT_FALSE(WaveSettings::GetInstance().GetData({3, 10103}));
}

TEST_F(StoryStages, DropListShowsEmptySlotsAndLeavesOutUnknownRewards) {
    // Five reward ids give four slots: 1 and 3 become their rows, each 0 becomes a null pointer,
    // and 99, which has no reward row, is left out. An index in the list therefore need not match
    // the number of the member: RewardId4 lands at index 2.
    ASSERT_TRUE(StageMainRewardSettings::GetInstance().LoadLocalData(
        R"([{"MainRewardSettingId":5,"RewardId1":1,"RewardId2":0,"RewardId3":99,"RewardId4":3,"RewardId5":0}])"));
    const auto slots = StageMainRewards::GetDropList(5);
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0]->RewardId, 1);
    // An entry may be null, so callers have to test it before they read it.
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(slots[2]->RewardId, 3);
    EXPECT_EQ(slots[3], nullptr);
    EXPECT_TRUE(StageMainRewards::GetDropList(6).empty());

    const auto firsts = StageFirstRewardGroups::GetDataList(10103);
    ASSERT_EQ(firsts.size(), 3u);
    EXPECT_EQ(firsts[2]->ItemType, 5);
}

using OtherStages = SampleTablesTest;

TEST_F(OtherStages, SpecialStagesLevelsAndNextLevel) {
    struct Case {
        int level;
        std::optional<int> next;
    };
    // Level 5 is the last and leads to itself, while level 6 is past the end and gives none. Level
    // 0 is followed by level 1.
    for (const Case& c : {Case{1, 2}, Case{4, 5}, Case{5, 5}, Case{6, std::nullopt}, Case{0, 1}}) {
        const auto next = SpecialStages::GetNextStageData(c.level);
        EXPECT_EQ(next ? std::optional<int>(next->StageId) : std::nullopt, c.next) << c.level;
    }
    const auto stage = SpecialStages::Get(3);
    ASSERT_TRUE(stage);
    const IStages& view = *stage;
    EXPECT_EQ(view.ChapterId(), 1);
    // The view's name and the row's GetStageName() below are different texts for the same stage.
    EXPECT_EQ(view.StageName(), "貨幣 Lv.3");
    EXPECT_EQ(view.StageCost(), 14);
    EXPECT_EQ(view.ChallengeLimit(), 3);
    EXPECT_EQ(stage->GetStageName(), "ステージ3");
    EXPECT_EQ(stage->GetUniqueKeyName(), "stage_3");
    EXPECT_EQ(SpecialStageEnemies::GetDataList(3).size(), 4u);
}

TEST_F(OtherStages, SpecialResetIsPricedByTheNextStepHeldToOneToForty) {
    // Forty rows in which step n costs 10 × n, so a price tells which step was looked up.
    std::string rows = "[";
    for (int step = 1; step <= 40; ++step) {
        rows += (step > 1 ? "," : "") + std::string(R"({"Step":)") + std::to_string(step) + R"(,"UseCost":)" +
                std::to_string(step * 10) + "}";
    }
    ASSERT_TRUE(SpecialStageResetSettings::GetInstance().LoadLocalData(rows + "]"));
    struct Case {
        int resets;
        int price;
    };
    // The step is the number of resets plus one, held to 1 to 40. 38 resets give step 39 and price
    // 390; 40 resets give 41, held to 40, and price 400; -3 gives -2, held to 1, and price 10.
    // With the largest int, adding one must not overflow.
    for (const Case& c : {Case{0, 10}, Case{1, 20}, Case{38, 390}, Case{39, 400}, Case{40, 400}, Case{500, 400},
                          Case{-3, 10}, Case{2147483647, 400}}) {
        const auto next = SpecialStageResetSettings::GetNextReset(c.resets);
        ASSERT_TRUE(next) << c.resets;
        EXPECT_EQ(next->UseCost, c.price) << c.resets;
    }
    // The sample has five steps: the sixth reset has no price.
    MasterTablesBTests::LoadSampleTables();
    EXPECT_EQ(SpecialStageResetSettings::GetNextReset(4)->UseCost, 300);
    // Step 6 is inside the range of 1 to 40, so it is not held back to 5; with no row for it the
    // lookup gives none.
    EXPECT_FALSE(SpecialStageResetSettings::GetNextReset(5));
}

TEST_F(OtherStages, SurvivalStagesCostNothingAndOfferNoChapterOrName) {
    // Stage 2 in mode 3: the stage comes first.
    const auto stage = SurvivalStages::Get(2, 3);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->Id, 302);
    const IStages& view = *stage;
    EXPECT_EQ(view.StageId(), 2);
    EXPECT_EQ(view.StageCost(), 0);
    EXPECT_EQ(view.ChallengeLimit(), 0);
    EXPECT_EQ(view.StageBgName(), "bg_survival_2");
    // The cast discards the result, since just the throw matters. Code holding an IStages cannot
    // ask a survival stage for its chapter or name.
    EXPECT_THROW(static_cast<void>(view.ChapterId()), Engine::NotImplementedException);
    EXPECT_THROW(static_cast<void>(view.StageName()), Engine::NotImplementedException);
    EXPECT_EQ(stage->GetCost(), 0);
    EXPECT_EQ(stage->GetStageName(), "ステージ2");
    EXPECT_EQ(stage->GetUniqueKeyName(), "stage_2");
    EXPECT_FALSE(SurvivalStages::Get(4, 1));

    EXPECT_EQ(SurvivalStageEnemies::GetDataList(3, 1).size(), 3u); // the boss's escort among them
    EXPECT_EQ(SurvivalLineups::Get(3)->Name, "ベリーハード");
    EXPECT_FALSE(SurvivalLineups::Get(4));
}

TEST_F(OtherStages, SurvivalLineupsNameTheStoryStageThatUnlocksThem) {
    ASSERT_TRUE(UnlockSettings::GetInstance().LoadLocalData(
        R"([{"UnlockSettingId":1,"ChapterId":1,"StageId":3},{"UnlockSettingId":2,"ChapterId":2,"StageId":3}])"));
    ASSERT_TRUE(SurvivalLineups::GetInstance().LoadLocalData(
        R"([{"StageMode":1,"UnlockSettingId":1},{"StageMode":3,"UnlockSettingId":2},)"
        R"({"StageMode":2,"UnlockSettingId":9}])"));
    struct Case {
        int mode;
        const char* text;
    };
    // Mode 2 points to unlock setting 9, which has no row; the text is then built with zeros
    // instead of failing.
    for (const Case& c :
         {Case{1, "第1章 その3クリアで解放"}, Case{3, "第2章 その3クリアで解放"}, Case{2, "第0章 その0クリアで解放"}}) {
        EXPECT_EQ(SurvivalLineups::Get(c.mode)->GetUnlockText(), c.text) << c.mode;
    }
}

TEST_F(OtherStages, EventStagesNextStageStaysInTheEventAndMode) {
    struct Case {
        int stage, mode;
        std::optional<int> next;
    };
    // Stage 3 is the last in modes 1 and 2 and leads to itself. Stage 4 and mode 3 do not exist in
    // event 1 and give none.
    for (const Case& c : {Case{1, 1, 2}, Case{2, 2, 3}, Case{3, 1, 3}, Case{3, 2, 3}, Case{4, 1, std::nullopt},
                          Case{1, 3, std::nullopt}}) {
        const auto next = EventStages::GetNextStageData(1, c.stage, c.mode);
        EXPECT_EQ(next ? std::optional<int>(next->StageId) : std::nullopt, c.next) << c.stage << "/" << c.mode;
        if (next) {
            EXPECT_EQ(next->StageMode, c.mode);
        }
    }
    EXPECT_FALSE(EventStages::GetNextStageData(2, 1, 1));
    const auto hard = EventStages::GetStages(1, 2);
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_EQ(hard[0]->StageId, 1);

    const auto stage = EventStages::Get(1, 2, 2);
    ASSERT_TRUE(stage);
    const IStages& view = *stage;
    EXPECT_EQ(view.ChapterId(), 1);
    EXPECT_EQ(view.StageName(), "イベント1_ステージ2");
    EXPECT_EQ(view.ChallengeLimit(), 5);
    EXPECT_EQ(stage->GetUniqueKeyName(), "stage_1_2");
    EXPECT_EQ(EventStageScenarioSettings::GetInstance().GetDataList(1, 1, 1).size(), 2u);
}

TEST_F(OtherStages, EventBossStageViewHasNoChallengeLimitAndNoStageName) {
    const auto boss = EventBossStages::Get(1, 2);
    ASSERT_TRUE(boss);
    // The row's limit of 5 does not reach the view, which answers 0, so code that needs the 5 has
    // to read this field.
    EXPECT_EQ(boss->ChallengeLimit, 5);
    const IStages& view = *boss;
    EXPECT_EQ(view.ChallengeLimit(), 0);
    EXPECT_EQ(view.ChapterId(), 1);
    EXPECT_EQ(view.StageCost(), 0);
    EXPECT_THROW(static_cast<void>(view.StageName()), Engine::NotImplementedException);
    EXPECT_EQ(boss->GetStageName(), "イベント1_ステージ2");
    EXPECT_EQ(boss->GetUniqueKeyName(), "stage_1_2");
    EXPECT_EQ(EventBossStageEnemies::GetDataList(1, 2).size(), 1u);
}

template <class TABLE>
typename TABLE::Rows Rows(const std::string& json) {
    typename TABLE::Rows rows;
    App::RecordJson::ReadReport report;
    // Not fatal, because ASSERT_TRUE needs a function that returns void; after a failed read the
    // test goes on with whatever rows holds.
    EXPECT_TRUE(App::RecordJson::ReadText(json, rows, report)) << report.error;
    return rows;
}

TEST_F(OtherStages, ALineupReplacesTheEventTablesAndKeepsRepeatedKeys) {
    // The three rows share event, stage and mode, and the first and third name the same enemy too.
    // The lookup below still has to return three rows in their order.
    EventStageEnemies::GetInstance().Import(
        Rows<EventStageEnemies>(R"([{"Id":1,"EventId":2,"StageId":1,"StageMode":1,"EnemyId":20001001},)"
                                R"({"Id":2,"EventId":2,"StageId":1,"StageMode":1,"EnemyId":20001002},)"
                                R"({"Id":3,"EventId":2,"StageId":1,"StageMode":1,"EnemyId":20001001}])"));
    EventStages::GetInstance().Import(Rows<EventStages>(R"([{"EventId":2,"StageId":1,"StageMode":1}])"));

    const auto enemies = EventStageEnemies::GetDataList(2, 1, 1);
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(enemies[2]->Id, 3);
    // The sample rows of event 1 are gone: Import() replaces the table's rows and does not add to
    // them.
    EXPECT_TRUE(EventStageEnemies::GetDataList(1, 1, 1).empty());
    EXPECT_FALSE(EventStages::Get(1, 1, 1));
    EXPECT_TRUE(EventStages::Get(2, 1, 1));
    // Event 2 has one stage: it leads to itself.
    EXPECT_EQ(EventStages::GetNextStageData(2, 1, 1)->StageId, 1);
}

} // namespace
