#pragma once
// One play switch of the battle.

#include "engine/rx/Observable.h"

namespace AppBattle::PlayMode {

class ISwitchable {
public:
    virtual ~ISwitchable() = default;

    virtual bool On() const = 0;
    // The stored value after every Switch.
    virtual Rx::Observable<bool> OnSwitched() const = 0;
    virtual void Switch(bool isOn) = 0;
};

} // namespace AppBattle::PlayMode
