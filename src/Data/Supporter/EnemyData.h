#pragma once
// An enemy unit at a level, built from its enemy master row: the quest screen's
// enemy cells, the boss HP of the event-boss and survival results and the
// battle's enemy loading read it.
//
// Maximum HP = the row's MaxHp + floor(LevelUpMaxHp × level); attack = the row's
// Attack + floor(LevelUpAttack × level): the level-up values of enemies are
// floats, multiplied in single precision by the level itself (not the level − 1
// of ally units), floored and taken as whole numbers. A knock-back value below 1
// is 2. Rank 1, level cap 100, rarity, cost and equipment set 0, no equipped map;
// the skills are the enemy's skill group at levels 1, 1 and 1.
//
// Main thread only (master tables).

#include "src/Data/Unit/IUnitData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quarn::Domain::MasterModel {
struct UnitEnemiesData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Chara {

class EnemyData final : public IUnitData {
public:
    // The critical rate comes from the UnitEnemies row of the row's UnitId (the
    // same row for a row of the table); without one, from the given row. No row
    // at all leaves the object empty, with an error.
    EnemyData(const std::shared_ptr<const MasterModel::UnitEnemiesData>& row, std::int32_t level);

    std::int32_t Level() const override { return m_Level; }
    std::int32_t UnitId() const override;
    std::int32_t GroupId() const override { return m_GroupId; }
    std::string Name() const override;
    // Enemies have no reading: their name.
    std::string NameRuby() const override { return Name(); }
    std::int32_t MaxHp() const override { return m_MaxHp; }
    std::int32_t MaxLv() const override;
    std::int32_t RareId() const override { return 0; }
    std::int32_t ImageId() const override;
    std::int32_t SkeletonImageId() const override;
    std::int32_t EquipmentRankId() const override { return 0; }
    float Attack() const override { return m_Attack; }
    float WalkSpeed() const override;
    std::int32_t KnockBackAttack() const override { return m_KnockBackAttack; }
    std::int32_t KnockBackResist() const override { return m_KnockBackResist; }
    PartRate Critical() const override { return m_Critical; }
    AttackType AttackRangeType() const override;
    bool IsAlly() const override { return false; }
    bool IsEnemy() const override { return true; }
    bool IsSupporter() const override { return false; }
    std::shared_ptr<const Skill::IGroup> SkillGroup() const override { return m_SkillGroup; }
    const AlignmentList& Alignments() const override { return m_Alignments; }
    std::shared_ptr<const MasterModel::AlignmentsData> SoldierTypeData() const override { return m_SoldierTypeData; }
    // (Attack + MaxHp) + the row's WalkSpeed × 10, a new value on each call.
    Chara::Strength Strength() const override;
    std::int32_t Cost() const override { return 0; }
    const ValueObject::Rank& Rank() const override { return m_Rank; }
    // Always none.
    const std::optional<EquippedMap>& IsEquippedDict() const override { return m_IsEquippedDict; }

    // Enemies of the story are never other players.
    bool IsVsPlayer() const { return false; }
    // The row's WalkSpeed.
    float MoveSpeed() const { return WalkSpeed(); }

private:
    std::int32_t m_Level = 0;
    std::int32_t m_GroupId = 0;
    std::int32_t m_MaxHp = 0;
    PartRate m_Critical = PartRate::Zero();
    std::shared_ptr<const Skill::IGroup> m_SkillGroup;
    float m_Attack = 0.0f;
    std::int32_t m_KnockBackAttack = 0;
    std::int32_t m_KnockBackResist = 0;
    ValueObject::Rank m_Rank{0};
    AlignmentList m_Alignments;
    std::shared_ptr<const MasterModel::AlignmentsData> m_SoldierTypeData;
    std::optional<EquippedMap> m_IsEquippedDict;
    std::shared_ptr<const MasterModel::UnitEnemiesData> mEnemyData;
};

} // namespace Quarn::Domain::Chara
