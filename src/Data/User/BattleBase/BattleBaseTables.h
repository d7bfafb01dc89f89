#pragma once
// The bastion's training levels: how fast and how high its sortie points charge
// (BattleBase) and how strong and how quickly charged its strategy attack is
// (BattleStrategyAttack). Each level keys a battle-base master table. A new
// table, and the one Clear installs, has both levels at 0. Main thread only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

class BattleBase final : public Usecase::UserRecordTable<BattleBase, Quarn::Api::Response::User::BattleBase> {
public:
    // A new table with both levels 0.
    static std::shared_ptr<BattleBase> GetData() { return std::make_shared<BattleBase>(); }

    static constexpr std::string_view TableName = "BattleBase";

    // Row of the sortie-point charge-rate table.
    std::int32_t ChargePointRateLevel() const { return PrivateData.ChargePointRateLevel; }
    // Row of the sortie-point maximum-rate table.
    std::int32_t MaxPointRateLevel() const { return PrivateData.MaxPointRateLevel; }
};

class BattleStrategyAttack final
    : public Usecase::UserRecordTable<BattleStrategyAttack, Quarn::Api::Response::User::BattleStrategyAttack> {
public:
    // A new table with both levels 0.
    static std::shared_ptr<BattleStrategyAttack> GetData() { return std::make_shared<BattleStrategyAttack>(); }

    static constexpr std::string_view TableName = "BattleStrategyAttack";

    // Row of the strategy-attack power table.
    std::int32_t AttackLevel() const { return PrivateData.AttackLevel; }
    // Row of the strategy-attack charge-time table.
    std::int32_t ChargeLevel() const { return PrivateData.ChargeLevel; }
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::BattleBase);
QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::BattleStrategyAttack);
