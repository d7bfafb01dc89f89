#pragma once
// The player's level and experience as the level gauge shows them: the share of
// the current level's way to the next one that the experience has covered.

#include <cstdint>

namespace Quarn::Model::Common {

class PlayerLevelModel {
public:
    // Reads the player level settings: the experience gathered within the level
    // over the experience the next level needs, clamped to 0 .. 1; 0 at the
    // highest level (no next level, nothing needed).
    PlayerLevelModel(std::int32_t iPlayerLevel, std::int32_t iTotalExp);

    std::int32_t Level() const noexcept { return m_Level; }
    std::int32_t TotalExp() const noexcept { return m_TotalExp; }
    float ExpProgress() const noexcept { return m_ExpProgress; }

private:
    std::int32_t m_Level;
    std::int32_t m_TotalExp;
    float m_ExpProgress = 0.0f;
};

} // namespace Quarn::Model::Common
