#pragma once
// What the tutorial may do to the player's sortie points: give exactly the
// points a guided step needs.

namespace AppBattle {

class ITutorialSortieCost {
public:
    virtual ~ITutorialSortieCost() = default;

    // Sets the points to `cost` (no limit applies), except that with
    // `isDoNotFallBelowCurrentCost` a lower `cost` keeps the current points;
    // publishes the points either way.
    virtual void ForceSetCost(int cost, bool isDoNotFallBelowCurrentCost) = 0;
};

} // namespace AppBattle
