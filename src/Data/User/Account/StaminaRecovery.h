#pragma once
// The number of stamina recharges the player bought today. The next recharge
// offered is the stamina-recovery settings row Step + 1. Clear installs a new
// instance at 0. Main thread only.

#include "src/Data/UserUpdate/UserTables.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

struct StaminaRecoveryData {
    std::int32_t Step = 0;
};

class StaminaRecovery final : public Usecase::UserRecordTable<StaminaRecovery, StaminaRecoveryData, std::int32_t> {
public:
    static constexpr std::string_view TableName = "DayStaminaRecoveryCount";

    std::int32_t Step() const { return PrivateData.Step; }

    void Reflection(std::int32_t count) { PrivateData.Step = count; }
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::StaminaRecovery);
