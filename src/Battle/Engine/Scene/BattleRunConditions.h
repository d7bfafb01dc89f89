#pragma once
// The run conditions of the battle's two updaters. Both hold in a frame only
// while a battle scene manager lives, the battle is not paused, no tutorial step
// plays, no dialog is open and the end animation has not begun (GameEndState
// before StageEndAnimationStart); the BattleStart one from the HUD entry
// animation on (State BattleUiAnimStart or later), the BattleStartAnimationComplete
// one only once the opening has ended (State End).
//
// A null modal system counts as no dialog open; a null tutorial system (a battle
// outside the tutorial) as no step playing.

#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Common/Modal/IModalSystem.h"

#include <functional>
#include <memory>

namespace AppBattle {

struct BattleRunConditions {
    static std::function<bool()>
    BattleStartUpdateCondition(std::shared_ptr<Quarn::Common::Modal::IModalSystem> modalSystem,
                               std::shared_ptr<Quarn::Application::Tutorial::ITutorialSystem> tutorialSystem);
    static std::function<bool()>
    UpdateCondition(std::shared_ptr<Quarn::Common::Modal::IModalSystem> modalSystem,
                    std::shared_ptr<Quarn::Application::Tutorial::ITutorialSystem> tutorialSystem);

    // The app-wide locator's modal system, or null.
    static std::shared_ptr<Quarn::Common::Modal::IModalSystem> FindModalSystem();
    // The tutorial locator's tutorial system, or null.
    static std::shared_ptr<Quarn::Application::Tutorial::ITutorialSystem> FindTutorialSystem();
};

} // namespace AppBattle
