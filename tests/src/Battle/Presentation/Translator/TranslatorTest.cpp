/*
 * Checks the translators that turn master data rows into battle stages and enemies, and a server
 * answer into a battle result. For stages, one helper fills the fields that every kind of row has,
 * each test block adds the fields of its kind, and another helper compares both groups. Stage and
 * enemy values are checked field by field, while the result must refer to the answer's own lists
 * and keep them alive.
 */
#include "src/Battle/Presentation/Translator/BattleResultTranslator.h"
#include "src/Battle/Presentation/Translator/BattleStageEnemyTranslator.h"
#include "src/Battle/Presentation/Translator/BattleStageTranslator.h"

#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"
#include "tests/support/BattleQuestDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Quarn::Domain::MasterModel;
using Quarn::Domain::Battle::Model::IBattleStage;
using Quarn::Domain::Battle::Translator::BattleResultTranslator;
using Quarn::Domain::Battle::Translator::BattleStageEnemyTranslator;
using Quarn::Domain::Battle::Translator::BattleStageTranslator;

// The fields every kind copies unchanged, with values no kind-specific field has.
template <class Row>
Row Filled(Row row) {
    // Works for any row type that has members of these names. The row is taken by value, so the
    // caller gets a filled copy back.
    row.StageId = 4;
    row.MaxWave = 3;
    row.WaveGroupId = 21;
    row.VictoryCondition = VictoryCondition::OverLine;
    row.OverLineDistance = 600;
    row.LimitTime = 150;
    row.BattleBgName = "bg_forest";
    row.BattleBgmName = "bgm_battle_1";
    row.BossBattleBgmName = "bgm_boss_1";
    row.MainRewardSettingId = 31;
    row.FirstRewardGroupId = 32;
    row.SubRewardSettingId = 33;
    return row;
}

// What differs between the kinds of stage. The id is the chapter id for a story stage, the event
// id for event and event boss stages, and 0 for special and survival stages.
struct Kind {
    int id;
    int stageMode;
    int stageCost;
    std::string stageName;
};

void ExpectStage(const IBattleStage& stage, const Kind& kind, const char* name) {
    // All kinds go through the same checks, so the trace tells which one a failure belongs to.
    SCOPED_TRACE(name);
    EXPECT_EQ(stage.Id(), kind.id);
    EXPECT_EQ(stage.StageMode(), kind.stageMode);
    EXPECT_EQ(stage.StageCost(), kind.stageCost);
    EXPECT_EQ(stage.StageName(), kind.stageName);
    EXPECT_EQ(stage.StageId(), 4);
    EXPECT_EQ(stage.MaxWave(), 3);
    EXPECT_EQ(stage.WaveGroupId(), 21);
    EXPECT_EQ(stage.VictoryCondition(), VictoryCondition::OverLine);
    EXPECT_EQ(stage.OverLineDistance(), 600);
    EXPECT_EQ(stage.LimitTime(), 150);
    EXPECT_EQ(stage.BattleBgName(), "bg_forest");
    EXPECT_EQ(stage.BattleBgmName(), "bgm_battle_1");
    EXPECT_EQ(stage.BossBattleBgmName(), "bgm_boss_1");
    EXPECT_EQ(stage.MainRewardSettingId(), 31);
    EXPECT_EQ(stage.FirstRewardGroupId(), 32);
    EXPECT_EQ(stage.SubRewardSettingId(), 33);
    // Zero for every kind, even for the story stage, whose row sets a reward id of 99 and a
    // challenge limit of 5.
    EXPECT_EQ(stage.StageRewardId(), 0);
    EXPECT_EQ(stage.ChallengeLimit(), 0);
    EXPECT_EQ(stage.ChallengeResetLimit(), 0);
    EXPECT_EQ(stage.ResetCostDiamond(), 0);
}

TEST(BattleStageTranslatorTest, EachKindOfStageTranslatesWithItsGroupModeCostAndName) {
    const BattleStageTranslator translator;

    StagesData story = Filled(StagesData{});
    story.ChapterId = 2;
    story.StageMode = 3;
    story.StageCost = 8;
    story.StageRewardId = 99; // not carried
    story.ChallengeLimit = 5;
    // The name is built from the ids, not read from the row: chapter 2 and stage 4 give both
    // numbers joined by an underscore.
    ExpectStage(*translator.Translate(story), {2, 3, 8, "チャプター2_ステージ4"}, "story");

    EventStagesData event = Filled(EventStagesData{});
    event.EventId = 12;
    event.StageMode = 2;
    event.StageCost = 10;
    ExpectStage(*translator.Translate(event), {12, 2, 10, "イベント12_ステージ4"}, "event");

    // No mode is set on this row, and the stage is expected to report 0.
    EventBossStagesData boss = Filled(EventBossStagesData{});
    boss.EventId = 12;
    boss.StageCost = 1;
    ExpectStage(*translator.Translate(boss), {12, 0, 1, "イベント12_ステージ4"}, "event boss");

    // Without a chapter or event there is no group, so the id is 0 and the name has only its stage
    // part.
    SpecialStagesData special = Filled(SpecialStagesData{});
    special.StageCost = 15;
    ExpectStage(*translator.Translate(special), {0, 0, 15, "ステージ4"}, "special");

    // The reverse of the special stage: the mode is carried and the cost is 0.
    SurvivalStagesData survival = Filled(SurvivalStagesData{});
    survival.StageMode = 2;
    ExpectStage(*translator.Translate(survival), {0, 2, 0, "ステージ4"}, "survival");
}

