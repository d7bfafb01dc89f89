// Every master table of the client, one line each: Loaded<T>() for the tables the
// master data loader handles (their names are in its load list), NotLoaded<T>()
// for the others. The order here does not matter; the loader's order is the
// load list's.

#include "src/Data/Master/Registry/MasterTableRegistry.h"

#include "src/Data/MasterModel/Battle/BattleBaseTables.h"
#include "src/Data/MasterModel/Item/ItemInformations.h"
#include "src/Data/MasterModel/NgWord/NgWordChanges.h"
#include "src/Data/MasterModel/Player/LimitSettings.h"
#include "src/Data/MasterModel/Player/PlayerLevelSettings.h"
#include "src/Data/MasterModel/Player/PlayerStaminaRecoverySettings.h"
#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"
#include "src/Data/MasterModel/Store/ShopPrizeItemCostSettings.h"
#include "src/Data/MasterModel/Store/StoreItems.h"
#include "src/Data/MasterModel/Unit/AlignmentTables.h"
#include "src/Data/MasterModel/Unit/EquipmentTables.h"
#include "src/Data/MasterModel/Unit/UnitGrowthTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/MasterModel/Unit/VoiceTables.h"
#include "src/Data/MasterModel/Unlock/UnlockSettings.h"

namespace App {

const std::vector<MasterTableRegistry::Entry>& MasterTableRegistry::Entries() {
    using namespace Quarn::Domain::MasterModel;
    static const std::vector<Entry> s_Entries = {
        // Player, limits, words, items, store and unlocks.
        Loaded<LimitSettings>(),
        Loaded<PlayerLevelSettings>(),
        Loaded<PlayerStaminaRecoverySettings>(),
        Loaded<ItemInformations>(),
        Loaded<NgWordChanges>(),
        Loaded<StoreItems>(),
        Loaded<UnlockSettings>(),
        NotLoaded<ShopPrizeItemCostSettings>(),
        // Units, equipment, alignments and voices.
        Loaded<Units>(),
        Loaded<UnitGroups>(),
        Loaded<UnitRarityStatuses>(),
        Loaded<UnitEnemies>(),
        Loaded<UnitLevelExpSettings>(),
        Loaded<UnitRankCostSettings>(),
        Loaded<UnitRarityCostSettings>(),
        Loaded<UnitExchangeSettings>(),
        Loaded<UnitIntroductions>(),
        Loaded<Equipments>(),
        Loaded<EquipmentRanks>(),
        Loaded<Alignments>(),
        Loaded<AlignmentGroups>(),
        Loaded<AlignmentUpStatuses>(),
        Loaded<VoiceActors>(),
        Loaded<VoiceBattleSettings>(),
        Loaded<UnitHomeVoiceSettings>(),
        Loaded<UnitBattleWinAnimations>(),
        Loaded<CutInVoiceGroups>(),
        Loaded<CutInVoices>(),
        // Skills and effects.
        Loaded<Skills>(),
        Loaded<EnemySkills>(),
        Loaded<SkillGroups>(),
        Loaded<EnemySkillGroups>(),
        Loaded<EffectGroups>(),
        Loaded<EnemyEffectGroups>(),
        Loaded<Effects>(),
        Loaded<SkillUnlockRankSettings>(),
        Loaded<SkillLevelCostSettings>(),
        // Stages. The event lineup fills the event tables (the two with master table
        // operations are listed; EventStages and EventBossStages have none).
        Loaded<Chapters>(),
        Loaded<Stages>(),
        Loaded<StageEnemies>(),
        Loaded<StageFirstRewardGroups>(),
        Loaded<StageMainRewardSettings>(),
        Loaded<StageMainRewards>(),
        Loaded<StageSubRewardGroups>(),
        Loaded<StageScenarioSettings>(),
        Loaded<WaveSettings>(),
        Loaded<SpecialStages>(),
        Loaded<SpecialStageEnemies>(),
        Loaded<SpecialStageResetSettings>(),
        Loaded<SurvivalStages>(),
        Loaded<SurvivalStageEnemies>(),
        Loaded<SurvivalLineups>(),
        Loaded<EventStageScenarioSettings>(),
        NotLoaded<EventStageEnemies>(),
        NotLoaded<EventBossStageEnemies>(),
        // The bastion.
        Loaded<BattleBases>(),
        Loaded<BattleBaseChargePointRates>(),
        Loaded<BattleBaseMaxPointRates>(),
        Loaded<BattleStrategyAttack>(),
        Loaded<BattleStrategyCharge>(),
    };
    return s_Entries;
}

} // namespace App
