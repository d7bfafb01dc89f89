#pragma once
// The stamina recharges the player may buy in a day: recharge n + 1 follows n
// bought recharges, and the number of rows is the number of recharges allowed.

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>

namespace Quarn::Domain::MasterModel {

struct PlayerStaminaRecoverySettingsData final : App::IHavePrimaryKey<std::int32_t> {
    // The number of the recharge, from 1.
    std::int32_t Step = 0;
    // Its price in paid currency.
    std::int32_t UseCost = 0;
    // The stamina it gives.
    std::int32_t RecoveryStamina = 0;

    std::int32_t GetPrimaryKey() const override { return Step; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Step", &PlayerStaminaRecoverySettingsData::Step},
                              App::Field{"UseCost", &PlayerStaminaRecoverySettingsData::UseCost},
                              App::Field{"RecoveryStamina", &PlayerStaminaRecoverySettingsData::RecoveryStamina});
    }
};

class PlayerStaminaRecoverySettings final
    : public App::AbstractMaster<PlayerStaminaRecoverySettings, PlayerStaminaRecoverySettingsData, std::int32_t> {
public:
    std::string GetTableName() const override { return "PlayerStaminaRecoverySettings"; }
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::PlayerStaminaRecoverySettings);
