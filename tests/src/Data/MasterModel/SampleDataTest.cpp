// The sample data set as a whole: every table reads its file and writes it back
// unchanged, the tables answer to the names the server uses, the ids that cross
// tables agree, and every stage of every kind has the waves it names.

#include "tests/src/Data/MasterModel/SampleTables.h"

#include "src/Data/MasterModel/Battle/BattleBaseTables.h"
#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"
#include "src/Data/MasterModel/Unit/AlignmentTables.h"
#include "src/Data/MasterModel/Unit/EquipmentTables.h"
#include "src/Data/MasterModel/Unit/UnitGrowthTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/MasterModel/Unit/VoiceTables.h"

#include "src/Data/Master/Base/JsonValue.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Quarn::Domain::MasterModel;
using MasterTablesBTests::SampleTablesTest;
using MasterTablesBTests::SampleText;

using SampleData = SampleTablesTest;

// The fixture has already loaded each table from the file it is compared with, so this tests a
// read followed by a write. The texts are compared character by character: a file with another
// member order or other spacing than GetListJson() writes fails, even if it is equal as JSON.
// SampleText() has dropped the final line breaks.
TEST_F(SampleData, EveryTableWritesItsSampleFileBackUnchanged) {
    for (App::IMasterTable* table : MasterTablesBTests::MasterTables()) {
        EXPECT_EQ(table->GetListJson(), SampleText(table->GetTableName())) << table->GetTableName();
    }
}

TEST(MasterTableNames, TablesAnswerToTheServersNamesAndTheLoaderFindsThem) {
    // The three tables whose names differ from their classes.
    EXPECT_EQ(EquipmentRanks::GetInstance().GetTableName(), "UnitEquipmentRanks");
    EXPECT_EQ(BattleStrategyAttack::GetInstance().GetTableName(), "BattleStrategyAttacks");
    EXPECT_EQ(BattleStrategyCharge::GetInstance().GetTableName(), "BattleStrategyAttackCharges");
    EXPECT_EQ(BattleStrategyAttack::FILE_NAME, "BattleStrategyAttacks");

    std::set<std::string> names;
    for (App::IMasterTable* table : MasterTablesBTests::MasterTables()) {
        // insert() reports false in second for a name that is already in the set, so two tables
        // answering to one name fail here.
        EXPECT_TRUE(names.insert(table->GetTableName()).second) << table->GetTableName();
        // Downloaded tables are in the registry under their name; the event lineup
        // tables are not downloaded but listed as well.
        EXPECT_EQ(App::MasterTableRegistry::Find(table->GetTableName()), table) << table->GetTableName();
    }
    const auto missing = App::MasterTableRegistry::MissingLoadListNames();
    for (const std::string& name : names) {
        EXPECT_EQ(std::count(missing.begin(), missing.end(), name), 0) << name;
    }
    const auto loaded = App::MasterTableRegistry::GetMasterTableList();
    // The casts give both list elements one type, without which the braced list cannot be deduced.
    // The comparison is by address: Find() returns these two tables, yet the list of tables to
    // load must not hold them.
    for (App::IMasterTable* lineupTable : {static_cast<App::IMasterTable*>(&EventStageEnemies::GetInstance()),
                                           static_cast<App::IMasterTable*>(&EventBossStageEnemies::GetInstance())}) {
        EXPECT_EQ(std::count(loaded.begin(), loaded.end(), lineupTable), 0) << lineupTable->GetTableName();
    }
}

