#pragma once
// The three Bastion HP markers of the battle result dialogs: SetHp(hp) shows
// the first marker when hp > 0, the second when hp > 1, the third when hp > 2.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Quarn::Common::UI {

class BastionHpIcon : public Engine::Component {
public:
    // Shown while that HP point remains.
    Engine::Handle<Engine::GameObject> _activeIcon;

    void SetHp(bool active);
};

class BastionHp : public Engine::Component {
public:
    Engine::Handle<BastionHpIcon> _first;
    Engine::Handle<BastionHpIcon> _second;
    Engine::Handle<BastionHpIcon> _third;

    void SetHp(int hp);
};

} // namespace Quarn::Common::UI
