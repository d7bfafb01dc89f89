/*
 * Routes each back key event to one registered action, unless the tutorial blocks it. Registered
 * entries stay in registration order, and that order decides between entries of the same type.
 */
#include "src/Common/BackKeyManager.h"

#include "src/App/Android/ShowToastVeldeAndroid.h"
#include "src/App/SceneManager/SceneName.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Application/Tutorial/Locator/Locator.h"

#include "engine/base/Exceptions.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace Quarn::Common {

BackKeyManager::BackKeyManager(std::shared_ptr<IBackKeyEventHandler> eventHandler) {
    if (!eventHandler) return;
    const Rx::Observable<Rx::Unit> events = eventHandler->OnBackKeyEvent();
    if (events) m_Subscription = events.Subscribe([this] { OnBackKey(); });
}

// The subscription calls into this object and must not outlast it.
BackKeyManager::~BackKeyManager() { m_Subscription.Dispose(); }

std::shared_ptr<IBackKeyAction> BackKeyManager::RegisterAction(BackKeyActionType type, Callback action) {
    auto entry = std::make_shared<BackKeyAction>(type, std::move(action));
    backKeyActions.push_back(entry);
    return entry;
}

void BackKeyManager::UnRegisterAction(const std::shared_ptr<IBackKeyAction>& handle) {
    if (!handle) return;
    // Entries match by pointer, so the handle from RegisterAction is needed; an unknown or already
    // removed one changes nothing.
    const auto found = std::find(backKeyActions.begin(), backKeyActions.end(), handle);
    if (found != backKeyActions.end()) backKeyActions.erase(found);
}

void BackKeyManager::OnBackKey() {
    if (IsBlockedByTutorial()) {
        Quarn::Application::Android::ShowToastVeldeAndroid::ShowToast(CANT_USE_IN_TUTORIAL_MSG);
        return;
    }
    ExecuteAction();
}

bool BackKeyManager::IsBlockedByTutorial() {
    // Stays false when the locator or the tutorial system cannot be resolved, so the key is then
    // blocked everywhere but in the title scene.
    bool ended = false;
    if (const auto locator =
            ServiceLocator::ServiceLocatorProvider::Resolve<Quarn::Application::Tutorial::Locator::Locator>()) {
        try {
            const auto tutorial = locator->Resolve<Quarn::Application::Tutorial::ITutorialSystem>();
            ended = tutorial && tutorial->IsEnded();
        } catch (const Engine::KeyNotFoundException&) {
            ended = false;
        }
    }
    return !ended && Engine::SceneManager::GetActiveScene().name() != SceneNames::ToString(eSceneName::Title);
}

void BackKeyManager::ExecuteAction() {
    if (backKeyActions.empty()) return;
    // The most important kind; among its entries, the one registered last.
    std::shared_ptr<IBackKeyAction> chosen;
    for (const auto& entry : backKeyActions) {
        // A lower type value wins, and <= lets a later equal entry replace an earlier one: types
        // 2, 1, 1, 3 choose the third entry.
        if (!chosen || entry->Type() <= chosen->Type()) chosen = entry;
    }
    // Held while it runs: the action may unregister its own entry.
    const std::shared_ptr<IBackKeyAction> running = chosen;
    // A chosen entry with an empty callback still uses up the press; no other entry is tried.
    if (running->Action()) running->Action()(*running);
}

} // namespace Quarn::Common