TEST_F(SampleData, IdsThatCrossTablesAgree) {
    // Units: their character, skills, equipment, alignments and voices.
    for (const auto& unit : Units::GetInstance().GetList()) {
        SCOPED_TRACE(unit.UnitId);
        EXPECT_TRUE(UnitGroups::GetByGroupId(unit.UnitGroupId));
        const auto slots = SkillGroups::GetInstance().Get(unit.SkillGroupId);
        EXPECT_EQ(slots.size(), 3u);
        for (const auto& slot : slots) {
            const auto skill = Skills::GetInstance().Get(slot->SkillId);
            // Has to be fatal because skill is dereferenced next. A fatal failure leaves the whole
            // test, so the units and stages after this one are not looked at.
            ASSERT_TRUE(skill);
            EXPECT_FALSE(EffectGroups::GetInstance().Get(skill->EffectGroupId).empty());
        }
        EXPECT_EQ(EquipmentRanks::GetAllRankData(unit.EquipmentRankId).size(), 4u);
        EXPECT_FALSE(AlignmentGroups::GetByGroupId(unit.AlignmentGroupId).empty());
        EXPECT_TRUE(VoiceActors::GetInstance().GetData(unit.VoiceActorId));
        EXPECT_TRUE(VoiceBattleSettings::GetInstance().GetUnitVoice(unit.UnitId));
        EXPECT_TRUE(CutInVoiceGroups::GetInstance().Get(unit.CutInVoiceGroupId, 1));
        // A unit needs a status row for its initial rarity and the two above it: with
        // InitialRarity 2 the keys are {UnitId, 2}, {UnitId, 3} and {UnitId, 4}.
        for (int rarity = unit.InitialRarity; rarity < unit.InitialRarity + 3; ++rarity) {
            EXPECT_TRUE(UnitRarityStatuses::GetInstance().GetData({unit.UnitId, rarity}));
        }
    }
    // From here the loops walk whole tables instead of starting at a unit, so rows that no unit
    // refers to are checked too.
    for (const auto& rank : EquipmentRanks::GetInstance().GetList()) {
        for (const int item : rank.GetEquipmentIds()) {
            EXPECT_TRUE(Equipments::GetInstance().GetData(item)) << item;
        }
    }
    for (const auto& effect : EffectGroups::GetInstance().GetList()) {
        EXPECT_TRUE(Effects::GetInstance().Get(effect.EffectId)) << effect.EffectId;
    }
    for (const auto& group : CutInVoiceGroups::GetInstance().GetList()) {
        EXPECT_FALSE(CutInVoices::GetInstance().Get(group.CutInVoiceId).empty()) << group.CutInVoiceId;
    }

    // Stages: waves, enemies and rewards; two chapters of three stages in three modes.
    EXPECT_EQ(Stages::GetInstance().GetList().size(), 18u);
    for (const auto& stage : Stages::GetInstance().GetList()) {
        SCOPED_TRACE(stage.Id);
        EXPECT_TRUE(Chapters::GetInstance().GetData(stage.ChapterId));
        // Waves count from 1, and the key is the wave group first, then the wave: a group 10103
        // with MaxWave 3 needs {10103, 1}, {10103, 2} and {10103, 3}.
        for (int wave = 1; wave <= stage.MaxWave; ++wave) {
            EXPECT_TRUE(WaveSettings::GetInstance().GetData({stage.WaveGroupId, wave}));
        }
        const auto enemies = StageEnemies::GetDataList(stage.ChapterId, stage.StageId, stage.StageMode);
        // Guards the back() below, which is undefined on an empty list.
        ASSERT_FALSE(enemies.empty());
        // The last enemy row of a stage has to belong to its final wave. A stage that has rows for
        // each wave but lists the final wave earlier fails here.
        EXPECT_EQ(enemies.back()->SpawnWave, stage.MaxWave);
        EXPECT_FALSE(StageFirstRewardGroups::GetDataList(stage.FirstRewardGroupId).empty());
        EXPECT_FALSE(StageMainRewards::GetDropList(stage.MainRewardSettingId).empty());
    }
    // The enemy rows of the five tables differ in type but share EnemyId, so the ids are pooled
    // and checked by one loop.
    std::vector<int> enemyIds;
    for (const auto& e : StageEnemies::GetInstance().GetList()) enemyIds.push_back(e.EnemyId);
    for (const auto& e : SpecialStageEnemies::GetInstance().GetList()) enemyIds.push_back(e.EnemyId);
    for (const auto& e : SurvivalStageEnemies::GetInstance().GetList()) enemyIds.push_back(e.EnemyId);
    for (const auto& e : EventStageEnemies::GetInstance().GetList()) enemyIds.push_back(e.EnemyId);
    for (const auto& e : EventBossStageEnemies::GetInstance().GetList()) enemyIds.push_back(e.EnemyId);
    for (const int id : enemyIds) {
        EXPECT_GT(id, Units::EnemyThreshold);
        const auto enemy = UnitEnemies::GetInstance().GetData(id);
        ASSERT_TRUE(enemy) << id;
        EXPECT_FALSE(EnemySkillGroups::GetInstance().Get(enemy->SkillGroupId).empty());
    }
    // Item kinds of rewards are members of the item kinds (1 to 13).
    for (const auto& reward : StageMainRewards::GetInstance().GetList()) {
        EXPECT_TRUE(reward.ItemType >= 1 && reward.ItemType <= 13) << reward.RewardId;
    }
    for (const auto& reward : StageFirstRewardGroups::GetInstance().GetList()) {
        EXPECT_TRUE(reward.ItemType >= 1 && reward.ItemType <= 13) << reward.Id;
    }
}

