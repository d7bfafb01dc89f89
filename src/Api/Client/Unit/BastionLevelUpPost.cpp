/*
 * Reduces four chosen training levels to those that differ from the player's current ones and
 * writes only these as form fields. The comparison happens once, in the constructor.
 * NeedApiConnect() and GetPostData() read the stored results, so later changes in the user tables
 * do not alter a body already built.
 */
#include "src/Api/Client/Unit/BastionLevelUpPost.h"

#include "src/Api/Client/Common/PostFieldText.h"
#include "src/Data/User/BattleBase/BattleBaseTables.h"

namespace Quarn::Api::Post {

namespace {

// 0 (unchanged) when the chosen level is the current one.
std::int32_t Changed(std::int32_t chosen, std::int32_t current) { return chosen == current ? 0 : chosen; }

// With a current level of 3, choosing 5 stores 5 and adds the field as "5"; choosing 3 stores 0
// and the field is left out.
void AddChanged(FormFields& fields, const char* name, std::int32_t level) {
    if (level != 0) fields.Add(name, PostFieldText::Decimal(level));
}

} // namespace

// All four parameters have the same type, so the compiler does not notice swapped arguments.
BastionLevelUpPost::BastionLevelUpPost(std::int32_t battleStrategyAttackLevel,
                                       std::int32_t battleStrategyAttackChargeLevel,
                                       std::int32_t battleBaseChargePointRateLevel,
                                       std::int32_t battleBaseMaxPointRateLevel) {
    const auto strategyAttack = Domain::User::BattleStrategyAttack::Instance();
    const auto battleBase = Domain::User::BattleBase::Instance();
    _battleStrategyAttackLevel = Changed(battleStrategyAttackLevel, strategyAttack->AttackLevel());
    _battleStrategyAttackChargeLevel = Changed(battleStrategyAttackChargeLevel, strategyAttack->ChargeLevel());
    _battleBaseMaxPointRateLevel = Changed(battleBaseMaxPointRateLevel, battleBase->MaxPointRateLevel());
    _battleBaseChargePointRateLevel = Changed(battleBaseChargePointRateLevel, battleBase->ChargePointRateLevel());
}

// False exactly when GetPostData() would add no field, as both test the same four values against
// 0.
bool BastionLevelUpPost::NeedApiConnect() const {
    return _battleStrategyAttackLevel != 0 || _battleStrategyAttackChargeLevel != 0 ||
           _battleBaseMaxPointRateLevel != 0 || _battleBaseChargePointRateLevel != 0;
}

FormFields BastionLevelUpPost::GetPostData() const {
    FormFields fields;
    AddChanged(fields, "StrategyAttackLevel", _battleStrategyAttackLevel);
    AddChanged(fields, "StrategyAttackChargeLevel", _battleStrategyAttackChargeLevel);
    AddChanged(fields, "BaseMaxPointRateLevel", _battleBaseMaxPointRateLevel);
    AddChanged(fields, "BaseChargePointRateLevel", _battleBaseChargePointRateLevel);
    return fields;
}

} // namespace Quarn::Api::Post
