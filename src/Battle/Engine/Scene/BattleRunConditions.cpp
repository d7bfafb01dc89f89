/*
 * Builds the tests that tell the battle's updaters whether to run. Each returned condition owns
 * the modal and tutorial systems it was given and looks up the scene manager again at each call.
 * Runs holds the checks they share, and each condition adds its own demand on the opening state.
 * The Find methods fetch the two systems from their locators.
 */
#include "src/Battle/Engine/Scene/BattleRunConditions.h"

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"

#include "engine/base/Exceptions.h"

#include <utility>

namespace AppBattle {

namespace {

using Modal = std::shared_ptr<Quarn::Common::Modal::IModalSystem>;
using Tutorial = std::shared_ptr<Quarn::Application::Tutorial::ITutorialSystem>;

// What both conditions ask: a live manager, not paused, no tutorial step, no
// dialog, and the end animation not yet begun.
bool Runs(const BattleSceneManager* manager, const Modal& modalSystem, const Tutorial& tutorialSystem) {
    // The null test comes first and also covers the callers, which read the manager's state only
    // after Runs has returned true.
    if (manager == nullptr || manager->BattlePause()) return false;
    if (tutorialSystem && tutorialSystem->IsPlaying()) return false;
    if (modalSystem && modalSystem->Any()) return false;
    // Depends on the declaration order of the enum: a state placed before StageEndAnimationStart
    // lets the updaters run, a later one stops them.
    return manager->GameEndState() < BattleSceneManager::eGameEndState::StageEndAnimationStart;
}

} // namespace

std::function<bool()> BattleRunConditions::BattleStartUpdateCondition(Modal modalSystem, Tutorial tutorialSystem) {
    return [modalSystem = std::move(modalSystem), tutorialSystem = std::move(tutorialSystem)] {
        // Fetched at each call and not captured, so a condition that outlives the scene does not
        // keep an old manager pointer.
        const auto* manager = BattleSceneManager::Instance();
        return Runs(manager, modalSystem, tutorialSystem) &&
               manager->State() >= BattleSceneManager::OpeningState::BattleUiAnimStart;
    };
}

std::function<bool()> BattleRunConditions::UpdateCondition(Modal modalSystem, Tutorial tutorialSystem) {
    return [modalSystem = std::move(modalSystem), tutorialSystem = std::move(tutorialSystem)] {
        const auto* manager = BattleSceneManager::Instance();
        return Runs(manager, modalSystem, tutorialSystem) && manager->State() == BattleSceneManager::OpeningState::End;
    };
}

Modal BattleRunConditions::FindModalSystem() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    // A missing registration arrives as KeyNotFoundException and becomes null, which Runs accepts;
    // other exceptions pass through.
    try {
        return locator->Resolve<Quarn::Common::Modal::IModalSystem>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

Tutorial BattleRunConditions::FindTutorialSystem() {
    const auto locator =
        ServiceLocator::ServiceLocatorProvider::Resolve<Quarn::Application::Tutorial::Locator::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<Quarn::Application::Tutorial::ITutorialSystem>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace AppBattle
