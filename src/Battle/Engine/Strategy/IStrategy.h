#pragma once
// The player's strategy gauge, as the HUD and the auto mode read it.

namespace AppBattle {

class IStrategy {
public:
    virtual ~IStrategy() = default;

    // The points of a full gauge.
    virtual float MaxPoint() const = 0;
    // Gauge points gained per game second.
    virtual float ChargePointForSecond() const = 0;
    // The gauge, 0 to MaxPoint().
    virtual float CurrentPoint() const = 0;
    // CurrentPoint() / MaxPoint(), 0 to 1.
    virtual float progress() const = 0;
};

} // namespace AppBattle
