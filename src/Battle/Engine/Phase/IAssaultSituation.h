#pragma once
// Whether the current wave's enemies are all defeated.

namespace AppBattle {

class IAssaultSituation {
public:
    virtual ~IAssaultSituation() = default;
    // Every enemy of the wave, spawned or still to spawn, is gone.
    virtual bool IsAssaultAllInWave() const = 0;
    // Every boss of the wave is gone.
    virtual bool IsAssaultBossesInWave() const = 0;
};

} // namespace AppBattle
