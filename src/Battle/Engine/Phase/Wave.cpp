/*
 * Takes the wave count from the hand-off's stage; without a stage the constructor throws, so no
 * Wave exists with a count of 0.
 */
#include "src/Battle/Engine/Phase/Wave.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Presentation/Model/IBattleStage.h"

#include "engine/base/Exceptions.h"

namespace AppBattle {

Wave::Wave() {
    const auto& stage = BattleDataController::Instance().Stage();
    if (!stage) {
        throw Engine::InvalidOperationException("Wave: the battle hand-off has no stage");
    }
    m_MaxWave = stage->MaxWave();
}

} // namespace AppBattle