// One stage of any kind as its waves see it: a name for the failure message, its
// wave count and wave group, and the waves its enemies spawn in.
struct StageWaves {
    // Built by the lambdas below, such as "story 1-3 mode 2", because the numbers alone do not
    // tell which table they came from.
    std::string stage;
    int maxWave = 0;
    int waveGroupId = 0;
    // One entry per enemy, repeats kept: three enemies in waves 1, 1 and 2 give {1, 1, 2}.
    std::vector<int> spawnWaves;
};

// A template because the five kinds have different row types. ROW has to offer MaxWave and
// WaveGroupId, and ENEMIES has to be a range of pointers to rows with a SpawnWave. The numbers are
// copied, so the result holds no reference to a table.
template <class ROW, class ENEMIES>
StageWaves WavesOf(std::string stage, const ROW& row, const ENEMIES& enemies) {
    StageWaves waves{std::move(stage), row.MaxWave, row.WaveGroupId, {}};
    for (const auto& enemy : enemies) waves.spawnWaves.push_back(enemy->SpawnWave);
    return waves;
}

// Runs in two passes: the kind() calls turn the rows of five stage tables into StageWaves, then
// one loop checks them alike, whatever table they came from.
TEST_F(SampleData, EveryStageOfEveryKindHasAWaveRowAndEnemiesForEachOfItsWaves) {
    std::vector<StageWaves> stages;
    const auto kind = [&](const std::string& name, const auto& rows, const auto& describe) {
        EXPECT_FALSE(rows.empty()) << name; // else the kind would pass unchecked
        for (const auto& row : rows) stages.push_back(describe(name, row));
    };
    kind("story", Stages::GetInstance().GetList(), [](const std::string& name, const auto& s) {
        return WavesOf(name + " " + std::to_string(s.ChapterId) + "-" + std::to_string(s.StageId) + " mode " +
                           std::to_string(s.StageMode),
                       s, StageEnemies::GetDataList(s.ChapterId, s.StageId, s.StageMode));
    });
    // Special stages are looked up by StageId alone, survival stages by stage and mode, event
    // stages by event, stage and mode, and event boss stages by event and stage. Each describer
    // puts the same ids into the label.
    kind("special", SpecialStages::GetInstance().GetList(), [](const std::string& name, const auto& s) {
        return WavesOf(name + " level " + std::to_string(s.StageId), s, SpecialStageEnemies::GetDataList(s.StageId));
    });
    kind("survival", SurvivalStages::GetInstance().GetList(), [](const std::string& name, const auto& s) {
        return WavesOf(name + " " + std::to_string(s.StageId) + " mode " + std::to_string(s.StageMode), s,
                       SurvivalStageEnemies::GetDataList(s.StageId, s.StageMode));
    });
    kind("event", EventStages::GetInstance().GetList(), [](const std::string& name, const auto& s) {
        return WavesOf(name + " " + std::to_string(s.EventId) + "-" + std::to_string(s.StageId) + " mode " +
                           std::to_string(s.StageMode),
                       s, EventStageEnemies::GetDataList(s.EventId, s.StageId, s.StageMode));
    });
    kind("event boss", EventBossStages::GetInstance().GetList(), [](const std::string& name, const auto& s) {
        return WavesOf(name + " " + std::to_string(s.EventId) + "-" + std::to_string(s.StageId), s,
                       EventBossStageEnemies::GetDataList(s.EventId, s.StageId));
    });

    for (const StageWaves& s : stages) {
        SCOPED_TRACE(s.stage);
        // With a wave count of 0 the next loop would not run at all, and a stage without enemies
        // would pass.
        EXPECT_GE(s.maxWave, 1);
        // The forward check: MaxWave 3 with spawn waves {1, 1, 3} fails at wave 2, whose count is
        // 0.
        for (int wave = 1; wave <= s.maxWave; ++wave) {
            EXPECT_TRUE(WaveSettings::GetInstance().GetData({s.waveGroupId, wave})) << "no wave row for wave " << wave;
            // The battle refuses a stage with a wave that has no enemy.
            EXPECT_NE(std::count(s.spawnWaves.begin(), s.spawnWaves.end(), wave), 0) << "no enemy in wave " << wave;
        }
        // The reverse check: an enemy set to wave 4 of a three-wave stage goes unnoticed above,
        // where just waves 1 to 3 are counted.
        for (const int wave : s.spawnWaves) {
            EXPECT_TRUE(wave >= 1 && wave <= s.maxWave) << "an enemy spawns in wave " << wave;
        }
    }
}

