#include "src/Battle/Engine/HandOff/BattleDataController.h"

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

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

BattleDataController* BattleDataController::s_Current = nullptr;

BattleDataController& BattleDataController::MakeInstance() {
    BattleDataController& made =
        s_Instance.GetOr([] { return std::unique_ptr<BattleDataController>(new BattleDataController()); });
    // Registered after the instance's own reset, so it runs first (the newest
    // first): the pointer never outlives the instance.
    Engine::RegisterProcessStateReset("HandOffCurrent", [] { s_Current = nullptr; });
    s_Current = &made;
    return made;
}

float BattleDataController::PlayingGameSpeedAfterChange(std::int64_t frame) const {
    // The remembered updater is read through its pointer while both it and the
    // locator live, within the frame it was last read in; in a later frame
    // the list has changed, and the look-up may find another.
    if (speedUpdaterRead_ != nullptr && frame == speedLookupFrame_ && !speedLocator_.expired() &&
        !speedUpdater_.expired()) {
        return speedUpdaterRead_->IsActive() ? GameSpeed() : 0.0f;
    }
    return LookUpPlayingGameSpeed(frame);
}

float BattleDataController::LookUpPlayingGameSpeed(std::int64_t frame) const {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
    if (!locator) {
        return GameSpeed();
    }
    const auto updater = locator->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStart);
    speedLookupFrame_ = frame;
    speedLookupGeneration_ = ServiceLocator::ServiceLocatorProvider::Generation();
    speedLocator_ = locator;
    speedUpdater_ = updater;
    speedUpdaterRead_ = updater.get();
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
