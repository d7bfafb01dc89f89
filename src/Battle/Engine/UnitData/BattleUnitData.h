#pragma once
// The stat sheet of an ally: movement and shot values from the unit's rarity row,
// reinforce costs of 1, 1.5, 3 and 6 times its cost and a heal cost of 4.2 times
// it, and a sortie cost that follows the reinforce level.

#include "src/Battle/Engine/UnitData/UnitDataSheet.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include <array>

namespace AppBattle {

class BattleUnitData final : public UnitDataSheet {
public:
    // Logs an error naming the unit when its rarity row is missing; its movement
    // and shot values are 0 then.
    explicit BattleUnitData(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData);

    float WalkSpeed() const override { return Row().WalkSpeed; }
    std::int32_t SortieCost() const override;
    const Quarn::Domain::Battle::ReinforceLevel& ReinforceLevel() const override { return m_ReinforceLevel; }
    bool TryReinforce() override;
    bool TryHeal() override;
    std::int32_t DropCost() const override { return 0; }
    std::int32_t HealCost() const override { return m_HealCost; }
    bool IsBoss() const override { return false; }
    std::int32_t BossPriority() const override { return 0; }
    bool IsNamed() const override { return false; }
    float MoveSpeed() const override { return Row().WalkSpeed; }
    std::int32_t KnockBackDistance() const override { return Row().KnockBackDistance; }
    std::int32_t KnockBackHeight() const override { return Row().KnockBackHeight; }
    float RelativePosition() const override { return static_cast<float>(Row().ShotRelativePosition); }
    float AttackWaitTime() const override { return static_cast<float>(Row().ShotAttackWaitTime); }
    float AttackCoolTime() const override { return static_cast<float>(Row().ShotAttackCoolTime); }
    std::int32_t ShotCount() const override { return Row().ShotCount; }
    std::int32_t ShotAttenuationValue() const override { return Row().ShotAttenuationValue; }
    std::int32_t ShotType() const override { return Row().ShotType; }
    std::int32_t ShotSpeed() const override { return Row().ShotSpeed; }
    std::int32_t ShotAngle() const override { return Row().ShotAngle; }
    std::int32_t ShotDistance() const override { return Row().ShotDistance; }
    std::string ShotImageName() const override { return Row().ShotImageName; }
    MoveSe MoveSeType() const override { return m_MoveSeType; }

    // The reinforce costs of the steps 1 to 2 .. 4 to 5.
    const std::array<std::int32_t, 4>& Costs() const { return costs; }
    const std::shared_ptr<const Quarn::Domain::MasterModel::UnitRarityStatusesData>& UnitRarityData() const {
        return m_UnitRarityData;
    }

    friend bool operator==(const BattleUnitData& a, const BattleUnitData& b) { return SameSheetValues(a, b); }
    std::size_t Hash() const { return SheetHash(*this); }

private:
    const Quarn::Domain::MasterModel::UnitRarityStatusesData& Row() const;

    static constexpr std::array<float, 4> costRates{1.0f, 1.5f, 3.0f, 6.0f};
    static constexpr float healCostRate = 4.2f;

    Quarn::Domain::Battle::ReinforceLevel m_ReinforceLevel;
    MoveSe m_MoveSeType = MoveSe::Infantry;
    std::shared_ptr<const Quarn::Domain::MasterModel::UnitRarityStatusesData> m_UnitRarityData;
    std::array<std::int32_t, 4> costs{};
    std::int32_t m_HealCost = 0;
};

} // namespace AppBattle
