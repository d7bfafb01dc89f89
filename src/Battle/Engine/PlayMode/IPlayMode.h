#pragma once
// The battle's three play switches, as the HUD and the automatic players use them.

#include "src/Battle/Engine/PlayMode/ISwitchable.h"

namespace AppBattle::PlayMode {

class IPlayMode {
public:
    virtual ~IPlayMode() = default;

    virtual ISwitchable& AutoSortie() = 0;
    virtual ISwitchable& AutoStrategy() = 0;
    virtual ISwitchable& FastPlay() = 0;
};

} // namespace AppBattle::PlayMode