TEST(BattleStageEnemyTranslatorTest, CopiesEveryEnemyFieldAndKeepsTheRowOrder) {
    const BattleStageEnemyTranslator translator;
    std::vector<StageEnemiesData> rows(2);
    // The rows share their enemy id and differ only in row id and the two flags, so merging or
    // mixing them up by enemy id would show.
    for (int i = 0; i < 2; ++i) {
        StageEnemiesData& row = rows[static_cast<std::size_t>(i)];
        row.Id = 70 + i;
        row.ChapterId = 1;
        row.SpawnWave = 2;
        row.EnemyId = 5001; // the same enemy twice
        row.EnemyLevel = 12;
        row.SkillLevel1 = 1;
        row.SkillLevel2 = 2;
        row.SkillLevel3 = 3;
        // The flags are set on opposite rows, so reading one in place of the other fails on the
        // first enemy.
        row.IsNamed = i == 0;
        row.IsBoss = i == 1;
        row.BossPriority = 4;
        row.DropCost = 30;
        row.SpawnFirstCondition = SpawnConditionType::EnemyDanger;
        row.SpawnFirstConditionValue = 50;
        row.SpawnFirstConditionEnemyId = 5002;
        row.SpawnWaitTime = 6;
        row.SpawnLimit = 1;
    }
    std::vector<std::shared_ptr<Quarn::Domain::Battle::Model::IBattleStageEnemy>> enemies;
    // The translator takes one row at a time, so the order of the result is the order of these
    // calls.
    for (const auto& row : rows) enemies.push_back(translator.Translate(row));

    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->Id(), 70);
    EXPECT_EQ(enemies[1]->Id(), 71);
    for (const auto& enemy : enemies) {
        EXPECT_EQ(enemy->EnemyId(), 5001);
        EXPECT_EQ(enemy->SpawnWave(), 2);
        EXPECT_EQ(enemy->EnemyLevel(), 12);
        EXPECT_EQ(enemy->SkillLevel1(), 1);
        EXPECT_EQ(enemy->SkillLevel2(), 2);
        EXPECT_EQ(enemy->SkillLevel3(), 3);
        EXPECT_EQ(enemy->BossPriority(), 4);
        EXPECT_EQ(enemy->DropCost(), 30);
        EXPECT_EQ(enemy->SpawnFirstCondition(), SpawnConditionType::EnemyDanger);
        EXPECT_EQ(enemy->SpawnFirstConditionValue(), 50);
        EXPECT_EQ(enemy->SpawnFirstConditionEnemyId(), 5002);
        EXPECT_EQ(enemy->SpawnWaitTime(), 6);
        EXPECT_EQ(enemy->SpawnLimit(), 1);
    }
    EXPECT_TRUE(enemies[0]->IsNamed());
    EXPECT_FALSE(enemies[0]->IsBoss());
    EXPECT_TRUE(enemies[1]->IsBoss());

    // Survival enemies have a row type of their own that the same translator accepts. A spawn
    // limit of 0 must arrive as 0 and not be replaced by a default.
    SurvivalStageEnemiesData survival;
    survival.Id = 9;
    survival.MemberId = 3;
    survival.SpawnLimit = 0;
    const auto fromSurvival = translator.Translate(survival);
    EXPECT_EQ(fromSurvival->Id(), 9);
    EXPECT_EQ(fromSurvival->SpawnLimit(), 0);
}

TEST(BattleResultTranslatorTest, SharesTheAnswersListsAndAddsTheModelsThatFought) {
    auto data = std::make_shared<BattleResultTranslator::ResponseData>();
    // Two drops and no first rewards, so both a filled and an empty list are covered. The second
    // drop has item id 20.
    data->DropRewardList = {{1, 10, 2}, {6, 20, 5}};
    data->Coin = 300;
    data->Exp = 45;
    data->IsFirstClear = true;
    const auto quest = std::make_shared<TestSupport::FakeEventStageModel>();
    const auto deck = std::make_shared<TestSupport::FakeTeamDeck>();

    // One fake object is passed both as the quest model and as the event stage model.
    const auto result = BattleResultTranslator().Translate(data, quest, quest, deck);
    // Compares addresses, not contents: a copied list would fail even with equal entries.
    EXPECT_EQ(&result->DropRewardList(), &data->DropRewardList);
    EXPECT_EQ(&result->FirstRewardList(), &data->FirstRewardList);
    EXPECT_TRUE(result->FirstRewardList().empty());
    EXPECT_EQ(result->DropRewardList().at(1).ItemId, 20);
    EXPECT_EQ(result->Coin(), 300);
    EXPECT_EQ(result->Exp(), 45);
    EXPECT_TRUE(result->IsFirstClear());
    // Compared as a pointer to the base class, since converting to a base can shift the address.
    EXPECT_EQ(result->QuestModel().get(), static_cast<Quarn::Domain::QuestSelect::Model::IQuestModel*>(quest.get()));
    EXPECT_EQ(result->EventStageModel(), quest);
    EXPECT_EQ(result->TeamDeckModel(), deck);

    // The model keeps the answer alive.
    const auto* drops = &data->DropRewardList;
    data.reset();
    EXPECT_EQ(&result->DropRewardList(), drops);
    EXPECT_EQ(result->DropRewardList().size(), 2u);
}

} // namespace
