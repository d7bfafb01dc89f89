#include "src/Domain/Team/AlignmentUp/AlignmentUpUnit.h"

#include <algorithm>

namespace Quarn::Domain::AlignmentUp {

void AlignmentUpUnit::AddAlignmentUpStatus(std::shared_ptr<const IAlignmentUpStatus> status) {
    if (!status) return;
    const auto& targets = status->TargetUnits();
    const bool concernsThisUnit = std::any_of(targets.begin(), targets.end(),
                                              [this](const auto& unit) { return unit && unit->UnitId() == m_UnitId; });
    if (!concernsThisUnit) return;
    alignmentUpSatausList.push_back(std::move(status));
}

PartRate AlignmentUpUnit::GetTargetEffectRate(MasterModel::AlignmentUpStatusType effectType) const {
    std::int32_t sum = 0;
    for (const auto& status : alignmentUpSatausList) {
        if (status->EffectType() == effectType) sum += status->EffectValue();
    }
    return PartRate(PartRate::Part::TenThousand, static_cast<float>(sum + 10000));
}

} // namespace Quarn::Domain::AlignmentUp
