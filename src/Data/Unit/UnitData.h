#pragma once
// An ally unit: one of the player's own units, or a unit built from master data at
// a chosen level, rarity and rank.
//
// The level, cap, rank, maximum HP, attack, critical rate, equipped map,
// alignments and skill group are worked out once, when the object is built; the
// rest is read from the unit's master rows on each call. A later change of the
// player's unit needs a new object.
//
// An object without its Units row is empty: zeros, empty texts, rank 0, no skill
// group. Without its status row (UnitRarityStatuses of its id and rarity) it keeps
// its rows, alignments, soldier type, level, cap and rank, and everything else its
// default: HP and attack 0, a critical rate of 0, no equipped map, no skill group,
// not an ally, and the values of the status row read as 0.
//
// Main thread only (master and user tables).

#include "src/Data/Unit/IUnitData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quarn::Domain::MasterModel {
struct UnitsData;
struct UnitRarityStatusesData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::User {
class Unit;
} // namespace Quarn::Domain::User

namespace Quarn::Domain::Chara {

class UnitData final : public IUnitData {
public:
    // An empty object with no rows.
    UnitData();

    // From a master row (none leaves the object empty). Level = min(iLevel,
    // iMaxLevel), cap iMaxLevel, the status row of (unit, iRarity), rank iRank. No
    // skill group: the unit's own (AllySkillGroup, the player's levels). No slot
    // list: no equipped map, so only the completed ranks count.
    UnitData(std::shared_ptr<const MasterModel::UnitsData> iUnitData, std::int32_t iLevel, std::int32_t iMaxLevel,
             std::int32_t iRarity, std::int32_t iRank, bool iIsSupporter,
             std::shared_ptr<const Skill::IGroup> iSkillGroup = nullptr,
             const std::optional<std::vector<std::int32_t>>& iEquippedList = std::nullopt);

    // From one of the player's units (none leaves the object empty). A level,
    // cap, rarity or rank below 1 is the row's own (the cap being the player's
    // level). No slot list: the row's six equipment flags.
    UnitData(std::shared_ptr<const User::Unit> iUnitUserData, std::int32_t iLevel, std::int32_t iMaxLevel,
             std::int32_t iRarity, std::int32_t iRank, std::shared_ptr<const Skill::IGroup> iSkillGroup = nullptr,
             const std::optional<std::vector<std::int32_t>>& iEquippedList = std::nullopt);

    std::int32_t Level() const override { return m_Level; }
    std::int32_t UnitId() const override;
    std::int32_t GroupId() const override;
    std::string Name() const override;
    std::string NameRuby() const override;
    std::int32_t MaxHp() const override { return m_MaxHp; }
    std::int32_t MaxLv() const override { return m_MaxLv; }
    std::int32_t RareId() const override;
    std::int32_t ImageId() const override;
    std::int32_t SkeletonImageId() const override;
    std::int32_t EquipmentRankId() const override;
    float Attack() const override { return m_Attack; }
    float WalkSpeed() const override;
    std::int32_t KnockBackAttack() const override;
    std::int32_t KnockBackResist() const override;
    PartRate Critical() const override { return m_Critical; }
    AttackType AttackRangeType() const override;
    bool IsAlly() const override { return m_IsAlly; }
    bool IsEnemy() const override { return !m_IsAlly; }
    bool IsSupporter() const override { return isSupporter; }
    std::shared_ptr<const Skill::IGroup> SkillGroup() const override { return m_SkillGroup; }
    const AlignmentList& Alignments() const override { return m_Alignments; }
    std::shared_ptr<const MasterModel::AlignmentsData> SoldierTypeData() const override { return m_SoldierTypeData; }
    // A new value on each call, from MaxHp, Attack and the status row's WalkSpeed.
    Chara::Strength Strength() const override;
    std::int32_t Cost() const override;
    const ValueObject::Rank& Rank() const override { return m_Rank; }
    const std::optional<EquippedMap>& IsEquippedDict() const override { return m_IsEquippedDict; }

    // The status row's ShotRelativePosition.
    float RelativePosition() const;
    // The status row's WalkSpeed.
    float MoveSpeed() const;

    // Equal when level, unit id, group, name, cost, walk speed, attack, maximum HP,
    // cap, rarity, image ids, side, critical rate, supporter flag and strength
    // agree and both hold the same skill group object.
    bool Equals(const UnitData& other) const;
    friend bool operator==(const UnitData& a, const UnitData& b) { return a.Equals(b); }
    // Consistent with Equals.
    std::size_t GetHashCode() const;

    // The equipped map of a slot list: keys 1 .. 6, each true when the list holds
    // that number; repeated numbers and numbers outside 1 .. 6 change nothing.
    static EquippedMap ToEquippedMap(const std::vector<std::int32_t>& slots);

private:
    // Builds from the master row; false when it stopped before the status.
    bool Build(std::shared_ptr<const MasterModel::UnitsData> iUnitData, std::int32_t iLevel, std::int32_t iMaxLevel,
               std::int32_t iRarity, std::int32_t iRank, bool iIsSupporter,
               std::shared_ptr<const Skill::IGroup> iSkillGroup,
               const std::optional<std::vector<std::int32_t>>& iEquippedList);
    // The map of the slot list, or without a list the owned row's flags (none
    // without an owned row).
    std::optional<EquippedMap> GetEquippedMap(const std::optional<std::vector<std::int32_t>>& iEquippedList) const;
    void CalculateStatus();

    std::int32_t m_Level = 0;
    std::int32_t m_MaxHp = 0;
    std::int32_t m_MaxLv = 0;
    ValueObject::Rank m_Rank{0};
    bool m_IsAlly = false;
    PartRate m_Critical = PartRate::Zero();
    std::shared_ptr<const Skill::IGroup> m_SkillGroup;
    bool isSupporter = false;
    float m_Attack = 0.0f;
    AlignmentList m_Alignments;
    std::shared_ptr<const MasterModel::AlignmentsData> m_SoldierTypeData;
    std::optional<EquippedMap> m_IsEquippedDict;
    std::shared_ptr<const MasterModel::UnitsData> mUnitData;
    std::shared_ptr<const MasterModel::UnitRarityStatusesData> mUnitRarityStatuses;
    std::shared_ptr<const User::Unit> mUserUnitData;
};

// The alignments of an alignment group in table order, each the Alignments row of
// the group row's id (group rows naming no Alignments row are left out), and the
// first of them whose id is below 100: the soldier type.
AlignmentList GetAlignments(std::int32_t alignmentGroupId);
std::shared_ptr<const MasterModel::AlignmentsData> GetSoldierType(const AlignmentList& alignments);

} // namespace Quarn::Domain::Chara
