/*
 * Resolves master tables by name and puts them in the loader's fixed order. The registry entries
 * supply the table instances, while a constant name list alone decides the order, so the order of
 * the entries does not matter to the loader. Both list queries walk the entries, turn each table's
 * own name into a position and then read the positions from front to back.
 */
#include "src/Data/Master/Registry/MasterTableRegistry.h"

#include <algorithm>
#include <string>

namespace App {

namespace {

// A name's position is its slot in the load order. The array size is fixed by LoadListCount: a
// surplus name does not compile, but a dropped one leaves an empty name at the end, so change both
// together.
constexpr std::array<std::string_view, MasterTableRegistry::LoadListCount> kLoadList = {
    "LimitSettings",
    "PlayerLevelSettings",
    "PlayerStaminaRecoverySettings",
    "UnitEquipmentRanks",
    "Equipments",
    "SkillUnlockRankSettings",
    "SkillLevelCostSettings",
    "UnitLevelExpSettings",
    "UnitRankCostSettings",
    "UnitRarityCostSettings",
    "UnitBattleWinAnimations",
    "WaveSettings",
    "Chapters",
    "StageScenarioSettings",
    "EventStageScenarioSettings",
    "BattleStrategyAttacks",
    "BattleStrategyAttackCharges",
    "BattleBases",
    "BattleBaseMaxPointRates",
    "BattleBaseChargePointRates",
    "Stages",
    "StageEnemies",
    "SpecialStages",
    "SpecialStageEnemies",
    "SurvivalStages",
    "SurvivalStageEnemies",
    "SpecialStageResetSettings",
    "Alignments",
    "AlignmentGroups",
    "AlignmentUpStatuses",
    "Units",
    "UnitRarityStatuses",
    "UnitGroups",
    "UnitEnemies",
    "UnitIntroductions",
    "Skills",
    "EnemySkills",
    "EffectGroups",
    "EnemyEffectGroups",
    "Effects",
    "SkillGroups",
    "EnemySkillGroups",
    "VoiceActors",
    "CutInVoices",
    "CutInVoiceGroups",
    "StageFirstRewardGroups",
    "StageMainRewardSettings",
    "StageMainRewards",
    "StageSubRewardGroups",
    "ItemInformations",
    "UnitHomeVoiceSettings",
    "VoiceBattleSettings",
    "NgWordChanges",
    "UnitExchangeSettings",
    "StoreItems",
    "SurvivalLineups",
    "UnlockSettings",
};

// Gives LoadListCount for an unknown name, because find then returns end(); callers must check the
// bound before indexing. "LimitSettings" gives 0, "UnlockSettings" 56.
std::size_t LoadIndex(std::string_view name) {
    return static_cast<std::size_t>(std::find(kLoadList.begin(), kLoadList.end(), name) - kLoadList.begin());
}

} // namespace

const std::array<std::string_view, MasterTableRegistry::LoadListCount>& MasterTableRegistry::LoadListNames() {
    return kLoadList;
}

// Searches linearly and calls Instance() on each entry up to the match, so a lookup can create the
// tables it passes. Entries outside the load list are found too.
IMasterTable* MasterTableRegistry::Find(std::string_view tableName) {
    for (const Entry& entry : Entries()) {
        IMasterTable& table = entry.Instance();
        if (table.GetTableName() == tableName) {
            return &table;
        }
    }
    return nullptr;
}

std::vector<IMasterTable*> MasterTableRegistry::GetMasterTableList() {
    std::vector<IMasterTable*> slots(LoadListCount, nullptr);
    for (const Entry& entry : Entries()) {
        if (!entry.InLoadList) {
            continue;
        }
        IMasterTable& table = entry.Instance();
        const std::size_t index = LoadIndex(table.GetTableName());
        // An unlisted name is skipped, and of two tables with the same name the first entry keeps
        // the slot.
        if (index < LoadListCount && slots[index] == nullptr) {
            slots[index] = &table;
        }
    }
    // Closes the gaps without changing the order, so callers get no null pointers, but an index
    // here may differ from the one in kLoadList.
    std::erase(slots, nullptr);
    return slots;
}

std::vector<std::string_view> MasterTableRegistry::MissingLoadListNames() {
    std::vector<bool> present(LoadListCount, false);
    for (const Entry& entry : Entries()) {
        if (entry.InLoadList) {
            const std::size_t index = LoadIndex(entry.Instance().GetTableName());
            if (index < LoadListCount) {
                // Duplicates merely set the flag again.
                present[index] = true;
            }
        }
    }
    std::vector<std::string_view> missing;
    for (std::size_t i = 0; i < LoadListCount; ++i) {
        if (!present[i]) {
            missing.push_back(kLoadList[i]);
        }
    }
    return missing;
}

} // namespace App
