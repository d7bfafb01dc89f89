#include "src/Battle/Engine/Scene/BattleScene.h"

#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/SystemInformation/BattleSystemInformation.h"
#include "src/Battle/Engine/Units/UnitManager.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <utility>

namespace AppBattle {

namespace {

// A layer of the lane: a point at the lane's lower left, so that anchored
// positions of what it holds are lane coordinates from there.
Engine::Handle<Engine::RectTransform> MakeLaneLayer(const char* name, const Engine::Handle<Engine::Transform>& parent) {
    const auto layer = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    const auto rect = layer->GetComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

// The unit manager's object over the whole canvas, with two lane layers (the
// first also holds the Bastion and the defence line) and the projectile layer
// above them.
void MakeUnitManager(const Engine::Handle<Engine::Transform>& parent) {
    Units::UnitManager::RegisterTemplates();
    const auto object = Engine::GameObject::Create<Engine::RectTransform>("UnitManager", parent);
    const auto rect = object->GetComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    const auto manager = object->AddComponent<Units::UnitManager>();
    manager->unitParents = {MakeLaneLayer("UnitLayer1", object->transform()),
                            MakeLaneLayer("UnitLayer2", object->transform())};
    manager->projectileParent = MakeLaneLayer("ProjectileLayer", object->transform());
}

} // namespace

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
        MakeUnitManager(root->transform());
        // The announcement banner, above the lane.
        Quarn::Presentation::Battle::View::BattleSystemInformation::Create(root->transform());
    });
}

} // namespace AppBattle
