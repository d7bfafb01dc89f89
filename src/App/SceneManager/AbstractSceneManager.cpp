/*
 * Holds the start-up steps that scenes share: a fallback to the title scene when master data is
 * absent, registration of the back-key action, and a developer start-up path. The back-key action
 * is looked up through the locator at each use, not cached. The developer path needs a factory
 * installed beforehand; it makes a processor, waits until that reports itself ready, then runs the
 * scene's initializers one after another.
 */
#include "src/App/SceneManager/AbstractSceneManager.h"

#include "src/App/Diagnostics/FormattedLog.h"
#include "src/App/Locator/Locator.h"
#include "src/App/SceneManager/ISceneInitializer.h"
#include "src/App/SceneManager/SceneName.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/IBackKeySceneActionManager.h"
#include "src/Data/Master/Loader/MasterData.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <utility>

namespace CommonSceneManager {

namespace {

// Returned by reference so that the setter can assign into the same process-wide slot the start-up
// path reads. It is created on the first call, which spares it any dependence on static
// initialization order.
AbstractSceneManager::DebugInitializeProcessorFactory& Factory() {
    static Engine::ProcessGlobal<AbstractSceneManager::DebugInitializeProcessorFactory> s_Factory{
        "the debug initialiser factory"};
    return s_Factory.Get();
}

// Gives null both when there is no locator and when the locator lacks the action, so callers need
// one test. Other exceptions pass through.
std::shared_ptr<Quarn::Common::IBackKeySceneActionManager> BackKeySceneAction() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<Quarn::Common::IBackKeySceneActionManager>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace

void AbstractSceneManager::SetDebugInitializeProcessorFactory(DebugInitializeProcessorFactory factory) {
    Factory() = std::move(factory);
}

void AbstractSceneManager::OnAwake() {
    if (!App::MasterData::IsMastarDataNull()) return;
    const std::string_view title = SceneNames::ToString(eSceneName::Title);
    FormattedLog::LogScene("Master data is missing; loading {0}", title);
    Engine::SceneManager::LoadScene(title, Engine::LoadSceneMode::Single);
}

void AbstractSceneManager::RegisterBackKeySceneAction() {
    if (const auto action = BackKeySceneAction()) {
        action->Register();
    } else {
        Engine::Log::Warning("AbstractSceneManager: no back-key scene action is registered");
    }
}

void AbstractSceneManager::UnRegisterBackKeySceneAction() {
    if (const auto action = BackKeySceneAction()) {
        action->UnRegister();
    } else {
        Engine::Log::Warning("AbstractSceneManager: no back-key scene action is registered");
    }
}

void AbstractSceneManager::DebugSceneInitialize() {
    // Calling an empty std::function would throw, so a missing factory is logged and the start-up
    // ends here.
    if (!Factory()) {
        Engine::Log::Error("AbstractSceneManager: no developer start-up runner is installed");
        return;
    }
    m_initializeProcessor = Factory()();
    if (!m_initializeProcessor) {
        Engine::Log::Error("AbstractSceneManager: the developer start-up runner could not be made");
        return;
    }
    // The processor is shared between the member and the coroutine, so replacing the member on a
    // later call does not destroy the one still being waited on.
    StartCoroutine(ExecuteSceneInitialize(m_initializeProcessor));
}

// Takes the pointer by value: the coroutine frame then owns a share across its suspensions, where
// a reference could dangle.
Engine::Routine AbstractSceneManager::ExecuteSceneInitialize(std::shared_ptr<IDebugInitializeProcessor> processor) {
    // Polls once per frame. A processor that is ready at once costs no frame; one that never
    // becomes ready keeps the initializers from running.
    while (!processor->IsInitialized()) {
        co_await Engine::NextFrame{};
    }
    for (const Engine::Handle<ISceneInitializer>& initializer :
         Engine::Object::FindObjectsOfType<ISceneInitializer>(true)) {
        // The handle is resolved just before use, since an object found by the search may be gone
        // after the waits on earlier initializers.
        if (ISceneInitializer* target = initializer.Get()) {
            // Awaited inside the loop, so each initializer finishes before the next begins.
            co_await target->Initialize();
        }
    }
}

} // namespace CommonSceneManager
