#pragma once
// The battle's preloading, run once by the battle scene manager before the
// opening, so that the pictures and models of the first seconds are in the
// sprite and template caches when the battle begins:
//
//   1. the background: the parts 1 to 3 of the stage's background, "{name}_{n}",
//      side by side; when the stage names none, or none of the three is there,
//      the parts of "battle_bg_{stage Id}" instead (whatever they give);
//   2. the player's units, one after another in slot order (empty slots and
//      unit id 0 skipped): the icon and the motion model side by side;
//   3. the enemies, one after another, once per stage enemy row (an enemy named
//      by three rows is warmed up three times): the motion model;
//   4. a release of the assets nothing uses any more, not waited for.
//
// A model is warmed up by making one instance and destroying it at once. A
// unit or enemy without its master row (the table lookup logs it) is skipped.
// Nothing that is missing stops the routine.
//
// A component on the scene object "BattleSceneInitializer" that the scene
// manager makes for it. Main thread only.

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Presentation/Initializer/BattlePreloadLoader.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace AppBattle {

class BattleSceneInitializer final : public Engine::Component {
public:
    static constexpr std::string_view ObjectName = "BattleSceneInitializer";
    // The background every stage falls back to: this and the stage's Id.
    static constexpr std::string_view FallbackBattleBgPrefix = "battle_bg_";

    // What the routine loads through; BattlePreloadLoader unless set. Null is
    // taken as BattlePreloadLoader.
    void SetLoader(std::shared_ptr<IBattlePreloadLoader> loader);

    // The whole preloading; ends when everything has been loaded or found
    // missing. Reads the hand-off and the battle locator's ally team.
    Engine::Routine StartInitialize();

private:
    Engine::Routine ResourceLoad();
    Engine::Routine LoadBackground();
    // The three parts of one background; sets *anyFound when one was there.
    Engine::Routine LoadBackgroundParts(std::string battleBgName, std::shared_ptr<bool> anyFound);
    Engine::Routine LoadAllies();
    Engine::Routine LoadAlly(int unitId);
    Engine::Routine LoadEnemies();
    Engine::Routine LoadEnemy(int enemyId);
    // Loads the model and destroys what it made; clears `loading` when done.
    void WarmUpModel(int skeletonImageId, bool isEnemy, const std::shared_ptr<bool>& loading);

    IBattlePreloadLoader& Loader();

    BattleDataController::StagePtr m_stageData;
    BattleDataController::StageEnemyList m_stageEnemyDataList;
    std::shared_ptr<IBattlePreloadLoader> m_Loader;
};

} // namespace AppBattle
