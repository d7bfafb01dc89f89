#pragma once
// What the battle scene manager asks of the battle's presentation: the HUD's
// entry animation, the start, win and lose animations, the battlefield, the
// music, the pause menu, the loading screen, the result, the camera's target,
// the units' rarity auras and the reinforce sound. One instance is
// installed with the battle scene; the presentation replaces it call by call.

#include "src/Common/App/IAnimation.h"

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Quarn::Domain::Battle::Model {
class IBattleResult;
} // namespace Quarn::Domain::Battle::Model
namespace Quarn::Domain::QuestSelect::Model {
class IQuestModel;
class IEventStageModel;
} // namespace Quarn::Domain::QuestSelect::Model
namespace Quarn::Domain::Team::Model {
class ITeamDeckModel;
} // namespace Quarn::Domain::Team::Model

namespace AppBattle {

class IBattleSceneNeighbours {
public:
    virtual ~IBattleSceneNeighbours() = default;

    // The HUD root's entry animation.
    virtual void PlayHudStartAnimation() = 0;
    virtual bool IsHudStartAnimationPlaying() = 0;

    // The battle-start animation and the win and lose animations; never null.
    virtual std::shared_ptr<App::IAnimation> StartAnimation() = 0;
    virtual std::shared_ptr<App::IAnimation> WinAnimation() = 0;
    virtual std::shared_ptr<App::IAnimation> LoseAnimation() = 0;

    // The scrolling battlefield: the width of its picture, and back to its
    // start position.
    virtual void SetBattlefieldImageWidth(float width) = 0;
    virtual void MoveBattlefieldToStartPosition() = 0;
    // The rectangle the battlefield's automatic scrolling follows (the Bastion).
    virtual void SetAutoScrollTarget(const Engine::Handle<Engine::RectTransform>& target) = 0;

    // The aura of a unit of rarity 5 (Max) or 4 (Min), played on its rectangle.
    enum class AuraSize { Min, Max };
    virtual void PlayRarityAura(const Engine::Handle<Engine::RectTransform>& target, AuraSize size) = 0;

    // The battle music: the music of a wave (from 1), the end jingle.
    virtual void PlayWave(int wave) = 0;
    virtual void PlayEnd(bool isWin) = 0;
    // The sound of a unit's reinforce step or heal.
    virtual void PlayReinforce() = 0;

    // The pause menu dialog.
    virtual bool IsPauseMenuOpen() = 0;
    // Opens it with its open sound.
    virtual void OpenPauseMenu() = 0;

    // Hides the loading screen unless a server request is in flight.
    virtual void HideLoadingWhenIdle() = 0;

    // The end dialogs, each opened with its open sound. The result is what the
    // server's answer became; null when nothing was posted (a battle without a
    // quest). The Bastion's hit points are 0 after a loss.
    using BattleResultPtr = std::shared_ptr<Quarn::Domain::Battle::Model::IBattleResult>;
    // The result dialog of story, event and special battles.
    virtual void OpenBattleResult(BattleResultPtr result, int bastionHp) = 0;
    // The event boss result dialog.
    virtual void OpenEventBossBattleResult(BattleResultPtr result, int bastionHp) = 0;
    // Hands a survival battle's result to the survival result presenter.
    virtual void RequestSurvivalResult(BattleResultPtr result, int bastionHp) = 0;
    // The lose dialog of a lost story, event or special battle, with the
    // hand-off's quest, event stage (null but for event quests) and deck.
    virtual void OpenBattleLose(std::shared_ptr<Quarn::Domain::QuestSelect::Model::IQuestModel> quest,
                                std::shared_ptr<Quarn::Domain::QuestSelect::Model::IEventStageModel> eventStage,
                                std::shared_ptr<Quarn::Domain::Team::Model::ITeamDeckModel> deck) = 0;
};

} // namespace AppBattle
