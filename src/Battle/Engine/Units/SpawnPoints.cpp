/*
 * Reads the Bastion's position afresh at each spawn through a rectangle kept once found, so the
 * spawn points follow a Bastion that moves.
 */
#include "src/Battle/Engine/Units/SpawnPoints.h"

#include "src/Battle/Engine/Configs/UnitConfig.h"
#include "src/Battle/Engine/View/Chara/Bastion.h"

#include "engine/core/GameObject.h"

namespace AppBattle::Units {

Engine::Handle<Engine::RectTransform> BastionSpawnPoint::BastionRectTransform() {
    if (!_bastionRectTransform) {
        if (const auto view = Engine::Object::FindObjectOfType<Quarn::View::Chara::Bastion>()) {
            _bastionRectTransform = view->SelfRectTransform();
        }
    }
    return _bastionRectTransform;
}

Engine::Vector3 BastionSpawnPoint::BastionPosition() {
    const auto rect = BastionRectTransform();
    return rect ? rect->anchoredPosition3D() : Engine::Vector3{};
}

Engine::Vector3 EnemySpawnPoint::GetSpawnPosition() {
    auto position = BastionPosition();
    // Only x is shifted; y and z stay the Bastion's, and without one the enemy appears at x 0 +
    // 2000.
    position.x += Configs::UnitConfig::ENEMY_SPAWN_DISTANCE;
    return position;
}

} // namespace AppBattle::Units
