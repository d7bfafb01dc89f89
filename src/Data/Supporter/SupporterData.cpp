/*
 * Builds a lent unit's data once and then answers from it. Both record constructors unpack the
 * record and delegate to the explicit-value constructor, which finds the unit's two rows first and
 * then works out maximum HP, attack and the rest from them. The getters afterwards return stored
 * results or read the rows, with zero or empty text standing in for a missing row, so a partly
 * built object can still be read.
 */
#include "src/Data/Supporter/SupporterData.h"

#include "src/Battle/Engine/Skill/AllySkillGroup.h"
#include "src/Battle/Engine/Skill/SupporterSkillGroup.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/UnitData.h"
#include "src/Data/Unit/UnitStatusCalculator.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <utility>

namespace Quarn::Domain::Chara {

using MasterModel::UnitRarityStatuses;

namespace {

// Keys are the equipment numbers and start at 1, not 0: Equipment3 is found under key 3.
EquippedMap EquippedOf(const Api::Response::BattleSupporterUnitApiResponse::UnitDetail& unit) {
    return EquippedMap{{1, unit.Equipment1}, {2, unit.Equipment2}, {3, unit.Equipment3},
                       {4, unit.Equipment4}, {5, unit.Equipment5}, {6, unit.Equipment6}};
}

} // namespace

SupporterData::SupporterData() = default;

SupporterData::SupporterData(const Supporter& record)
    : SupporterData(MasterModel::Units::Get(record.UnitDetail.UnitId), record.UnitDetail.UnitLevel,
                    record.UnitDetail.Rarity, record.UnitDetail.Rank,
                    std::make_shared<Skill::SupporterSkillGroup>(record), EquippedOf(record.UnitDetail),
                    record.FriendId, record.Nickname, record.Slot, record.IsFriend == 1, record.RentalFee, nullptr) {}

// A lock object is made even when `lock` is null; it then holds two false flags, so the unit reads
// the same as one built without a lock.
SupporterData::SupporterData(const Supporter& record, const LockBattleSupporter* lock)
    : SupporterData(MasterModel::Units::Get(record.UnitDetail.UnitId), record.UnitDetail.UnitLevel,
                    record.UnitDetail.Rarity, record.UnitDetail.Rank,
                    std::make_shared<Skill::SupporterSkillGroup>(record), EquippedOf(record.UnitDetail),
                    record.FriendId, record.Nickname, record.Slot, record.IsFriend == 1, record.RentalFee,
                    std::make_shared<SupporterLockData>(record, lock)) {}

SupporterData::SupporterData(std::shared_ptr<const MasterModel::UnitsData> unitData, std::int32_t level,
                             std::int32_t rarity, std::int32_t rank, std::shared_ptr<const Skill::IGroup> skillGroup,
                             EquippedMap isEquippedDict, std::string supporterFriendId, std::string supporterUserName,
                             std::int32_t supporterSlotNo, bool isFriend, std::int32_t rentalFee,
                             std::shared_ptr<const ISupporterLockData> lockData) {
    // Covers an id without a Units row: every member keeps its initial value and the getters
    // return their fallbacks.
    if (!unitData) return;
    // The parameter is empty after this move, so everything below has to go through mUnitData.
    mUnitData = std::move(unitData);
    // Status rows are keyed by unit id and rarity together, so one unit has separate values at
    // each rarity.
    mUnitRarityStatuses = UnitRarityStatuses::GetInstance().GetData(UnitRarityStatuses::Key(mUnitData->UnitId, rarity));
    mLockData = std::move(lockData);

    m_Alignments = GetAlignments(mUnitData->AlignmentGroupId);
    m_SoldierTypeData = GetSoldierType(m_Alignments);

    // A lent unit is shown at the level it has; no cap applies.
    m_Level = level;
    m_MaxLv = level;
    m_Rank = ValueObject::Rank(rank);

    if (!mUnitRarityStatuses) {
        Engine::Log::Error(
            Engine::Format("レアリティデータがNull UnitID :{0}, Rarity :{1}", mUnitData->UnitId, rarity));
        return;
    }

    // The row counts the critical rate in ten-thousandths: 500 there means 500 / 10000, or 5%.
    m_Critical = PartRate(PartRate::Part::TenThousand, static_cast<float>(mUnitRarityStatuses->Critical));
    // Has to be set before the two calculations below, which read the equipped map from this
    // member, as they do the level and rank set above.
    m_IsEquippedDict = std::move(isEquippedDict);
    m_MaxHp = UnitStatusCalculator::CalculateUnitMaxHp(*mUnitData, *mUnitRarityStatuses, m_IsEquippedDict, m_Level,
                                                       m_Rank.Value());
    m_Attack = UnitStatusCalculator::CalculateUnitAttack(*mUnitData, *mUnitRarityStatuses, m_IsEquippedDict, m_Level,
                                                         m_Rank.Value());
    // The record constructors pass a group with the lent skill levels, so the fallback serves only
    // explicit values given without one.
    m_SkillGroup = skillGroup ? std::move(skillGroup) : std::make_shared<Skill::AllySkillGroup>(mUnitData->UnitId);

    m_SupporterFriendId = std::move(supporterFriendId);
    m_SupporterUserName = std::move(supporterUserName);
    m_SupporterSlotNo = supporterSlotNo;
    m_RentalFee = rentalFee;
    m_IsFriend = isFriend;
}

std::int32_t SupporterData::UnitId() const { return mUnitData ? mUnitData->UnitId : 0; }
std::int32_t SupporterData::GroupId() const { return mUnitData ? mUnitData->UnitGroupId : 0; }
std::string SupporterData::Name() const { return mUnitData ? mUnitData->Name : std::string(); }
std::string SupporterData::NameRuby() const { return mUnitData ? mUnitData->NameRuby : std::string(); }
std::int32_t SupporterData::ImageId() const { return mUnitData ? mUnitData->ImageId : 0; }
std::int32_t SupporterData::SkeletonImageId() const { return mUnitData ? mUnitData->SkeletonImageId : 0; }
std::int32_t SupporterData::EquipmentRankId() const { return mUnitData ? mUnitData->EquipmentRankId : 0; }

std::int32_t SupporterData::RareId() const { return mUnitRarityStatuses ? mUnitRarityStatuses->Rarity : 0; }
std::int32_t SupporterData::Cost() const { return mUnitRarityStatuses ? mUnitRarityStatuses->Cost : 0; }
float SupporterData::WalkSpeed() const { return mUnitRarityStatuses ? mUnitRarityStatuses->WalkSpeed : 0.0f; }
std::int32_t SupporterData::KnockBackAttack() const {
    return mUnitRarityStatuses ? mUnitRarityStatuses->KnockBackAttack : 0;
}
std::int32_t SupporterData::KnockBackResist() const {
    return mUnitRarityStatuses ? mUnitRarityStatuses->KnockBackResist : 0;
}
// Without a status row the result is 0, which is neither Short (1) nor Long (2); a switch over the
// two must allow for it.
AttackType SupporterData::AttackRangeType() const {
    return static_cast<AttackType>(mUnitRarityStatuses ? mUnitRarityStatuses->AttackRangeType : 0);
}
float SupporterData::RelativePosition() const {
    return mUnitRarityStatuses ? static_cast<float>(mUnitRarityStatuses->ShotRelativePosition) : 0.0f;
}

Chara::Strength SupporterData::Strength() const { return Chara::Strength(m_MaxHp, m_Attack, WalkSpeed()); }

bool SupporterData::IsSameUnit(const ISupporterData* target) const {
    if (!target) return false;
    // The unit id is compared as well because a lender can put another unit in the same slot.
    // Level and rank are left out, so a unit that was levelled up in between still matches.
    return m_SupporterFriendId == target->SupporterFriendId() && m_SupporterSlotNo == target->SupporterSlotNo() &&
           UnitId() == target->UnitId();
}

} // namespace Quarn::Domain::Chara
