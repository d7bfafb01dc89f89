#pragma once
// The bonuses one unit takes part in; each rate is 10,000 plus the values of the
// held bonuses of its kind. A bonus is read-only once built, so the rates are
// worked out as bonuses are added and a read is a copy.

#include "src/Domain/Team/AlignmentUp/IAlignmentUpStatus.h"
#include "src/Domain/Team/AlignmentUp/IAlignmentUpUnit.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Quarn::Domain::AlignmentUp {

class AlignmentUpUnit final : public IAlignmentUpUnit {
public:
    explicit AlignmentUpUnit(std::int32_t unitId) : m_UnitId(unitId) {}

    std::int32_t UnitId() const override { return m_UnitId; }
    PartRate HpUpRate() const override { return m_Rates[Index(MasterModel::AlignmentUpStatusType::HP)]; }
    PartRate AttackUpRate() const override { return m_Rates[Index(MasterModel::AlignmentUpStatusType::Attack)]; }
    PartRate MoveSpeedUpRate() const override { return m_Rates[Index(MasterModel::AlignmentUpStatusType::MoveSpeed)]; }

    // Keeps the bonus when one of its target units is this unit; a bonus without
    // target units, or without this one, is ignored.
    void AddAlignmentUpStatus(std::shared_ptr<const IAlignmentUpStatus> status) override;

    PartRate GetTargetEffectRate(MasterModel::AlignmentUpStatusType effectType) const;

    const std::vector<std::shared_ptr<const IAlignmentUpStatus>>& Statuses() const { return alignmentUpSatausList; }

private:
    // The kinds HP to MoveSpeed as 0 to 2; anything else as kKinds.
    static constexpr std::size_t kKinds = 3;
    static std::size_t Index(MasterModel::AlignmentUpStatusType type) {
        const auto index = static_cast<std::size_t>(type) - 1;
        return index < kKinds ? index : kKinds;
    }

    std::int32_t m_UnitId;
    std::vector<std::shared_ptr<const IAlignmentUpStatus>> alignmentUpSatausList;
    // The summed values of the held bonuses by kind, in the order they came,
    // and the rates built from them; the last of each stands for any other kind,
    // which no bonus has.
    std::array<std::int32_t, kKinds + 1> m_Sums{};
    std::array<PartRate, kKinds + 1> m_Rates{PartRate::One(), PartRate::One(), PartRate::One(), PartRate::One()};
};

} // namespace Quarn::Domain::AlignmentUp
