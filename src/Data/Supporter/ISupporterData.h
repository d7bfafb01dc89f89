#pragma once
// A unit another player lends as a supporter: its unit data, the lender, the
// lending slot, the rental fee, and in survival mode the lock of the supporter
// chosen for the day's run.

#include "src/Data/Unit/IUnitData.h"

#include <cstdint>
#include <string>

namespace Quarn::Domain::Chara {

class ISupporterData : public IUnitData {
public:
    // The lending player's friend id.
    virtual const std::string& SupporterFriendId() const = 0;
    // The lending player's nickname.
    virtual const std::string& SupporterUserName() const = 0;
    // The lender's support slot that holds the unit.
    virtual std::int32_t SupporterSlotNo() const = 0;
    // The lender is the player's friend.
    virtual bool IsFriend() const = 0;
    // Coins charged for borrowing the unit.
    virtual std::int32_t RentalFee() const = 0;
    // This supporter is locked in for the current survival run.
    virtual bool IsSelectedLock() const = 0;
    // Another supporter is locked in, so this one cannot be chosen.
    virtual bool IsUnSelectedLock() const = 0;
    // The same lender (friend ids equal as texts), slot and unit; false for none.
    virtual bool IsSameUnit(const ISupporterData* target) const = 0;
};

} // namespace Quarn::Domain::Chara
