#pragma once
// The maximum HP and attack of an ally unit, from master data alone: its status
// row at its rarity, its level, its rank and which equipment slots of the current
// rank are filled. Every screen and the battle set-up use these formulas, so they
// all show the same numbers.
//
// Maximum HP = status MaxHp + level part + rank part, in 32-bit integers.
// Attack = (status Attack + level part) + rank part, in single precision, in that
// order. The level part is LevelUp × (level − 1) in 32-bit integers, passed through
// a float and taken down to a whole number. The rank part counts all six items of
// every completed rank (1 .. rank − 1) and, of the current rank, the items of the
// slots the equipped map marks true.
//
// 32-bit integer steps wrap as 32-bit arithmetic does. Main thread only (master
// tables).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Quarn::Domain::MasterModel {
struct UnitsData;
struct UnitRarityStatusesData;
struct EquipmentRanksData;
struct EquipmentsData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Chara {

// Equipment slot 1 .. 6 to whether it is filled.
using EquippedMap = std::map<std::int32_t, bool>;

class UnitStatusCalculator {
public:
    UnitStatusCalculator() = delete;

    static std::int32_t CalculateUnitMaxHp(const MasterModel::UnitsData& master,
                                           const MasterModel::UnitRarityStatusesData& rarityStatus,
                                           const std::optional<EquippedMap>& isEquippedDict, std::int32_t level,
                                           std::int32_t rank);
    static float CalculateUnitAttack(const MasterModel::UnitsData& master,
                                     const MasterModel::UnitRarityStatusesData& rarityStatus,
                                     const std::optional<EquippedMap>& isEquippedDict, std::int32_t level,
                                     std::int32_t rank);

    static std::int32_t GetAdditionalMaxHpByLevel(const MasterModel::UnitRarityStatusesData& master,
                                                  std::int32_t level);
    static std::int32_t GetAdditionalMaxHpByRank(const MasterModel::UnitsData& master,
                                                 const std::optional<EquippedMap>& isEquippedDict, std::int32_t rank);
    static float GetAdditionalAttackByLevel(const MasterModel::UnitRarityStatusesData& master, std::int32_t level);
    static float GetAdditionalAttackByRank(const MasterModel::UnitsData& master,
                                           const std::optional<EquippedMap>& isEquippedDict, std::int32_t rank);

    // Six entries, slots 1 to 6: the Equipments row of the rank row's
    // EquipmentId1 .. EquipmentId6, none where an id has no row. Without a rank
    // row, the rows of equipment id 0 (none in normal data).
    static std::vector<std::shared_ptr<const MasterModel::EquipmentsData>>
    GetEquipmentList(const MasterModel::EquipmentRanksData* row);
};

} // namespace Quarn::Domain::Chara
