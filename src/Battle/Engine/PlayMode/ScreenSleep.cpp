#include "src/Battle/Engine/PlayMode/ScreenSleep.h"

#include "src/App/ServiceLocator/IServiceLocator.h"
#include "src/Battle/Engine/PlayMode/IPlayMode.h"

#include "engine/core/SceneManager.h"
#include "engine/services/Application.h"

#include <memory>

namespace AppBattle {

namespace {

void ApplySleep(bool keepAwake) {
    Engine::Application::SetSleepTimeoutSeconds(keepAwake ? Engine::SleepTimeout::NeverSleep
                                                          : Engine::SleepTimeout::SystemSetting);
}

// Returns the time-out to the system's setting at the next change of the active
// scene, then ends itself. The subscription owns itself until it fires, so it
// outlives the battle's services.
void RestoreOnNextSceneChange() {
    auto subscription = std::make_shared<Rx::Disposable>();
    *subscription =
        Engine::SceneManager::ActiveSceneChanged().Subscribe([subscription](const Engine::ActiveSceneChange&) {
            ApplySleep(false);
            subscription->Dispose();
        });
}

} // namespace

ScreenSleep::ScreenSleep(const ServiceLocator::IServiceLocator& locator) {
    auto& autoSortie = locator.Resolve<PlayMode::IPlayMode>()->AutoSortie();
    m_AutoSortie = autoSortie.OnSwitched().Subscribe([](bool isOn) { ApplySleep(isOn); });
    ApplySleep(autoSortie.On());
    RestoreOnNextSceneChange();
}

} // namespace AppBattle
