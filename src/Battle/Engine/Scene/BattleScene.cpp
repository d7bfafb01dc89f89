#include "src/Battle/Engine/Scene/BattleScene.h"

#include "src/Battle/Engine/Scene/BattleSceneManager.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <string>
#include <utility>

namespace AppBattle {

void BattleScene::Register(NeighboursFactory factory) {
    if (!factory) {
        throw Engine::ArgumentNullException("factory");
    }
    Engine::SceneManager::RegisterScene(std::string(SceneName), [factory = std::move(factory)](Engine::Scene) {
        const auto root = Engine::GameObject::Create("BattleSceneManager");
        root->AddComponent<Engine::Canvas>();
        const auto scaler = root->AddComponent<Engine::CanvasScaler>();
        scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({CanvasWidth, CanvasHeight});
        root->AddComponent<BattleSceneManager>(factory());
    });
}

} // namespace AppBattle
