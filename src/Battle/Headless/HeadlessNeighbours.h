#pragma once
// The battle's presentation for a battle run without a screen: every animation
// ends as soon as it has played (length 0), no music plays, the pause menu
// never opens (a pause is answered by resuming at once) and the end dialogs are
// printed, one line each, to the output it is given. What the dialogs were
// given stays readable for the caller: whether one has opened, which, and the
// result the server's answer became.
//
// Main thread only, as the battle.

#include "src/Battle/Engine/Scene/IBattleSceneNeighbours.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace Quarn::Headless {

// An animation of length 0: ended once played.
class InstantAnimation final : public App::IAnimation {
public:
    void Initialize() override { m_Played = false; }
    void Play() override { m_Played = true; }
    bool IsEnded() override { return m_Played; }
    float EndTime() override { return 0.0f; }

private:
    bool m_Played = false;
};

class HeadlessNeighbours final : public AppBattle::IBattleSceneNeighbours {
public:
    // `out` must outlive the neighbours.
    explicit HeadlessNeighbours(std::ostream& out);

    void PlayHudStartAnimation() override {}
    bool IsHudStartAnimationPlaying() override { return false; }
    std::shared_ptr<App::IAnimation> StartAnimation() override { return m_Start; }
    std::shared_ptr<App::IAnimation> WinAnimation() override { return m_Win; }
    std::shared_ptr<App::IAnimation> LoseAnimation() override { return m_Lose; }
    void SetBattlefieldImageWidth(float) override {}
    void MoveBattlefieldToStartPosition() override {}
    void SetAutoScrollTarget(const Engine::Handle<Engine::RectTransform>&) override {}
    void PlayRarityAura(const Engine::Handle<Engine::RectTransform>&, AuraSize) override {}
    void PlayWave(int) override {}
    void PlayEnd(bool) override {}
    void PlayReinforce() override {}
    bool IsPauseMenuOpen() override { return false; }
    void OpenPauseMenu() override;
    void HideLoadingWhenIdle() override {}
    void OpenBattleResult(BattleResultPtr result, int bastionHp) override;
    void OpenEventBossBattleResult(BattleResultPtr result, int bastionHp) override;
    void RequestSurvivalResult(BattleResultPtr result, int bastionHp) override;
    void OpenBattleLose(std::shared_ptr<Quarn::Domain::QuestSelect::Model::IQuestModel> quest,
                        std::shared_ptr<Quarn::Domain::QuestSelect::Model::IEventStageModel> eventStage,
                        std::shared_ptr<Quarn::Domain::Team::Model::ITeamDeckModel> deck) override;

    // Whether an end dialog (or the survival result) has opened, and which:
    // "result", "event boss result", "survival result" or "lose".
    bool IsEndDialogOpen() const { return !m_EndDialog.empty(); }
    const std::string& EndDialog() const { return m_EndDialog; }
    // The result the end dialog was given; null when none was (a loss that
    // posts nothing, a battle without a quest).
    const BattleResultPtr& EndResult() const { return m_EndResult; }

private:
    void End(std::string dialog, BattleResultPtr result, int bastionHp);

    std::ostream& m_Out;
    std::shared_ptr<InstantAnimation> m_Start = std::make_shared<InstantAnimation>();
    std::shared_ptr<InstantAnimation> m_Win = std::make_shared<InstantAnimation>();
    std::shared_ptr<InstantAnimation> m_Lose = std::make_shared<InstantAnimation>();
    std::string m_EndDialog;
    BattleResultPtr m_EndResult;
};

} // namespace Quarn::Headless
