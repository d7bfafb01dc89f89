#pragma once
// The stat sheet of an enemy row of the stage: movement and shot values from the
// enemy's master row, the boss and drop parameters of the stage row and the
// enemy's skills at the stage's skill levels. Enemies neither reinforce nor heal.

#include "src/Battle/Engine/UnitData/UnitDataSheet.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

namespace AppBattle {

class BattleEnemyData final : public UnitDataSheet {
public:
    // Taken from the stage-enemy row.
    struct EnemyParameter {
        bool IsBoss = false;
        std::int32_t BossPriority = 0;
        bool IsNamed = false;
        std::int32_t DropCost = 0;
        std::int32_t SkillLevel1 = 0;
        std::int32_t SkillLevel2 = 0;
        std::int32_t SkillLevel3 = 0;

        friend bool operator==(const EnemyParameter&, const EnemyParameter&) = default;
    };

    // Looks the enemy row up by the unit data's UnitId and logs an error naming
    // the unit when it is missing; its movement and shot values are 0 then.
    BattleEnemyData(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData, const EnemyParameter& param);
    // Over an enemy row its caller has already looked up (and reported, when it is
    // missing): logs nothing; a null row leaves the movement and shot values at 0.
    BattleEnemyData(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData, const EnemyParameter& param,
                    std::shared_ptr<const Quarn::Domain::MasterModel::UnitEnemiesData> enemyRow);

    std::shared_ptr<const Quarn::Domain::Skill::IGroup> SkillGroup() const override { return m_SkillGroup; }
    float WalkSpeed() const override { return Row().WalkSpeed; }
    std::int32_t SortieCost() const override { return 0; }
    const Quarn::Domain::Battle::ReinforceLevel& ReinforceLevel() const override { return m_ReinforceLevel; }
    bool TryReinforce() override { return false; }
    bool TryHeal() override { return false; }
    std::int32_t DropCost() const override { return EnemyParam.DropCost; }
    std::int32_t HealCost() const override { return 0; }
    bool IsBoss() const override { return EnemyParam.IsBoss; }
    std::int32_t BossPriority() const override { return EnemyParam.BossPriority; }
    bool IsNamed() const override { return EnemyParam.IsNamed; }
    float MoveSpeed() const override { return Row().WalkSpeed; }
    std::int32_t KnockBackDistance() const override { return Row().KnockBackDistance; }
    std::int32_t KnockBackHeight() const override { return Row().KnockBackHeight; }
    float RelativePosition() const override { return static_cast<float>(Row().ShotRelativePosition); }
    float AttackWaitTime() const override { return Row().ShotAttackWaitTime; }
    float AttackCoolTime() const override { return Row().ShotAttackCoolTime; }
    std::int32_t ShotCount() const override { return Row().ShotCount; }
    std::int32_t ShotAttenuationValue() const override { return Row().ShotAttenuationValue; }
    std::int32_t ShotType() const override { return Row().ShotType; }
    std::int32_t ShotSpeed() const override { return Row().ShotSpeed; }
    std::int32_t ShotAngle() const override { return Row().ShotAngle; }
    std::int32_t ShotDistance() const override { return Row().ShotDistance; }
    std::string ShotImageName() const override { return Row().ShotImageName; }
    MoveSe MoveSeType() const override { return MoveSe::Infantry; }

    const EnemyParameter& Parameter() const { return EnemyParam; }

    friend bool operator==(const BattleEnemyData& a, const BattleEnemyData& b) {
        return a.EnemyParam == b.EnemyParam && SameSheetValues(a, b);
    }
    std::size_t Hash() const { return SheetHash(*this); }

private:
    // The alignment bonus, the maximum HP base and the stage's skill group.
    void Build();
    const Quarn::Domain::MasterModel::UnitEnemiesData& Row() const;

    std::shared_ptr<const Quarn::Domain::Skill::IGroup> m_SkillGroup;
    EnemyParameter EnemyParam;
    // Level 1 of 1 without costs: an enemy sheet is always at its top level.
    Quarn::Domain::Battle::ReinforceLevel m_ReinforceLevel{1, 1, {}};
    std::shared_ptr<const Quarn::Domain::MasterModel::UnitEnemiesData> mUnitEnemyData;
};

} // namespace AppBattle
