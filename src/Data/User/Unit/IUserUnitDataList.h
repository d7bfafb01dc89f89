#pragma once
// The read side of the player's owned units, as the scene locators hand it to
// the team, strengthening and quest screens (the UnitList singleton).

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarn::Domain::User {

class Unit;

class IUserUnitDataList {
public:
    using UnitRows = std::vector<std::shared_ptr<Unit>>;

    virtual ~IUserUnitDataList() = default;

    // The owned units in the order they first arrived (the table's own list).
    virtual std::shared_ptr<const UnitRows> GetUnits() const = 0;
    // The first owned unit of that master unit id, or null (also for 0).
    virtual std::shared_ptr<const Unit> GetUnit(std::int32_t iUnitId) const = 0;
    // Whether GetUnit finds one.
    virtual bool ExistsUnit(std::int32_t iUnitId) const = 0;
};

} // namespace Quarn::Domain::User
