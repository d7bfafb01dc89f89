#pragma once
// The battle scene: its builder makes the battle scene manager's object under a
// canvas of the reference screen's 1334 × 750, with the presentation the
// factory gives, and under it the unit manager's object with the lane's two
// unit layers and its projectile layer. Register once at start-up, before a
// battle scene loads.
//
//     AppBattle::BattleScene::Register([] { return std::make_shared<MyNeighbours>(); });

#include "src/Battle/Engine/Scene/IBattleSceneNeighbours.h"

#include <functional>
#include <memory>
#include <string_view>

namespace AppBattle {

class BattleScene {
public:
    using NeighboursFactory = std::function<std::shared_ptr<IBattleSceneNeighbours>()>;

    static constexpr std::string_view SceneName = "Battle";
    static constexpr float CanvasWidth = 1334.0f;
    static constexpr float CanvasHeight = 750.0f;

    BattleScene() = delete;

    // Registers the scene "Battle"; each load asks `factory` for the scene's
    // presentation (which must not be null).
    static void Register(NeighboursFactory factory);
};

} // namespace AppBattle
