/*
 * Builds shared unit data objects from an id, a master row or a player's row. Enemies become
 * EnemyData and everything else becomes UnitData. The id-based methods look up the Units row first
 * and hand on what they find, null included. No state is kept, so each call makes a new object.
 */
#include "src/Data/Unit/UnitDataFactory.h"

#include "src/Data/MasterModel/Unit/EquipmentTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Supporter/EnemyData.h"
#include "src/Data/Unit/UnitData.h"
#include "src/Data/Unit/UnitDefine.h"

#include <algorithm>
#include <utility>

namespace Quarn::Domain::Chara {

using MasterModel::Units;

std::shared_ptr<IUnitData> UnitDataFactory::GetDefault() { return std::make_shared<UnitData>(); }

std::shared_ptr<IUnitData> UnitDataFactory::GetEnemyUnit(const std::shared_ptr<const MasterModel::UnitEnemiesData>& row,
                                                         std::int32_t level) {
    return std::make_shared<EnemyData>(row, level);
}

std::shared_ptr<IUnitData> UnitDataFactory::GetFriend(std::int32_t unitId, std::int32_t level, std::int32_t rarity,
                                                      std::int32_t rank) {
    return GetUnit(unitId, level, rarity, rank, true);
}

std::shared_ptr<IUnitData> UnitDataFactory::GetUnit(std::int32_t unitId, std::int32_t level, std::int32_t rarity,
                                                    std::int32_t rank, bool isSupporter) {
    return std::make_shared<UnitData>(Units::Get(unitId), level, UnitDefine::MAX_LEVEL, rarity, rank, isSupporter);
}

std::shared_ptr<IUnitData> UnitDataFactory::GetUnitMinStatus(std::int32_t unitId) {
    auto master = Units::Get(unitId);
    // Must run before the next line, which moves master away; a null row falls back to rarity 0
    // instead of being dereferenced.
    const std::int32_t rarity = master ? master->InitialRarity : 0;
    // By the formulas of UnitStatusCalculator, level 1 and rank 1 add nothing to the base status:
    // level − 1 is 0 and no rank is completed.
    return std::make_shared<UnitData>(std::move(master), 1, UnitDefine::MAX_LEVEL, rarity, 1, false);
}

std::shared_ptr<IUnitData> UnitDataFactory::GetUnitMaxStatus(std::int32_t unitId) {
    std::int32_t rarity = 0;
    bool anyRarity = false;
    // The table holds rows of many units, so the whole list is scanned. Rows with rarities 3, 5
    // and 4 give 5; a unit without rows keeps 0.
    for (const auto& row : MasterModel::UnitRarityStatuses::GetInstance().GetList()) {
        if (row.UnitId != unitId) continue;
        rarity = anyRarity ? std::max(rarity, row.Rarity) : row.Rarity;
        anyRarity = true;
    }
    std::int32_t rank = 0;
    bool anyRank = false;
    // The maximum runs over every equipment set, not just the one of this unit.
    for (const auto& row : MasterModel::EquipmentRanks::GetInstance().GetList()) {
        rank = anyRank ? std::max(rank, row.Rank) : row.Rank;
        anyRank = true;
    }
    return std::make_shared<UnitData>(Units::Get(unitId), UnitDefine::MAX_LEVEL, UnitDefine::MAX_LEVEL, rarity, rank,
                                      false);
}

std::shared_ptr<IUnitData> UnitDataFactory::GetUserUnit(std::shared_ptr<const User::Unit> unit) {
    return std::make_shared<UnitData>(std::move(unit), 0, 0, 0, 0);
}

// Unlike GetUnit, this looks nothing up and takes the level cap from the caller.
std::shared_ptr<IUnitData> UnitDataFactory::GetUnitByMaster(std::shared_ptr<const MasterModel::UnitsData> master,
                                                            std::int32_t level, std::int32_t maxLevel,
                                                            std::int32_t rarity, std::int32_t rank, bool isSupporter) {
    return std::make_shared<UnitData>(std::move(master), level, maxLevel, rarity, rank, isSupporter);
}

} // namespace Quarn::Domain::Chara
