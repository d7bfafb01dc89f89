#pragma once
// One win or lose condition of a stage.

namespace AppBattle::VictoryConditions {

class IVictoryCondition {
public:
    virtual ~IVictoryCondition() = default;
    // The condition is met.
    virtual bool IsJudged() const = 0;
    // A win condition of the player (false: a lose condition).
    virtual bool IsAlly() const = 0;
    // Not met again, and judging again from the next tick.
    virtual void Reset() = 0;
};

} // namespace AppBattle::VictoryConditions