// The base's reading rules, once for this family of tables.
TEST(MasterTableReading, MissingMembersKeepDefaultsUnknownOnesAreIgnoredAndBadTextLeavesTheTableAsItWas) {
    // A table of its own, not the shared instance, so the test neither needs nor changes the
    // sample rows.
    Units units;
    ASSERT_TRUE(units.LoadLocalData(R"([{"UnitId":1001,"Name":"アルト","Nickname":"unknown","ImageName":"1001"}])"));
    const auto unit = units.GetData(1001);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->Name, "アルト");
    EXPECT_EQ(unit->IsShow, 0);
    EXPECT_EQ(unit->ShowDate, "");

    TestSupport::LogCapture log;
    // A text cut off in the middle, an object where the list of rows belongs, and a string where
    // UnitId takes a number.
    for (const char* bad : {R"([{"UnitId":1002,)", R"({"UnitId":1002})", R"([{"UnitId":"1002"}])"}) {
        EXPECT_FALSE(units.LoadLocalData(bad)) << bad;
    }
    // The capture began after the good load, so this is one error per refused text.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
    ASSERT_EQ(units.GetList().size(), 1u);
    EXPECT_TRUE(units.Contains(1001));

    // The loader empties a table before it loads the cached text: a damaged text
    // leaves it empty, and the loader is told so to download it again.
    units.DeleteData();
    EXPECT_FALSE(units.LoadLocalData(R"([{"UnitId":1002,)"));
    EXPECT_TRUE(units.GetList().empty());
}

TEST(MasterTableReading, UnsignedAmountsKeepTheir64BitsAndANegativeOneIsRefused) {
    SkillLevelCostSettings costs;
    ASSERT_TRUE(costs.LoadLocalData(R"([{"Level":2,"CostCoin":18446744073709551615}])"));
    // This is 2 to the power 64 minus 1, the largest value of the type. A reader going through a
    // signed 64-bit integer or a double could not hold it: the nearest double is 2 to the power
    // 64.
    EXPECT_EQ(costs.GetData(2)->CostCoin, 18'446'744'073'709'551'615u);
    EXPECT_EQ(costs.GetListJson(), R"([{"Level":2,"CostCoin":18446744073709551615}])");

    TestSupport::LogCapture log;
    EXPECT_FALSE(costs.LoadLocalData(R"([{"Level":3,"CostCoin":-1}])"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "CostCoin"));
    EXPECT_FALSE(costs.Contains(3));
}

TEST(MasterTableReading, ADownloadReplacesTheRowsWithTheListOfTheTablesName) {
    CutInVoices voices;
    // The answer maps table names to lists. Import() has to pick the list named CutInVoices and
    // leave the Units list beside it alone.
    const auto result = App::JsonValue::Parse(
        R"({"CutInVoices":[{"CutInVoiceId":7,"Text":"a"},{"CutInVoiceId":7,"Text":"b"},{"CutInVoiceId":7,"Text":"c"}],)"
        R"("Units":[{"UnitId":1}]})");
    ASSERT_TRUE(voices.Import(result));
    // The lines share CutInVoiceId 7, so a repeated id must not replace the row before it.
    ASSERT_EQ(voices.Get(7).size(), 3u);

    // A restart loads the cached text the download wrote: the same three lines.
    CutInVoices cached;
    // A second table, so its rows can come only from the written text.
    ASSERT_TRUE(cached.LoadLocalData(voices.GetListJson()));
    const auto lines = cached.Get(7);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->Text, "a");
    EXPECT_EQ(lines[2]->Text, "c");
}

} // namespace
