/*
 * Scales the bastion's sortie-point numbers by training rates and supplies the keys and
 * instantiations of the five battle base tables. The rate tables are looked up by training level
 * and BattleBases supplies the unscaled values, which all pass through ApplyRate, so the full
 * level list and the two level-1 values round alike. Nothing is cached here: each call reads the
 * shared table instances again.
 */
#include "src/Data/MasterModel/Battle/BattleBaseTables.h"
#include "src/Data/MasterModel/Battle/BastionPoints.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

#include "src/App/Utility/MathUtil.h"

#include <algorithm>

namespace Quarn::Domain::MasterModel {

// The key is fixed at the first call, so Level must be filled in before then; a later change to
// Level would not reach the key.
int BattleStrategyAttackData::GetPrimaryKey() const {
    if (!_uniqueKey) {
        _uniqueKey = Level;
    }
    return *_uniqueKey;
}

int BattleStrategyChargeData::GetPrimaryKey() const {
    if (!_uniqueKey) {
        _uniqueKey = Level;
    }
    return *_uniqueKey;
}

int BastionPoints::ApplyRate(int value, int partsPerTenThousand) {
    // The rate's normalised factor, step by step in single precision.
    const float percent = static_cast<float>(partsPerTenThousand) / 100.0f;
    // Two divisions, not one by 10,000: a rate such as 10,510 is already rounded at 105.1, so a
    // single division could give a slightly different factor and tip a half the other way.
    const float factor = percent / 100.0f;
    return MathUtil::Multiply(value, factor);
}

std::optional<std::vector<BastionPoints::PoolLevel>> BastionPoints::GetLevels(int chargePointRateLevel,
                                                                              int maxPointRateLevel) {
    const auto chargeRate = BattleBaseChargePointRates::GetInstance().GetData(chargePointRateLevel);
    const auto maxRate = BattleBaseMaxPointRates::GetInstance().GetData(maxPointRateLevel);
    // A missing rate row gives none, while an empty BattleBases with both rates present gives an
    // empty list.
    if (!chargeRate || !maxRate) {
        return std::nullopt;
    }
    // Pointers are sorted instead of rows, which leaves the shared table in its own order.
    std::vector<const BattleBasesData*> rows;
    for (const BattleBasesData& row : BattleBases::GetInstance().GetList()) {
        rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const BattleBasesData* a, const BattleBasesData* b) { return a->Level < b->Level; });
    std::vector<PoolLevel> levels;
    levels.reserve(rows.size());
    for (const BattleBasesData* row : rows) {
        levels.push_back(PoolLevel{row->Level, ApplyRate(row->ChargePoint, chargeRate->ChargePointRate),
                                   ApplyRate(row->MaxPoint, maxRate->MaxPointRate), row->CostPoint});
    }
    return levels;
}

std::optional<int> BastionPoints::GetBaseChargePoint(int chargePointRateLevel) {
    const auto rate = BattleBaseChargePointRates::GetInstance().GetData(chargePointRateLevel);
    const auto base = BattleBases::GetInstance().GetData(1);
    if (!rate || !base) {
        return std::nullopt;
    }
    return ApplyRate(base->ChargePoint, rate->ChargePointRate);
}

std::optional<int> BastionPoints::GetBaseMaxPoint(int maxPointRateLevel) {
    const auto rate = BattleBaseMaxPointRates::GetInstance().GetData(maxPointRateLevel);
    const auto base = BattleBases::GetInstance().GetData(1);
    if (!rate || !base) {
        return std::nullopt;
    }
    return ApplyRate(base->MaxPoint, rate->MaxPointRate);
}

} // namespace Quarn::Domain::MasterModel

namespace MM = Quarn::Domain::MasterModel;
// Each table that the header names with QUARN_EXTERN_MASTER_TABLE has its matching line here.
QUARN_INSTANTIATE_MASTER_TABLE(MM::BattleBases);
QUARN_INSTANTIATE_MASTER_TABLE(MM::BattleBaseChargePointRates);
QUARN_INSTANTIATE_MASTER_TABLE(MM::BattleBaseMaxPointRates);
QUARN_INSTANTIATE_MASTER_TABLE(MM::BattleStrategyAttack);
QUARN_INSTANTIATE_MASTER_TABLE(MM::BattleStrategyCharge);
