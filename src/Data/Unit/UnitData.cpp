/*
 * Builds an ally unit from master rows and answers its readers. Both constructors go through
 * Build, which finds the status row, fills alignments, level and rank, then the equipped map, HP
 * and attack, and last the skill group. The constructor for an owned unit then repeats the map and
 * the status, because the owned row is stored after Build. The getters read the stored values or
 * the rows, with a zero or an empty text in place of a missing row.
 */
#include "src/Data/Unit/UnitData.h"

#include "src/Battle/Engine/Skill/AllySkillGroup.h"
#include "src/Data/MasterModel/Unit/AlignmentTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/User/Unit/UnitList.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <functional>

namespace Quarn::Domain::Chara {

using MasterModel::UnitRarityStatuses;

AlignmentList GetAlignments(std::int32_t alignmentGroupId) {
    AlignmentList alignments;
    const auto& table = MasterModel::Alignments::GetInstance();
    for (const auto& member : MasterModel::AlignmentGroups::GetByGroupId(alignmentGroupId)) {
        if (auto alignment = table.GetData(member->AlignmentId)) alignments.push_back(std::move(alignment));
    }
    return alignments;
}

// Dereferences the pointers untested, which GetAlignments allows by adding only rows it found.
// List order decides between several ids under the bound: 120, 3, 2 gives 3.
std::shared_ptr<const MasterModel::AlignmentsData> GetSoldierType(const AlignmentList& alignments) {
    const auto found = std::find_if(alignments.begin(), alignments.end(), [](const auto& alignment) {
        return alignment->AlignmentId < static_cast<std::int32_t>(SoldierType::最大値);
    });
    return found == alignments.end() ? nullptr : *found;
}

UnitData::UnitData() = default;

UnitData::UnitData(std::shared_ptr<const MasterModel::UnitsData> iUnitData, std::int32_t iLevel, std::int32_t iMaxLevel,
                   std::int32_t iRarity, std::int32_t iRank, bool iIsSupporter,
                   std::shared_ptr<const Skill::IGroup> iSkillGroup,
                   const std::optional<std::vector<std::int32_t>>& iEquippedList) {
    // mUserUnitData is still empty here, so a missing slot list leaves the equipped map unset.
    Build(std::move(iUnitData), iLevel, iMaxLevel, iRarity, iRank, iIsSupporter, std::move(iSkillGroup), iEquippedList);
}

UnitData::UnitData(std::shared_ptr<const User::Unit> iUnitUserData, std::int32_t iLevel, std::int32_t iMaxLevel,
                   std::int32_t iRarity, std::int32_t iRank, std::shared_ptr<const Skill::IGroup> iSkillGroup,
                   const std::optional<std::vector<std::int32_t>>& iEquippedList) {
    if (!iUnitUserData) return;
    // Each fallback looks at its own argument, so a caller can override one value and pass 0 for
    // the others: level 0 with cap 40 takes the owned level, which Build then holds to 40.
    if (iLevel < 1) iLevel = iUnitUserData->Level();
    if (iMaxLevel < 1) iMaxLevel = iUnitUserData->MaxLevel();
    if (iRarity < 1) iRarity = iUnitUserData->Rarity();
    if (iRank < 1) iRank = iUnitUserData->Rank();
    const bool complete = Build(MasterModel::Units::Get(iUnitUserData->UnitId()), iLevel, iMaxLevel, iRarity, iRank,
                                false, std::move(iSkillGroup), iEquippedList);
    // Moved only now, because the fallbacks and the unit id above still read the argument.
    mUserUnitData = std::move(iUnitUserData);
    // CalculateStatus dereferences both master rows, so it must not run after a Build that
    // returned false.
    if (!complete) return;
    // Now that the owned row is kept, a missing slot list means the row's flags.
    m_IsEquippedDict = GetEquippedMap(iEquippedList);
    CalculateStatus();
}

bool UnitData::Build(std::shared_ptr<const MasterModel::UnitsData> iUnitData, std::int32_t iLevel,
                     std::int32_t iMaxLevel, std::int32_t iRarity, std::int32_t iRank, bool iIsSupporter,
                     std::shared_ptr<const Skill::IGroup> iSkillGroup,
                     const std::optional<std::vector<std::int32_t>>& iEquippedList) {
    if (!iUnitData) return false;
    mUnitData = std::move(iUnitData);
    // The argument has been moved from, so the id is read through mUnitData.
    mUnitRarityStatuses =
        UnitRarityStatuses::GetInstance().GetData(UnitRarityStatuses::Key(mUnitData->UnitId, iRarity));

    m_Alignments = GetAlignments(mUnitData->AlignmentGroupId);
    m_SoldierTypeData = GetSoldierType(m_Alignments);

    // A level of 80 under a cap of 60 is stored as 60, and the status below is worked out for 60.
    m_Level = std::min(iLevel, iMaxLevel);
    m_MaxLv = iMaxLevel;
    m_Rank = ValueObject::Rank(iRank);

    // Leaving here keeps m_IsAlly false, so IsEnemy, its negation, answers true for such an
    // object.
    if (!mUnitRarityStatuses) {
        Engine::Log::Error(
            Engine::Format("レアリティデータがNull UnitID :{0}, Rarity :{1}", mUnitData->UnitId, iRarity));
        return false;
    }

    // The row counts in parts per 10,000: 500 there means 500 / 10,000, or 5%.
    m_Critical = PartRate(PartRate::Part::TenThousand, static_cast<float>(mUnitRarityStatuses->Critical));
    // The map has to be set before CalculateStatus, which reads it.
    m_IsEquippedDict = GetEquippedMap(iEquippedList);
    CalculateStatus();
    m_IsAlly = true;
    isSupporter = iIsSupporter;
    m_SkillGroup = iSkillGroup ? std::move(iSkillGroup) : std::make_shared<Skill::AllySkillGroup>(mUnitData->UnitId);
    return true;
}

std::optional<EquippedMap>
UnitData::GetEquippedMap(const std::optional<std::vector<std::int32_t>>& iEquippedList) const {
    // A given list wins over the owned row's flags, and an empty list still counts as given: six
    // slots, all false.
    if (iEquippedList) return ToEquippedMap(*iEquippedList);
    if (mUserUnitData) return mUserUnitData->IsEquippedDict();
    return std::nullopt;
}

// Needs both rows, the level, the rank and the map in place. It overwrites HP and attack and
// nothing else, so the second run for an owned unit replaces the first result.
void UnitData::CalculateStatus() {
    m_MaxHp = UnitStatusCalculator::CalculateUnitMaxHp(*mUnitData, *mUnitRarityStatuses, m_IsEquippedDict, m_Level,
                                                       m_Rank.Value());
    m_Attack = UnitStatusCalculator::CalculateUnitAttack(*mUnitData, *mUnitRarityStatuses, m_IsEquippedDict, m_Level,
                                                         m_Rank.Value());
}

EquippedMap UnitData::ToEquippedMap(const std::vector<std::int32_t>& slots) {
    EquippedMap map;
    // The loop runs over the slots, not the list, so all six keys exist: {2, 2, 9} gives true for
    // 2 and false for the other five.
    for (std::int32_t slot = 1; slot <= 6; ++slot) {
        map[slot] = std::find(slots.begin(), slots.end(), slot) != slots.end();
    }
    return map;
}

std::int32_t UnitData::UnitId() const { return mUnitData ? mUnitData->UnitId : 0; }
std::int32_t UnitData::GroupId() const { return mUnitData ? mUnitData->UnitGroupId : 0; }
std::string UnitData::Name() const { return mUnitData ? mUnitData->Name : std::string(); }
std::string UnitData::NameRuby() const { return mUnitData ? mUnitData->NameRuby : std::string(); }
std::int32_t UnitData::ImageId() const { return mUnitData ? mUnitData->ImageId : 0; }
std::int32_t UnitData::SkeletonImageId() const { return mUnitData ? mUnitData->SkeletonImageId : 0; }
std::int32_t UnitData::EquipmentRankId() const { return mUnitData ? mUnitData->EquipmentRankId : 0; }

std::int32_t UnitData::RareId() const { return mUnitRarityStatuses ? mUnitRarityStatuses->Rarity : 0; }
float UnitData::WalkSpeed() const { return mUnitRarityStatuses ? mUnitRarityStatuses->WalkSpeed : 0.0f; }
std::int32_t UnitData::KnockBackAttack() const {
    return mUnitRarityStatuses ? mUnitRarityStatuses->KnockBackAttack : 0;
}
std::int32_t UnitData::KnockBackResist() const {
    return mUnitRarityStatuses ? mUnitRarityStatuses->KnockBackResist : 0;
}
std::int32_t UnitData::Cost() const { return mUnitRarityStatuses ? mUnitRarityStatuses->Cost : 0; }
AttackType UnitData::AttackRangeType() const {
    return static_cast<AttackType>(mUnitRarityStatuses ? mUnitRarityStatuses->AttackRangeType : 0);
}
float UnitData::RelativePosition() const {
    return mUnitRarityStatuses ? static_cast<float>(mUnitRarityStatuses->ShotRelativePosition) : 0.0f;
}
float UnitData::MoveSpeed() const { return WalkSpeed(); }

Chara::Strength UnitData::Strength() const { return Chara::Strength(m_MaxHp, m_Attack, WalkSpeed()); }

// Skill groups are compared by address, so two complete objects built from the same arguments
// without a group differ, each holding the AllySkillGroup made for it. Rank and equipped map are
// not compared themselves; they count through the HP and attack they feed.
bool UnitData::Equals(const UnitData& other) const {
    return Level() == other.Level() && UnitId() == other.UnitId() && GroupId() == other.GroupId() &&
           Name() == other.Name() && Cost() == other.Cost() && WalkSpeed() == other.WalkSpeed() &&
           Attack() == other.Attack() && MaxHp() == other.MaxHp() && MaxLv() == other.MaxLv() &&
           RareId() == other.RareId() && ImageId() == other.ImageId() && SkeletonImageId() == other.SkeletonImageId() &&
           IsAlly() == other.IsAlly() && Critical() == other.Critical() && SkillGroup() == other.SkillGroup() &&
           IsSupporter() == other.IsSupporter() && Strength() == other.Strength();
}

std::size_t UnitData::GetHashCode() const {
    // A few of the compared values; equal objects agree on all of them.
    std::size_t hash = std::hash<std::int32_t>{}(UnitId());
    // Multiplying before adding makes the order count: from 0, mixing 1 then 2 gives 33, while 2
    // then 1 gives 63.
    const auto mix = [&hash](std::size_t value) { hash = hash * 31 + value; };
    mix(std::hash<std::int32_t>{}(Level()));
    mix(std::hash<std::int32_t>{}(RareId()));
    mix(std::hash<std::int32_t>{}(MaxHp()));
    mix(std::hash<bool>{}(IsSupporter()));
    // This hashes the address, as Equals compares it, so the result can change from one run of the
    // program to the next.
    mix(std::hash<const void*>{}(SkillGroup().get()));
    return hash;
}

} // namespace Quarn::Domain::Chara
