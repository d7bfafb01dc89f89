#pragma once
// Which wave of the stage is being fought and how many there are.

#include <cstdint>

namespace AppBattle {

class IWave {
public:
    virtual ~IWave() = default;
    virtual std::int32_t MaxWave() const = 0;
    // From 1.
    virtual std::int32_t NowWave() const = 0;
    // The current wave is the stage's last.
    virtual bool IsFinalWave() const = 0;
    // Seconds of battle time a march to the next wave lasts.
    virtual float MarchingTime() const = 0;
    virtual void IncrementNowWave() = 0;
};

} // namespace AppBattle
