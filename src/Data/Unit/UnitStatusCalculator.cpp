/*
 * Adds up an ally unit's maximum HP and attack from status, level and rank. HP and attack share
 * the helpers LevelPart and RankPart, and a pointer to member tells RankPart which equipment field
 * to sum. The GetAdditional methods expose the parts separately, and the Calculate methods combine
 * them. Nothing is cached: each call reads the equipment tables again.
 */
#include "src/Data/Unit/UnitStatusCalculator.h"

#include "src/App/Utility/NumericCast.h"
#include "src/Data/MasterModel/Unit/EquipmentTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include <cmath>
#include <set>

namespace Quarn::Domain::Chara {

namespace {

using MasterModel::EquipmentRanks;
using MasterModel::Equipments;
using MasterModel::EquipmentsData;

// The 32-bit result of 32-bit integer arithmetic done in 64 bits.
std::int32_t Wrap32(std::int64_t value) {
    // The unsigned casts keep the low 32 bits, so 2147483648 comes back as −2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// LevelUp × (level − 1) in 32-bit integers, through a float, taken down to a whole
// number. Exact for products within ±2^24.
std::int32_t LevelPart(std::int32_t levelUp, std::int32_t level) {
    // Both factors are widened first, so neither the subtraction nor the product overflows before
    // the wrap. LevelUp 12 at level 50 gives 12 × 49 = 588.
    const std::int32_t product = Wrap32(static_cast<std::int64_t>(levelUp) * (static_cast<std::int64_t>(level) - 1));
    // Larger products are rounded here: 16777217 becomes 16777216. Dropping the float step would
    // change those results.
    const float asFloat = static_cast<float>(product);
    return App::Numeric::TruncateToInt32(std::floor(asFloat));
}

// The rank part of one equipment field (MaxHp or Attack), summed in 32-bit integers.
std::int32_t RankPart(const MasterModel::UnitsData& master, const std::optional<EquippedMap>& isEquippedDict,
                      std::int32_t rank, std::int32_t EquipmentsData::*field) {
    const auto fieldOf = [&](std::int32_t equipmentId) -> std::int64_t {
        // An equipment id without a row counts as 0.
        const auto equipment = Equipments::GetInstance().GetData(equipmentId);
        return equipment ? equipment.get()->*field : 0;
    };

    // Wrapping once at the end gives the same result as wrapping after each addition, because both
    // work modulo 2^32.
    std::int64_t total = 0;
    // Every completed rank r = 1 .. rank − 1 counts its row (the first row of the
    // key (set, r), as a lookup by that key finds) with all six items. Walking the
    // set's rows once gives the same sum as one lookup per rank, without a loop over
    // every rank number.
    std::set<std::int32_t> counted;
    for (const auto& row : EquipmentRanks::GetAllRankData(master.EquipmentRankId)) {
        // insert reports false for a rank already seen, so later rows of the same rank are
        // skipped. At rank 4 the rows of ranks 1, 2 and 3 count, 18 items in all; at rank 1 none
        // do.
        if (row->Rank < 1 || row->Rank >= rank || !counted.insert(row->Rank).second) continue;
        for (const std::int32_t id : row->GetEquipmentIds()) {
            total += fieldOf(id);
        }
    }

    // Without a map the current rank adds nothing, just as if every slot were false; completed
    // ranks count either way.
    if (isEquippedDict) {
        // The current rank may have no row; GetEquipmentList accepts the null and still returns
        // six entries.
        const auto current = EquipmentRanks::GetData(master.EquipmentRankId, rank);
        const auto items = UnitStatusCalculator::GetEquipmentList(current.get());
        for (const auto& [slot, equipped] : *isEquippedDict) {
            // The range check protects the index below: slot 6 reads items[5], and slot 0 or 7
            // would fall outside the list.
            if (!equipped || slot < 1 || slot > 6) continue;
            if (const auto& item = items[static_cast<std::size_t>(slot - 1)]) total += item.get()->*field;
        }
    }
    return Wrap32(total);
}

} // namespace

std::int32_t UnitStatusCalculator::CalculateUnitMaxHp(const MasterModel::UnitsData& master,
                                                      const MasterModel::UnitRarityStatusesData& rarityStatus,
                                                      const std::optional<EquippedMap>& isEquippedDict,
                                                      std::int32_t level, std::int32_t rank) {
    const std::int32_t levelPart = GetAdditionalMaxHpByLevel(rarityStatus, level);
    const std::int32_t rankPart = GetAdditionalMaxHpByRank(master, isEquippedDict, rank);
    // Widening the first operand makes the whole sum 64-bit, so only Wrap32 can wrap it. For
    // example, 1000 + 588 + 240 = 1828.
    return Wrap32(static_cast<std::int64_t>(rarityStatus.MaxHp) + levelPart + rankPart);
}

float UnitStatusCalculator::CalculateUnitAttack(const MasterModel::UnitsData& master,
                                                const MasterModel::UnitRarityStatusesData& rarityStatus,
                                                const std::optional<EquippedMap>& isEquippedDict, std::int32_t level,
                                                std::int32_t rank) {
    const float levelPart = GetAdditionalAttackByLevel(rarityStatus, level);
    const float rankPart = GetAdditionalAttackByRank(master, isEquippedDict, rank);
    // The order of these two additions affects the result, since single precision rounds after
    // each. 16777216 + 1 + 1 stays 16777216 from left to right, while adding 1 + 1 first gives
    // 16777218.
    const float withLevel = rarityStatus.Attack + levelPart;
    return withLevel + rankPart;
}

std::int32_t UnitStatusCalculator::GetAdditionalMaxHpByLevel(const MasterModel::UnitRarityStatusesData& master,
                                                             std::int32_t level) {
    return LevelPart(master.LevelUpMaxHp, level);
}

std::int32_t UnitStatusCalculator::GetAdditionalMaxHpByRank(const MasterModel::UnitsData& master,
                                                            const std::optional<EquippedMap>& isEquippedDict,
                                                            std::int32_t rank) {
    return RankPart(master, isEquippedDict, rank, &EquipmentsData::MaxHp);
}

float UnitStatusCalculator::GetAdditionalAttackByLevel(const MasterModel::UnitRarityStatusesData& master,
                                                       std::int32_t level) {
    return static_cast<float>(LevelPart(master.LevelUpAttack, level));
}

float UnitStatusCalculator::GetAdditionalAttackByRank(const MasterModel::UnitsData& master,
                                                      const std::optional<EquippedMap>& isEquippedDict,
                                                      std::int32_t rank) {
    // The items are summed as integers and converted once, so their order cannot affect the
    // rounding.
    return static_cast<float>(RankPart(master, isEquippedDict, rank, &EquipmentsData::Attack));
}

std::vector<std::shared_ptr<const EquipmentsData>>
UnitStatusCalculator::GetEquipmentList(const MasterModel::EquipmentRanksData* row) {
    std::vector<std::shared_ptr<const EquipmentsData>> items;
    items.reserve(6);
    if (row == nullptr) {
        // Keeps the list at six entries even without a row, so callers can index it by slot − 1.
        for (int slot = 0; slot < 6; ++slot) items.push_back(Equipments::GetInstance().GetData(0));
        return items;
    }
    // An id without a row still takes up its place; skipping it would shift the later items to the
    // wrong slots.
    for (const std::int32_t id : row->GetEquipmentIds()) items.push_back(Equipments::GetInstance().GetData(id));
    return items;
}

} // namespace Quarn::Domain::Chara
