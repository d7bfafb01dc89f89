#include "src/App/ServiceLocator/SceneBoundLocator.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace ServiceLocator {

SceneBinding::SceneBinding(std::vector<std::string> sceneWords, std::string messageWord)
    : m_sceneWords(std::move(sceneWords)), m_messageWord(std::move(messageWord)) {
    if (m_messageWord.empty() && !m_sceneWords.empty()) {
        m_messageWord = m_sceneWords.front();
    }
}

bool SceneBinding::Matches(std::string_view sceneName) const {
    for (const auto& word : m_sceneWords) {
        if (sceneName.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool SceneBinding::AcceptActiveScene(ServiceLocatorBase<>& locator) const {
    if (Matches(Engine::SceneManager::GetActiveScene().name())) {
        return true;
    }
    Engine::Log::Error(m_messageWord + "シーンのみで有効です。");
    locator.Dispose();
    return false;
}

void SceneBinding::BindToSceneUnload(ServiceLocatorBase<>& locator) {
    if (!AcceptActiveScene(locator)) {
        return;
    }
    // The watch belongs to this binding, which belongs to the locator: while the
    // handler can run, the locator is alive.
    m_sceneUnloaded = Engine::SceneManager::SceneUnloaded().Subscribe(
        [this, &locator](const Engine::Scene& scene) { OnSceneUnloaded(locator, scene.name()); });
}

void SceneBinding::OnSceneUnloaded(ServiceLocatorBase<>& locator, std::string_view sceneName) {
    if (!Matches(sceneName)) {
        return;
    }
    // Disposing may drop the provider's reference, the last one of a scene
    // locator; keep it (and so this binding) until the handler is done.
    const auto keepAlive = locator.weak_from_this().lock();
    m_sceneUnloaded.Dispose();
    locator.Dispose();
}

} // namespace ServiceLocator
