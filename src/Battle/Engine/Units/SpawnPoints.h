#pragma once
// The two sides' spawn points, both read off the Bastion's view: new allies
// appear at the Bastion's anchored position, enemies ENEMY_SPAWN_DISTANCE (2000)
// to its right. The view is looked up in the scene until it is found, then
// kept; while there is none the position is the zero vector.

#include "src/Battle/Engine/Units/ISpawnPoint.h"

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace AppBattle::Units {

class BastionSpawnPoint : public ISpawnPoint {
public:
    Engine::Handle<Engine::RectTransform> BastionRectTransform();

protected:
    Engine::Vector3 BastionPosition();

private:
    Engine::Handle<Engine::RectTransform> _bastionRectTransform;
};

class AllySpawnPoint final : public BastionSpawnPoint {
public:
    Engine::Vector3 GetSpawnPosition() override { return BastionPosition(); }
};

class EnemySpawnPoint final : public BastionSpawnPoint {
public:
    Engine::Vector3 GetSpawnPosition() override;
};

} // namespace AppBattle::Units
