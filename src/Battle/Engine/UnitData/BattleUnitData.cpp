/*
 * Derives an ally's costs once at construction and keeps them beside the rarity row, which may be
 * null and is read through Row. After that only the reinforce level changes. TryReinforce raises
 * it, and SortieCost picks its price by it at each call, so no stored price has to be updated.
 */
#include "src/Battle/Engine/UnitData/BattleUnitData.h"

#include "src/App/Utility/MathUtil.h"
#include "src/Domain/Team/AlignmentUp/AlignmentUpUnit.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace AppBattle {

namespace MM = Quarn::Domain::MasterModel;

BattleUnitData::BattleUnitData(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData)
    : UnitDataSheet(std::move(unitData)) {
    m_UnitRarityData = MM::UnitRarityStatuses::GetInstance().GetData(
        MM::UnitRarityStatuses::Key(UnitData->UnitId(), UnitData->RareId()));
    if (!m_UnitRarityData) {
        Engine::Log::Error(Engine::Format("戦闘ユニットのレアリティデータがありません UnitId:{0}, Rarity:{1}",
                                          UnitData->UnitId(), UnitData->RareId()));
    }
    const auto unitRow = MM::Units::GetInstance().GetData(UnitData->UnitId());
    // A missing unit row falls back to the infantry sound without a log entry.
    m_MoveSeType = unitRow ? static_cast<MoveSe>(unitRow->MoveSe) : MoveSe::Infantry;
    m_AlignmentUpRate = std::make_shared<Quarn::Domain::AlignmentUp::AlignmentUpUnit>(UnitData->UnitId());
    // A unit cost of 100 gives steps of 100, 150, 300 and 600.
    for (std::size_t i = 0; i < costRates.size(); ++i) costs[i] = MathUtil::Multiply(UnitData->Cost(), costRates[i]);
    m_HealCost = MathUtil::Multiply(UnitData->Cost(), healCostRate);
    // Four step costs make five levels, so the top level is one more than the number of costs.
    m_ReinforceLevel = Quarn::Domain::Battle::ReinforceLevel(1, static_cast<std::int32_t>(costRates.size()) + 1,
                                                             std::vector<std::int32_t>(costs.begin(), costs.end()));
    SetData();
}

const MM::UnitRarityStatusesData& BattleUnitData::Row() const {
    static const MM::UnitRarityStatusesData kNone{};
    return m_UnitRarityData ? *m_UnitRarityData : kNone;
}

std::int32_t BattleUnitData::SortieCost() const {
    const std::int32_t level = m_ReinforceLevel.Level;
    if (level < 2 || level > m_ReinforceLevel.MaxLevel) return UnitData->Cost();
    // Index 0 holds the step from 1 to 2, hence level - 2. At level 3 a step cost of 150 gives 150
    // * 12 / 10 = 180; multiplying first matters, as 12 / 10 alone is 1 in integers.
    return costs[static_cast<std::size_t>(level - 2)] * 12 / 10;
}

bool BattleUnitData::TryReinforce() {
    const auto result = m_ReinforceLevel.TryReinforce();
    if (!result.Succeed) return false;
    // Sent after the level has changed, so a subscriber that reads SortieCost gets the new price;
    // a refused step sends nothing.
    reinforcedSubject.OnNext(result);
    return true;
}

// Changes no value of the sheet and checks no cost.
bool BattleUnitData::TryHeal() {
    healedSubject.OnNext();
    return true;
}

} // namespace AppBattle
