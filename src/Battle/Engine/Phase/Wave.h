#pragma once
// The wave count of one battle: wave 1 of the hand-off stage's MaxWave when
// built, with a march of 6 s of battle time between two waves.

#include "src/Battle/Engine/Phase/IWave.h"

namespace AppBattle {

class Wave final : public IWave {
public:
    static constexpr float DefaultMarchingTime = 6.0f;

    // Reads the hand-off stage's MaxWave, which must be set.
    Wave();
    explicit Wave(std::int32_t maxWave) : m_MaxWave(maxWave) {}

    std::int32_t MaxWave() const override { return m_MaxWave; }
    std::int32_t NowWave() const override { return m_NowWave; }
    bool IsFinalWave() const override { return m_MaxWave == m_NowWave; }
    float MarchingTime() const override { return m_MarchingTime; }
    void IncrementNowWave() override { ++m_NowWave; }

private:
    std::int32_t m_MaxWave = 0;
    std::int32_t m_NowWave = 1;
    float m_MarchingTime = DefaultMarchingTime;
};

} // namespace AppBattle
