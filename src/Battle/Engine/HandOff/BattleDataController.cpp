#include "src/Battle/Engine/HandOff/BattleDataController.h"

#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/Validation/SpawnValidator.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Time.h"

#include <string>

namespace {
Engine::ProcessGlobal<BattleDataController> s_Instance{"BattleDataController"};
} // namespace

BattleDataController& BattleDataController::Instance() {
    return s_Instance.GetOr([] { return std::unique_ptr<BattleDataController>(new BattleDataController()); });
}

float BattleDataController::PlayingGameSpeed() const {
    const std::int64_t frame = Engine::Time::FrameCount();
    std::shared_ptr<const AppBattle::IUpdater> updater;
    if (frame == speedLookupFrame_ && !speedLocator_.expired()) {
        updater = speedUpdater_.lock();
    }
    if (!updater) {
        const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
        if (!locator) {
            return GameSpeed();
        }
        updater = locator->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStart);
        speedLookupFrame_ = frame;
        speedLocator_ = locator;
        speedUpdater_ = updater;
    }
    return updater->IsActive() ? GameSpeed() : 0.0f;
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
