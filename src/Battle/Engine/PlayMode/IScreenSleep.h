#pragma once
// The battle's screen-sleep rule; a service without operations.

namespace AppBattle {

class IScreenSleep {
public:
    virtual ~IScreenSleep() = default;
};

} // namespace AppBattle
