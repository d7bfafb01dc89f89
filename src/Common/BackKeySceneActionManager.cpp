/*
 * Ties the back key to scene changes. Register puts one entry into the back-key registry and keeps
 * its handle, UnRegister hands that handle back, and a press runs SceneAction, which either opens
 * a yes/no dialog through Ask or loads a scene. The registry and the modal system are looked up in
 * the app locator at each use, so neither is held between calls.
 */
#include "src/Common/BackKeySceneActionManager.h"

#include "src/App/Locator/Locator.h"
#include "src/App/SceneManager/SceneName.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalYesNo.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Application.h"

namespace Quarn::Common {

namespace {

template <class T>
std::shared_ptr<T> FromAppLocator() {
    // A missing locator and a KeyNotFoundException for T both come out as null, so callers need
    // only one test. Other exceptions pass through.
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<T>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

// A question whose outside touch (and so the back key) counts as No, which does
// nothing.
void Ask(GameStrings::Key message, std::function<void()> yes) {
    const auto modal = FromAppLocator<Modal::IModalSystem>();
    if (!modal) {
        Engine::Log::Error("BackKeySceneActionManager: no modal system for the back-key question");
        return;
    }
    modal->Open(std::make_shared<Modal::ModalYesNo::Parameters>(
                    GameStrings::GetString(GameStrings::Key::ConfirmModalTitle), GameStrings::GetString(message),
                    std::move(yes), std::function<void()>{}, true),
                true);
}

} // namespace

std::shared_ptr<IBackKeyManager> BackKeySceneActionManager::Manager() { return FromAppLocator<IBackKeyManager>(); }

void BackKeySceneActionManager::Register() {
    // SceneAction has no branch for the battle scene, so this early return is what keeps a press
    // there from loading Home.
    if (Engine::SceneManager::GetActiveScene().name() == SceneNames::ToString(eSceneName::Battle)) return;
    const auto manager = Manager();
    if (!manager) {
        Engine::Log::Warning("BackKeySceneActionManager: no back-key manager is registered");
        return;
    }
    // The lambda captures nothing and calls a static method, so the entry does not depend on this
    // object's lifetime.
    backKeyAction = manager->RegisterAction(BackKeyActionType::LoadScene, [](const IBackKeyAction&) { SceneAction(); });
}

void BackKeySceneActionManager::UnRegister() {
    if (!backKeyAction) return;
    // The handle is dropped even when no registry is found, so a second call does nothing.
    if (const auto manager = Manager()) manager->UnRegisterAction(backKeyAction);
    backKeyAction.reset();
}

void BackKeySceneActionManager::SceneAction() {
    const std::string scene = Engine::SceneManager::GetActiveScene().name();
    if (scene == SceneNames::ToString(eSceneName::Title)) {
        Ask(GameStrings::Key::ConfirmModalMessageAppQuit, [] { Engine::Application::Quit(); });
    } else if (scene == SceneNames::ToString(eSceneName::Home)) {
        Ask(GameStrings::Key::ConfirmModalMessageTitleBack,
            [] { SceneTransition::Instance()->LoadLevel(eSceneName::Title); });
    } else {
        SceneTransition::Instance()->LoadLevel(eSceneName::Home);
    }
}

} // namespace Quarn::Common
