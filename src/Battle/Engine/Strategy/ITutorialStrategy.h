#pragma once
// What the tutorial may do to the strategy gauge before a guided strike.

namespace AppBattle {

class ITutorialStrategy {
public:
    virtual ~ITutorialStrategy() = default;

    // Fills the gauge and publishes a progress of 1.
    virtual void ForceFullCharge() = 0;
};

} // namespace AppBattle
