#pragma once
// One unit cell of a deck or a unit list: the unit id it shows and the unit's
// data. An empty cell answers a unit id of 0 or less and no unit data.

#include "src/Data/Unit/IUnitData.h"

#include <cstdint>
#include <memory>

namespace Quarn::Model::Chara {

class IUnitCellModel {
public:
    virtual ~IUnitCellModel() = default;

    virtual std::int32_t UnitId() const = 0;
    // Null for an empty cell.
    virtual std::shared_ptr<const Quarn::Domain::Chara::IUnitData> UnitData() const = 0;
};

} // namespace Quarn::Model::Chara
