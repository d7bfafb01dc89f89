#pragma once
// One active alignment bonus of a unit set: the alignment's name, what it raises,
// by how much and which units of the set carry it.

#include "src/Data/MasterModel/Unit/AlignmentTables.h"
#include "src/Data/Unit/IUnitData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quarn::Domain::AlignmentUp {

using UnitDataList = std::vector<std::shared_ptr<const Chara::IUnitData>>;

class IAlignmentUpStatus {
public:
    virtual ~IAlignmentUpStatus() = default;

    virtual const std::string& AlignmentName() const = 0;
    virtual MasterModel::AlignmentUpStatusType EffectType() const = 0;
    // Parts per 10,000 (500 is +5 %).
    virtual std::int32_t EffectValue() const = 0;
    // The units of the searched set that carry the alignment, in set order.
    virtual const UnitDataList& TargetUnits() const = 0;
};

} // namespace Quarn::Domain::AlignmentUp
