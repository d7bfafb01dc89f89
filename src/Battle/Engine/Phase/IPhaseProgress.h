#pragma once
// The wave phases of the battle: before it, fighting a wave, marching to the
// next, all waves broken through.

namespace AppBattle {

class IPhaseProgress {
public:
    virtual ~IPhaseProgress() = default;
    virtual bool IsPrevBattle() const = 0;
    virtual bool IsInBattle() const = 0;
    virtual bool IsMarching() const = 0;
    virtual bool IsBrokenThroughAllWaves() const = 0;
    // The opening has ended: wave 1 starts.
    virtual void BattleStart() = 0;
};

} // namespace AppBattle
