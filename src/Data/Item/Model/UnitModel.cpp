/*
 * Looks the unit's master row up on each call, so both texts follow the table and turn empty when
 * the row is absent.
 */
#include "src/Data/Item/Model/UnitModel.h"

#include "src/Data/MasterModel/Unit/UnitTables.h"

namespace Quarn::Domain::Item::Model {

std::string UnitModel::GetName() const {
    const auto unit = MasterModel::Units::Get(Id());
    return unit ? unit->Name : std::string();
}

std::string UnitModel::GetDescription() const {
    const auto unit = MasterModel::Units::Get(Id());
    return unit ? unit->Info : std::string();
}

} // namespace Quarn::Domain::Item::Model
