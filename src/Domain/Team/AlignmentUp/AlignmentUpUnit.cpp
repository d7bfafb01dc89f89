/*
 * Filters an offered bonus by unit id, keeps it, then adds its value to the sum of its kind and
 * rebuilds that kind's rate.
 */
#include "src/Domain/Team/AlignmentUp/AlignmentUpUnit.h"

#include <algorithm>
#include <cstdint>

namespace Quarn::Domain::AlignmentUp {

namespace {

// Sums are 32-bit and wrap as 32-bit integers do.
std::int32_t Wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

} // namespace

void AlignmentUpUnit::AddAlignmentUpStatus(std::shared_ptr<const IAlignmentUpStatus> status) {
    if (!status) return;
    const auto& targets = status->TargetUnits();
    const bool concernsThisUnit = std::any_of(targets.begin(), targets.end(),
                                              [this](const auto& unit) { return unit && unit->UnitId() == m_UnitId; });
    if (!concernsThisUnit) return;
    // Read before the move below, which leaves status null.
    const MasterModel::AlignmentUpStatusType type = status->EffectType();
    const std::int32_t value = status->EffectValue();
    alignmentUpSatausList.push_back(std::move(status));
    const std::size_t index = Index(type);
    // A bonus of another kind stays in the list but changes no rate, so the spare last slot keeps
    // its initial One.
    if (index == kKinds) return;
    // Values of 500 and 300 give a sum of 800 and a rate of 10,800. The 64-bit addition avoids
    // signed overflow before wrapping.
    m_Sums[index] = Wrap32(static_cast<std::int64_t>(m_Sums[index]) + value);
    m_Rates[index] = PartRate(PartRate::Part::TenThousand,
                              static_cast<float>(Wrap32(static_cast<std::int64_t>(m_Sums[index]) + 10000)));
    BonusChanges::Advance();
}

PartRate AlignmentUpUnit::GetTargetEffectRate(MasterModel::AlignmentUpStatusType effectType) const {
    return m_Rates[Index(effectType)];
}

} // namespace Quarn::Domain::AlignmentUp
