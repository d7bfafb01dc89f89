/*
 * Reads the sample JSON files and fills the shared table instances from them, so that tests work
 * on known rows. MasterTables() is the list that both the loading and the tests walk; a table's
 * own name picks its file, and SampleText() fetches the content. LoadSampleTables() runs over that
 * list first and then fills the two event lineup tables by parsing rows and importing them. The
 * instances outlive a single test, so the loading has to run again before a test that relies on
 * the sample rows.
 */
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

#include "src/Data/Master/Base/RecordJson.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace MasterTablesBTests {

using namespace Quarn::Domain::MasterModel;

std::string SampleText(const std::string& tableName) {
    const std::string path = std::string(QUARN_RESOURCES_DIR) + "/master/" + tableName + ".json";
    // Binary mode keeps the bytes as they are; text mode would change line ends on Windows.
    std::ifstream file(path, std::ios::binary);
    // Throws instead of returning an empty text, so a missing file is reported by its path and not
    // as a parse error.
    if (!file) {
        throw std::runtime_error("no sample file " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    // Removes any run of final line breaks, so a "]" followed by "\r\n" ends in "]" and the text
    // can be compared with GetListJson().
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
        content.pop_back();
    }
    return content;
}

// The pointers go to shared instances and pass no ownership. A table left out of this list is
// neither loaded by the loop in LoadSampleTables() nor compared with its file.
std::vector<App::IMasterTable*> MasterTables() {
    return {
        // Units
        &Units::GetInstance(),
        &UnitGroups::GetInstance(),
        &UnitRarityStatuses::GetInstance(),
        &UnitEnemies::GetInstance(),
        &UnitLevelExpSettings::GetInstance(),
        &UnitRankCostSettings::GetInstance(),
        &UnitRarityCostSettings::GetInstance(),
        &UnitExchangeSettings::GetInstance(),
        &UnitIntroductions::GetInstance(),
        // Equipment, alignments, voices
        &Equipments::GetInstance(),
        &EquipmentRanks::GetInstance(),
        &Alignments::GetInstance(),
        &AlignmentGroups::GetInstance(),
        &AlignmentUpStatuses::GetInstance(),
        &VoiceActors::GetInstance(),
        &VoiceBattleSettings::GetInstance(),
        &UnitHomeVoiceSettings::GetInstance(),
        &UnitBattleWinAnimations::GetInstance(),
        &CutInVoiceGroups::GetInstance(),
        &CutInVoices::GetInstance(),
        // Skills
        &Skills::GetInstance(),
        &EnemySkills::GetInstance(),
        &SkillGroups::GetInstance(),
        &EnemySkillGroups::GetInstance(),
        &EffectGroups::GetInstance(),
        &EnemyEffectGroups::GetInstance(),
        &Effects::GetInstance(),
        &SkillUnlockRankSettings::GetInstance(),
        &SkillLevelCostSettings::GetInstance(),
        // Story stages
        &Chapters::GetInstance(),
        &Stages::GetInstance(),
        &StageEnemies::GetInstance(),
        &StageFirstRewardGroups::GetInstance(),
        &StageMainRewardSettings::GetInstance(),
        &StageMainRewards::GetInstance(),
        &StageSubRewardGroups::GetInstance(),
        &StageScenarioSettings::GetInstance(),
        &WaveSettings::GetInstance(),
        // Special, survival and event stages
        &SpecialStages::GetInstance(),
        &SpecialStageEnemies::GetInstance(),
        &SpecialStageResetSettings::GetInstance(),
        &SurvivalStages::GetInstance(),
        &SurvivalStageEnemies::GetInstance(),
        &SurvivalLineups::GetInstance(),
        &EventStageScenarioSettings::GetInstance(),
        &EventStageEnemies::GetInstance(),
        &EventBossStageEnemies::GetInstance(),
        // Bastion
        &BattleBases::GetInstance(),
        &BattleBaseChargePointRates::GetInstance(),
        &BattleBaseMaxPointRates::GetInstance(),
        &BattleStrategyAttack::GetInstance(),
        &BattleStrategyCharge::GetInstance(),
    };
}

namespace {

// The lineup tables without master table operations take parsed rows, as the
// event quest code hands them the rows of the lineup answer.
template <class TABLE>
void ImportLineupRows(TABLE& table) {
    typename TABLE::Rows rows;
    App::RecordJson::ReadReport report;
    // A failed read leaves just this helper: the import is skipped, and LoadSampleTables() goes on
    // with its next statement.
    ASSERT_TRUE(App::RecordJson::ReadText(SampleText(table.GetTableName()), rows, report)) << report.error;
    table.Import(std::move(rows));
}

} // namespace

void LoadSampleTables() {
    for (App::IMasterTable* table : MasterTables()) {
        // A failure ends the loading at this table. When the call comes from SetUp(), GoogleTest
        // then skips the body of the test.
        ASSERT_TRUE(table->LoadLocalData(SampleText(table->GetTableName()))) << table->GetTableName();
    }
    ImportLineupRows(EventStages::GetInstance());
    ImportLineupRows(EventBossStages::GetInstance());
}

} // namespace MasterTablesBTests
