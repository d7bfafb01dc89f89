#pragma once
// What a unit list does with the player's filter and sort choices (the roster,
// team editing, the survival team list and their sort control).

#include "src/Data/Unit/CharaEnums.h"

#include <map>

namespace Quarn::Domain::Chara {

class IUnitFilterApplier {
public:
    virtual ~IUnitFilterApplier() = default;

    virtual void ChangeSortType(SortType sortType) = 0;
    virtual void ChangeFilter(const std::map<SoldierType, bool>& soldierFilter,
                              const std::map<AttackType, bool>& attackTypeFilter) = 0;
    virtual void ChangeOrder(OrderType orderType) = 0;

protected:
    IUnitFilterApplier() = default;
    IUnitFilterApplier(const IUnitFilterApplier&) = default;
    IUnitFilterApplier& operator=(const IUnitFilterApplier&) = default;
};

} // namespace Quarn::Domain::Chara
