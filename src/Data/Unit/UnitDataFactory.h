#pragma once
// The usual ways of building a unit's data.

#include "src/Data/Unit/IUnitData.h"

#include <cstdint>
#include <memory>

namespace Quarn::Domain::MasterModel {
struct UnitsData;
struct UnitEnemiesData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::User {
class Unit;
} // namespace Quarn::Domain::User

namespace Quarn::Domain::Chara {

class UnitDataFactory {
public:
    UnitDataFactory() = delete;

    // An empty unit data.
    static std::shared_ptr<IUnitData> GetDefault();
    // An enemy of that master row at the level (see EnemyData); the battle's
    // enemy loading builds its enemies so. A null row gives an empty object,
    // with an error.
    static std::shared_ptr<IUnitData> GetEnemyUnit(const std::shared_ptr<const MasterModel::UnitEnemiesData>& row,
                                                   std::int32_t level);
    // A friend's unit: GetUnit with the supporter flag set.
    static std::shared_ptr<IUnitData> GetFriend(std::int32_t unitId, std::int32_t level, std::int32_t rarity,
                                                std::int32_t rank);
    // The unit of the master row of that id, capped at the highest unit level,
    // with its own skills and no equipped map. A missing row gives an empty object.
    static std::shared_ptr<IUnitData> GetUnit(std::int32_t unitId, std::int32_t level, std::int32_t rarity,
                                              std::int32_t rank, bool isSupporter);
    // Level 1, rarity the row's InitialRarity, rank 1; an empty object for an id
    // without a Units row.
    static std::shared_ptr<IUnitData> GetUnitMinStatus(std::int32_t unitId);
    // The highest level, the unit's highest rarity and the highest rank of the
    // equipment rank table.
    static std::shared_ptr<IUnitData> GetUnitMaxStatus(std::int32_t unitId);
    // One of the player's units, every number from its row.
    static std::shared_ptr<IUnitData> GetUserUnit(std::shared_ptr<const User::Unit> unit);
    // A master row at the given numbers, with its own skills and no equipped map.
    static std::shared_ptr<IUnitData> GetUnitByMaster(std::shared_ptr<const MasterModel::UnitsData> master,
                                                      std::int32_t level, std::int32_t maxLevel, std::int32_t rarity,
                                                      std::int32_t rank, bool isSupporter);
};

} // namespace Quarn::Domain::Chara
