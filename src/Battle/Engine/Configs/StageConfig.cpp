/*
 * Reads the battle's time limit from the hand-off's stage, anew on each call.
 */
#include "src/Battle/Engine/Configs/StageConfig.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Presentation/Model/IBattleStage.h"

#include "engine/base/Exceptions.h"

namespace AppBattle::Configs {

float StageConfig::LimitSeconds() {
    const auto& stage = BattleDataController::Instance().Stage();
    // An unset stage ends in an exception here, before the pointer is dereferenced.
    if (!stage) {
        throw Engine::NullReferenceException("StageConfig.LimitSeconds: the battle hand-off has no stage");
    }
    return static_cast<float>(stage->LimitTime());
}

} // namespace AppBattle::Configs
