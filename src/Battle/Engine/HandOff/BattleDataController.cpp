#include "src/Battle/Engine/HandOff/BattleDataController.h"

#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/Validation/SpawnValidator.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ProcessState.h"

#include <string>

namespace {
Engine::ProcessGlobal<BattleDataController> s_Instance{"BattleDataController"};
} // namespace

BattleDataController& BattleDataController::Instance() {
    return s_Instance.GetOr([] { return std::unique_ptr<BattleDataController>(new BattleDataController()); });
}

float BattleDataController::PlayingGameSpeed() const {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
    if (locator && !locator->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStart)->IsActive()) {
        return 0.0f;
    }
    return GameSpeed();
}

void BattleDataController::SetStage(StagePtr iStage, StageEnemyList iStageEnemies, QuestModelPtr iQuestModel,
                                    EventStageModelPtr iEventStageModel) {
    StageEnemies_ = std::move(iStageEnemies);
    Stage_ = std::move(iStage);
    QuestModel_ = std::move(iQuestModel);
    EventStageModel_ = std::move(iEventStageModel);

    const auto reasons = AppBattle::Validation::SpawnValidator(Stage_, StageEnemies_).Validate();
    if (reasons.empty()) {
        return;
    }
    std::string message;
    for (const auto& reason : reasons) {
        if (!message.empty()) {
            message += '\n';
        }
        message += reason.ToString();
    }
    throw Engine::Exception(message);
}
