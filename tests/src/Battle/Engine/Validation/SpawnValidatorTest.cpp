/*
 * Checks which faults the validator finds in a stage's enemy rows, and in what order and wording
 * it reports them. Each case builds a stage and its rows, runs the validator and flattens the
 * reasons into pairs of code and text, which are compared as a whole list. A missing, extra or
 * reordered reason therefore fails the case. The last test covers how one reason is turned into
 * text.
 */
#include "src/Battle/Engine/Validation/SpawnValidator.h"

#include "tests/support/BattleStageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using AppBattle::Validation::SpawnValidator;
using Code = SpawnValidator::ReasonCode;
using Quarn::Domain::MasterModel::VictoryCondition;
using TestSupport::EnemyRow;

// Copies each reason into a plain pair, which gives the comparison an equality and a failure
// message a readable form. The order the validator reports in is kept.
std::vector<std::pair<Code, std::string>> Reasons(int maxWave, VictoryCondition condition,
                                                  const std::vector<EnemyRow>& rows, int stageId = 1) {
    std::vector<std::pair<Code, std::string>> out;
    const auto stage = TestSupport::MakeStage(maxWave, condition, stageId);
    for (const auto& reason : SpawnValidator(stage, TestSupport::MakeEnemies(rows)).Validate()) {
        out.emplace_back(reason.Code, reason.Message);
    }
    return out;
}

TEST(SpawnValidatorTest, ReportsEveryBrokenRuleWithItsCodeAndText) {
    struct Case {
        const char* name;
        int maxWave;
        VictoryCondition condition;
        // A row gives its wave, its spawn limit, whether it is a boss and whether it is named,
        // with the flags left out when false. A limit of 0 means endless: {2, 0} spawns without
        // end in wave 2, and {6, 2, false, true} is a named enemy of wave 6 with limit 2.
        std::vector<EnemyRow> rows;
        std::vector<std::pair<Code, std::string>> expected;
    };
    // Some cases expect nothing and mark the edge of a rule. An endless row in the last wave
    // breaks an assault stage but passes for time-over and over-line, and an over-line stage
    // passes with two waves but not with one.
    const Case cases[] = {
        {"endless row in the last wave of an assault stage",
         2,
         VictoryCondition::Assault,
         {{1, 1}, {2, 0}},
         {{Code::UnlimitWithAssaultVictoryCondition, "Wave2 : 無限沸きの敵がいるので「敵の全滅」を達成できません。"}}},
        {"boss one wave early in a boss-assault stage",
         3,
         VictoryCondition::BossAssault,
         {{1, 1}, {2, 1, true}, {3, 1}},
         {{Code::BossOtherThanFinalWave, "Wave2 : 最終Wave以外にBossが設定されています。"},
          {Code::BossEmpty, "Wave3 : 最終WaveにBossが設定されていないので「Bossの全滅」を達成できません。"}}},
        {"boss in the last wave of a time-over stage",
         1,
         VictoryCondition::TimeOver,
         {{1, 1, true}},
         {{Code::NotMatchBossAssault, "StageId7 : ボスが出現しますが、勝利条件がボス全滅以外になっています。"}}},
        {"six waves: the sixth wave's rules, then the wave count",
         6,
         VictoryCondition::Assault,
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2, false, true}},
         {{Code::NamedSortieTooMuch, "Wave6 : NamedのSpawnLimitに 1 以外が設定されています。"},
          {Code::OverSettableMaxWave, "設定可能なWave数 5 : 設定可能なWave数を超過しています。"}}},
        {"over-line stage of one wave",
         1,
         VictoryCondition::OverLine,
         {{1, 1}},
         {{Code::OneWaveWithOverLineVictoryCondition, "「ライン到達」でWaveが１つしか設定されていません。"}}},
        {"over-line stage of two waves", 2, VictoryCondition::OverLine, {{1, 1}, {2, 1}}, {}},
        {"endless row in the last wave of a time-over stage", 2, VictoryCondition::TimeOver, {{1, 1}, {2, 0}}, {}},
        {"endless row in the last wave of an over-line stage", 2, VictoryCondition::OverLine, {{1, 1}, {2, 0}}, {}},
        {"an empty wave, a row past the last wave and a row of wave 0",
         2,
         VictoryCondition::Assault,
         {{3, 1}, {0, 1}, {2, 1}},
         {{Code::Empty, "Wave1 : 敵が登録されていません。"},
          {Code::OverWave, "MaxWave2 : MaxWaveを超えて敵が登録されています。"},
          {Code::ZeroWave, "SpawnWaveが0になっています。"}}},
        {"a boss spawning twice and an endless row before the last wave",
         2,
         VictoryCondition::BossAssault,
         {{1, 0}, {2, 2, true}},
         {{Code::UnlimitOtherThanFinalWave, "Wave1 : 最終Wave以外に無限沸きが設定されています。"},
          {Code::BossSortieTooMuch, "Wave2 : BossのSpawnLimitに 1 以外が設定されています。"}}},
    };
    for (const Case& c : cases) {
        // The stage id 7 is passed to every case and shows in the text of the one reason that
        // names the stage.
        EXPECT_EQ(Reasons(c.maxWave, c.condition, c.rows, 7), c.expected) << c.name;
    }
}

TEST(SpawnValidatorTest, AReasonReadsAsItsCodeNameAndMessage) {
    const SpawnValidator::InvalidReason reason{Code::Empty, "Wave1 : 敵が登録されていません。"};
    EXPECT_EQ(reason.ToString(), "Empty : Wave1 : 敵が登録されていません。");
    EXPECT_EQ(SpawnValidator::NameOf(Code::NonNamedHaveSkill), "NonNamedHaveSkill");
    // A value outside the enumeration gives an empty name instead of failing, so a reason can
    // still be printed.
    EXPECT_EQ(SpawnValidator::NameOf(static_cast<Code>(42)), "");
}

} // namespace
