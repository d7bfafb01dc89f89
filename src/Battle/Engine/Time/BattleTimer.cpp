/*
 * Counts the stage time down from the updater's frame deltas, through one subscription made at
 * construction and held as a member.
 */
#include "src/Battle/Engine/Time/BattleTimer.h"

#include "src/Battle/Engine/Configs/StageConfig.h"

#include <cmath>
#include <cstdlib>

namespace AppBattle {

BattleTimer::BattleTimer(const IUpdater& updater) : BattleTimer(updater, Configs::StageConfig::LimitSeconds()) {}

BattleTimer::BattleTimer(const IUpdater& updater, float limitSeconds) : _times{limitSeconds, limitSeconds} {
    m_Update = updater.OnUpdate().Subscribe([this](float deltaTime) { UpdateLimitTime(deltaTime); });
}

// Publishes nothing itself; subscribers hear of the full limit with the next whole-second change.
void BattleTimer::Reset() { _times = {_times.LimitSeconds, _times.LimitSeconds}; }

void BattleTimer::UpdateLimitTime(float deltaTime) {
    const float old = _times.RemainLimitSeconds;
    _times.RemainLimitSeconds = old - deltaTime;
    // 179.01 to 178.99 publishes, while 179.9 to 179.1 keeps the floor 179 and stays silent.
    if (std::fabs(std::floor(old) - std::floor(_times.RemainLimitSeconds.value)) >= 1.0f) {
        secondsUpdatedSubject.OnNext(_times);
    }
}

} // namespace AppBattle
