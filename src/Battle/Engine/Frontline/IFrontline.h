#pragma once
// The positions of the two front lines, published when they change.

#include "src/Battle/Engine/Frontline/Positions.h"

#include "engine/rx/Observable.h"

namespace AppBattle::Frontline {

class IFrontline {
public:
    virtual ~IFrontline() = default;
    virtual Rx::Observable<Positions> OnPositionUpdate() const = 0;
};

} // namespace AppBattle::Frontline
