/*
 * Holds the values it is built with and has no setters, so one bonus can be shared by several unit
 * records without any of them changing it.
 */
#pragma once
// An active alignment bonus, read-only once built.

#include "src/Domain/Team/AlignmentUp/IAlignmentUpStatus.h"

namespace Quarn::Domain::AlignmentUp {

class AlignmentUpStatus final : public IAlignmentUpStatus {
public:
    // Name and targets come by value and are moved in, so a caller can hand over its list without
    // copying it.
    AlignmentUpStatus(std::string alignmentName, MasterModel::AlignmentUpStatusType effectType,
                      std::int32_t effectValue, UnitDataList targetUnits)
        : m_AlignmentName(std::move(alignmentName)), m_EffectType(effectType), m_EffectValue(effectValue),
          m_TargetUnits(std::move(targetUnits)) {}

    const std::string& AlignmentName() const override { return m_AlignmentName; }
    MasterModel::AlignmentUpStatusType EffectType() const override { return m_EffectType; }
    std::int32_t EffectValue() const override { return m_EffectValue; }
    const UnitDataList& TargetUnits() const override { return m_TargetUnits; }

private:
    std::string m_AlignmentName;
    MasterModel::AlignmentUpStatusType m_EffectType;
    std::int32_t m_EffectValue;
    // Shared ownership keeps the units alive as long as the bonus.
    UnitDataList m_TargetUnits;
};

} // namespace Quarn::Domain::AlignmentUp
