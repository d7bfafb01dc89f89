/*
 * Compares two stat sheets value by value and hashes them to match. SameSheetValues checks the
 * general values and then the battle values, reading both sheets only through the IBattleUnitData
 * getters, so the classes behind them need not be the same. SheetHash mixes a part of the compared
 * values. A value may enter the hash only if the comparison covers it too, otherwise equal sheets
 * could hash differently.
 */
#include "src/Battle/Engine/UnitData/UnitDataSheet.h"

#include "src/Data/Unit/UnitDataFactory.h"
#include "src/Domain/Team/AlignmentUp/IAlignmentUpUnit.h"

#include <functional>

namespace AppBattle {

// The getters in the header use UnitData without a null check, so a null argument is replaced here
// by the factory's default.
UnitDataSheet::UnitDataSheet(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData)
    : UnitData(unitData ? std::move(unitData) : Quarn::Domain::Chara::UnitDataFactory::GetDefault()) {}

namespace {

using Quarn::Domain::AlignmentUp::IAlignmentUpUnit;

// Separate bonus objects count as the same when the unit and the three rates match. Two nulls are
// the same; a null and a bonus are not.
bool SameBonus(const std::shared_ptr<IAlignmentUpUnit>& a, const std::shared_ptr<IAlignmentUpUnit>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->UnitId() == b->UnitId() && a->HpUpRate() == b->HpUpRate() && a->AttackUpRate() == b->AttackUpRate() &&
           a->MoveSpeedUpRate() == b->MoveSpeedUpRate();
}

// SoldierTypeData and SkillGroup are shared pointers, so they match only when both sheets point at
// the same object, not when two objects have equal contents.
bool SameGeneral(const IBattleUnitData& a, const IBattleUnitData& b) {
    return a.Level() == b.Level() && a.UnitId() == b.UnitId() && a.GroupId() == b.GroupId() && a.Name() == b.Name() &&
           a.NameRuby() == b.NameRuby() && a.MaxHp() == b.MaxHp() && a.MaxLv() == b.MaxLv() &&
           a.RareId() == b.RareId() && a.Rank().Equals(&b.Rank()) && a.ImageId() == b.ImageId() &&
           a.SkeletonImageId() == b.SkeletonImageId() && a.EquipmentRankId() == b.EquipmentRankId() &&
           a.AttackRangeType() == b.AttackRangeType() && a.Attack() == b.Attack() &&
           a.KnockBackAttack() == b.KnockBackAttack() && a.KnockBackResist() == b.KnockBackResist() &&
           a.Critical() == b.Critical() && a.IsAlly() == b.IsAlly() && a.IsEnemy() == b.IsEnemy() &&
           a.IsSupporter() == b.IsSupporter() && a.Strength() == b.Strength() && a.Alignments() == b.Alignments() &&
           a.SoldierTypeData() == b.SoldierTypeData() && a.IsEquippedDict() == b.IsEquippedDict() &&
           a.Cost() == b.Cost() && a.SkillGroup() == b.SkillGroup() && a.WalkSpeed() == b.WalkSpeed();
}

// The equality of ReinforceLevel leaves the costs out, so they are compared on their own here.
bool SameBattle(const IBattleUnitData& a, const IBattleUnitData& b) {
    return a.MoveSpeed() == b.MoveSpeed() && a.KnockBackDistance() == b.KnockBackDistance() &&
           a.KnockBackHeight() == b.KnockBackHeight() && a.RelativePosition() == b.RelativePosition() &&
           a.AttackWaitTime() == b.AttackWaitTime() && a.AttackCoolTime() == b.AttackCoolTime() &&
           a.ShotCount() == b.ShotCount() && a.ShotAttenuationValue() == b.ShotAttenuationValue() &&
           a.ShotType() == b.ShotType() && a.ShotSpeed() == b.ShotSpeed() && a.ShotAngle() == b.ShotAngle() &&
           a.ShotDistance() == b.ShotDistance() && a.ShotImageName() == b.ShotImageName() &&
           a.MoveSeType() == b.MoveSeType() && a.IsBoss() == b.IsBoss() && a.IsNamed() == b.IsNamed() &&
           a.BossPriority() == b.BossPriority() && a.DropCost() == b.DropCost() && a.HealCost() == b.HealCost() &&
           a.SortieCost() == b.SortieCost() && a.ReinforceLevel() == b.ReinforceLevel() &&
           a.ReinforceLevel().Costs == b.ReinforceLevel().Costs && SameBonus(a.AlignmentUpRate(), b.AlignmentUpRate());
}

// Feeds the running seed into each step, so the result depends on the order of the calls as well
// as on the values.
void Combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

bool SameSheetValues(const IBattleUnitData& a, const IBattleUnitData& b) {
    if (&a == &b) return true;
    return SameGeneral(a, b) && SameBattle(a, b);
}

std::size_t SheetHash(const IBattleUnitData& sheet) {
    // Only members that equal sheets share; enough of them to spread the sheets
    // of one battle.
    std::size_t seed = 0;
    Combine(seed, std::hash<std::int32_t>{}(sheet.UnitId()));
    Combine(seed, std::hash<std::int32_t>{}(sheet.Level()));
    Combine(seed, std::hash<std::int32_t>{}(sheet.RareId()));
    Combine(seed, std::hash<std::int32_t>{}(sheet.MaxHp()));
    Combine(seed, std::hash<float>{}(sheet.Attack()));
    Combine(seed, std::hash<std::int32_t>{}(sheet.Cost()));
    Combine(seed, std::hash<std::int32_t>{}(sheet.HealCost()));
    Combine(seed, std::hash<std::int32_t>{}(sheet.SortieCost()));
    Combine(seed, std::hash<bool>{}(sheet.IsBoss()));
    Combine(seed, std::hash<bool>{}(sheet.IsNamed()));
    Combine(seed, std::hash<std::int32_t>{}(sheet.DropCost()));
    // This covers Level and MaxLevel but not the costs. Sheets that differ only in costs therefore
    // share a hash and are told apart by SameSheetValues.
    Combine(seed, sheet.ReinforceLevel().Hash());
    return seed;
}

} // namespace AppBattle
