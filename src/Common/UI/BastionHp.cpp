/*
 * Turns a hit point count into three on/off markers, skipping unset ones: 2 lights two, zero or
 * less lights none.
 */
#include "src/Common/UI/BastionHp.h"

namespace Quarn::Common::UI {

void BastionHpIcon::SetHp(bool active) {
    if (_activeIcon) {
        _activeIcon->SetActive(active);
    }
}

void BastionHp::SetHp(int hp) {
    if (_first) {
        _first->SetHp(hp > 0);
    }
    if (_second) {
        _second->SetHp(hp > 1);
    }
    if (_third) {
        _third->SetHp(hp > 2);
    }
}

} // namespace Quarn::Common::UI
