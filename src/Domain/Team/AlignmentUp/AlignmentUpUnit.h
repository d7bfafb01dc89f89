#pragma once
// The bonuses one unit takes part in; each rate is 10,000 plus the values of the
// held bonuses of its kind, worked out on every read.

#include "src/Domain/Team/AlignmentUp/IAlignmentUpStatus.h"
#include "src/Domain/Team/AlignmentUp/IAlignmentUpUnit.h"

#include <vector>

namespace Quarn::Domain::AlignmentUp {

class AlignmentUpUnit final : public IAlignmentUpUnit {
public:
    explicit AlignmentUpUnit(std::int32_t unitId) : m_UnitId(unitId) {}

    std::int32_t UnitId() const override { return m_UnitId; }
    PartRate HpUpRate() const override { return GetTargetEffectRate(MasterModel::AlignmentUpStatusType::HP); }
    PartRate AttackUpRate() const override { return GetTargetEffectRate(MasterModel::AlignmentUpStatusType::Attack); }
    PartRate MoveSpeedUpRate() const override {
        return GetTargetEffectRate(MasterModel::AlignmentUpStatusType::MoveSpeed);
    }

    // Keeps the bonus when one of its target units is this unit; a bonus without
    // target units, or without this one, is ignored.
    void AddAlignmentUpStatus(std::shared_ptr<const IAlignmentUpStatus> status) override;

    PartRate GetTargetEffectRate(MasterModel::AlignmentUpStatusType effectType) const;

    const std::vector<std::shared_ptr<const IAlignmentUpStatus>>& Statuses() const { return alignmentUpSatausList; }

private:
    std::int32_t m_UnitId;
    std::vector<std::shared_ptr<const IAlignmentUpStatus>> alignmentUpSatausList;
};

} // namespace Quarn::Domain::AlignmentUp
