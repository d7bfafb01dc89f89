#pragma once
// A unit another player lends as a supporter, built from the rentable-supporter
// record of the battle-support answers (or from explicit values): the supporter
// list before a battle, the supporter cells and the supporter cell of a team
// deck read it.
//
// The level cap is the lent unit's level (no cap applies to it). The level,
// rank, maximum HP, attack, critical rate, equipped map, alignments and skill
// group are worked out once, when the object is built; the other unit values are
// read from its Units row and its status row (UnitRarityStatuses of its id and
// rarity).
//
// Without its Units row the object is empty. Without its status row the error
// "レアリティデータがNull UnitID :{0}, Rarity :{1}" is logged and the build
// stops: the rows, lock, alignments, soldier type, level, cap and rank are kept,
// everything else (the lender, slot, fee and friend flag among it) keeps its
// default.
//
// Main thread only (master tables).

#include "src/Data/Supporter/ISupporterData.h"
#include "src/Data/Supporter/SupporterLockData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quarn::Domain::MasterModel {
struct UnitsData;
struct UnitRarityStatusesData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Chara {

class SupporterData final : public ISupporterData {
public:
    using Supporter = Api::Response::BattleSupporterUnitApiResponse::Supporter;
    using LockBattleSupporter = Api::Response::SurvivalBattleSupporterUnitApiResponse::LockBattleSupporter;

    // An empty object.
    SupporterData();
    // From a rentable-supporter record: the unit of UnitDetail.UnitId at its level,
    // rarity and rank, with the skills the record lists at their levels, the six
    // equipment flags, and the lender (FriendId, Nickname, Slot; a friend exactly
    // when IsFriend is 1) and the fee. No survival lock.
    explicit SupporterData(const Supporter& record);
    // The same, with the lock of today's survival run (nullptr: none).
    SupporterData(const Supporter& record, const LockBattleSupporter* lock);
    // From explicit values. No skill group: the unit's own (the player's levels).
    SupporterData(std::shared_ptr<const MasterModel::UnitsData> unitData, std::int32_t level, std::int32_t rarity,
                  std::int32_t rank, std::shared_ptr<const Skill::IGroup> skillGroup, EquippedMap isEquippedDict,
                  std::string supporterFriendId, std::string supporterUserName, std::int32_t supporterSlotNo,
                  bool isFriend, std::int32_t rentalFee, std::shared_ptr<const ISupporterLockData> lockData);

    // IUnitData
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
    bool IsAlly() const override { return true; }
    bool IsEnemy() const override { return false; }
    bool IsSupporter() const override { return true; }
    std::shared_ptr<const Skill::IGroup> SkillGroup() const override { return m_SkillGroup; }
    const AlignmentList& Alignments() const override { return m_Alignments; }
    std::shared_ptr<const MasterModel::AlignmentsData> SoldierTypeData() const override { return m_SoldierTypeData; }
    // A new value on each call, from MaxHp, Attack and the status row's WalkSpeed.
    Chara::Strength Strength() const override;
    std::int32_t Cost() const override;
    const ValueObject::Rank& Rank() const override { return m_Rank; }
    const std::optional<EquippedMap>& IsEquippedDict() const override { return m_IsEquippedDict; }

    // ISupporterData
    const std::string& SupporterFriendId() const override { return m_SupporterFriendId; }
    const std::string& SupporterUserName() const override { return m_SupporterUserName; }
    std::int32_t SupporterSlotNo() const override { return m_SupporterSlotNo; }
    bool IsFriend() const override { return m_IsFriend; }
    std::int32_t RentalFee() const override { return m_RentalFee; }
    bool IsSelectedLock() const override { return mLockData && mLockData->IsSelectedLock(); }
    bool IsUnSelectedLock() const override { return mLockData && mLockData->IsUnSelectedLock(); }
    bool IsSameUnit(const ISupporterData* target) const override;

    // The status row's ShotRelativePosition.
    float RelativePosition() const;
    // The status row's WalkSpeed.
    float MoveSpeed() const { return WalkSpeed(); }

private:
    std::string m_SupporterFriendId;
    std::string m_SupporterUserName;
    std::int32_t m_SupporterSlotNo = 0;
    std::int32_t m_Level = 0;
    std::int32_t m_MaxHp = 0;
    std::int32_t m_MaxLv = 0;
    ValueObject::Rank m_Rank{0};
    PartRate m_Critical = PartRate::Zero();
    std::shared_ptr<const Skill::IGroup> m_SkillGroup;
    float m_Attack = 0.0f;
    AlignmentList m_Alignments;
    std::shared_ptr<const MasterModel::AlignmentsData> m_SoldierTypeData;
    std::optional<EquippedMap> m_IsEquippedDict;
    bool m_IsFriend = false;
    std::int32_t m_RentalFee = 0;
    std::shared_ptr<const MasterModel::UnitsData> mUnitData;
    std::shared_ptr<const MasterModel::UnitRarityStatusesData> mUnitRarityStatuses;
    // None: no survival lock, both lock flags false.
    std::shared_ptr<const ISupporterLockData> mLockData;
};

} // namespace Quarn::Domain::Chara
