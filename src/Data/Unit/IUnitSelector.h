#pragma once
// A unit list the player picks a unit from (the strengthening screen's picker, the
// unit lists of team editing and survival).

#include "engine/rx/Observable.h"

#include <memory>

namespace Quarn::Domain::Chara {

class IUnitData;

class IUnitSelector {
public:
    virtual ~IUnitSelector() = default;

    virtual void SelectUnit(std::shared_ptr<const IUnitData> unitData) = 0;
    // The units selected, as they are selected.
    virtual Rx::Observable<std::shared_ptr<const IUnitData>> OnSelectUnitAsObservable() = 0;

protected:
    IUnitSelector() = default;
    IUnitSelector(const IUnitSelector&) = default;
    IUnitSelector& operator=(const IUnitSelector&) = default;
};

} // namespace Quarn::Domain::Chara
