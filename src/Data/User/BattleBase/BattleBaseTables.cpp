#include "src/Data/User/BattleBase/BattleBaseTables.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<BattleBase> s_BattleBaseRegistration{"BattleBase"};
const Usecase::UserTableRegistration<BattleStrategyAttack> s_BattleStrategyAttackRegistration{"BattleStrategyAttack"};

} // namespace

std::string BattleBase::GetTableName() const { return "BattleBase"; }

void BattleBase::Reflection(const Quarn::Api::Response::User::BattleBase& record) {
    PrivateData.ChargePointRateLevel = record.ChargePointRateLevel;
    PrivateData.MaxPointRateLevel = record.MaxPointRateLevel;
}

std::string BattleStrategyAttack::GetTableName() const { return "BattleStrategyAttack"; }

void BattleStrategyAttack::Reflection(const Quarn::Api::Response::User::BattleStrategyAttack& record) {
    PrivateData.AttackLevel = record.AttackLevel;
    PrivateData.ChargeLevel = record.ChargeLevel;
}

} // namespace Quarn::Domain::User
