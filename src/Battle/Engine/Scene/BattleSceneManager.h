#pragma once
// The battle scene's manager: from the creation of the scene to the opening of
// the result. Created, it installs the battle locator and takes its services;
// the scene transition then runs Initialize, which holds the battle paused
// while BattleSceneInitializer preloads the stage (on an object of that name,
// destroyed afterwards), after which the opening plays on battle time (1 s,
// 1 s, the HUD's entry animation, 0.5 s, the battle-start animation),
// BattleStart is published and wave 1 begins. Once the judge has decided it
// plays a slow motion (1 s of real time), waits 1.0 s (win) or 0.2 s (loss) of
// battle time, plays the win or lose animation and hands over to the result
// submission, which posts the result where one is due and opens the end dialog.
//
// Both machines stand still while the battle is paused or a tutorial step
// plays; an open dialog stops only the updaters. Pausing is taken only after
// the tutorial has ended and while the pause menu is not open; retiring sends
// the retire analytics, preselects the stage for the quest screen and returns to
// the quest selection without posting anything.
//
// Set-up is one unit: installing the battle locator, taking its services and
// Initialize's preloading and wiring either all succeed or the battle is not
// played. A failure (a duplicate deck unit, a stage that fails its checks) is
// logged, the battle locator is disposed, the rest of the scene is left asleep
// and, as soon as no scene change runs, the battle leaves for the quest
// selection; IsSetUpFailed() then holds and Initialize ends at once without
// setting IsInitialized.
//
// One lives at a time (Instance()); main thread only.

#include "src/App/SceneManager/AbstractSceneManager.h"
#include "src/App/SceneManager/ISceneInitializer.h"
#include "src/App/Time/WaitGameTimeObject.h"
#include "src/Battle/Engine/Event/EventPayloads.h"
#include "src/Battle/Engine/Scene/IBattleSceneNeighbours.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <memory>
#include <string>
#include <utility>

namespace Quarn::Application::Tutorial {
class ITutorialSystem;
} // namespace Quarn::Application::Tutorial
namespace Quarn::Common::Modal {
class IModalSystem;
} // namespace Quarn::Common::Modal
namespace Quarn::Domain::Battle::Translator {
class IBattleResultTranslator;
} // namespace Quarn::Domain::Battle::Translator

namespace AppBattle {

class BattleResultSubmission;
class IBattleJudge;
class IBattlePreloadLoader;
class IBossHpWatcher;
class IBattleSlowMotion;
class IEventBus;
class IEventObserver;
class IPhaseProgress;
class IStatistics;
class IUnitDataProvider;
class IUnitDeadWatcher;

class BattleSceneManager final : public CommonSceneManager::AbstractSceneManager, public ISceneInitializer {
public:
    enum class OpeningState {
        TutorialBattle1 = 0,
        TutorialBattle2 = 1,
        BattleUiAnimStart = 2,
        BattleUiAnimEnd = 3,
        BattleStartAnimStart = 4,
        BattleStartAnimEnd = 5,
        End = 6,
    };
    enum class eGameEndState {
        None = 0,
        SettlementSlowProductionWait = 1,
        SettlementProductionWait = 2,
        StageEndAnimationStart = 3,
        ResultStartProductionWait = 4,
        ResultEndProductionWait = 5,
        OpenResult = 6,
        End = 7,
    };

    // Image width of the battlefield once set up.
    static constexpr float BattlefieldImageWidth = 1150.0f;

    // `neighbours` must not be null.
    explicit BattleSceneManager(std::shared_ptr<IBattleSceneNeighbours> neighbours);
    ~BattleSceneManager() override;

    // The live scene manager, or null.
    static BattleSceneManager* Instance();

    // Signals once, and completes, when Initialize has finished.
    Rx::Observable<Rx::Unit> InitializedAsync() const { return _completeInitializeSubject; }
    bool IsInitialized() const { return m_IsInitialized; }
    // Whether the battle could not be set up (see above), and why.
    bool IsSetUpFailed() const { return m_SetUpFailed; }
    const std::string& SetUpFailure() const { return m_SetUpFailure; }
    OpeningState State() const { return m_State; }
    eGameEndState GameEndState() const { return m_GameEndState; }
    WaitGameTimeObject& SettlementProductionTime() { return *m_SettlementProductionTime; }
    std::shared_ptr<App::IAnimation> WinAnimation() const { return m_Neighbours->WinAnimation(); }
    std::shared_ptr<App::IAnimation> LoseAnimation() const { return m_Neighbours->LoseAnimation(); }
    IBattleSceneNeighbours& Neighbours() const { return *m_Neighbours; }

    bool BattlePause() const { return isPausing; }
    void Pause() { isPausing = true; }
    void Resume() { isPausing = false; }

    // The scene initialiser's routine, run by the scene transition.
    Engine::Routine Initialize() override;
    // What Initialize's preloading loads through; the real loaders unless set.
    void SetPreloadLoader(std::shared_ptr<IBattlePreloadLoader> loader) { m_PreloadLoader = std::move(loader); }

    // The end of the game-end sequence: posts the result and opens the dialog.
    void OpenResultModal();

#if QUARN_DEVELOPMENT_BUILD
    // Developer start-up of a battle started directly: holds the battle paused.
    void AwakeOnDebug();
    // Tells "デバッグバトル終了" / "タイトルに戻ります" and goes to the title when closed.
    void LoadSceneTitleOnDebug();
#endif

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Installs the battle locator and takes its services; throws what they throw.
    void SetUp();
    // Initialize's work after the preloading.
    void SetUpOpening();
    // The set-up failure: logged, nothing of the battle left running, the leave
    // for the quest selection due.
    void FailSetUp(const std::string& reason);
    // Leaves for the quest selection once no scene change runs.
    void LeaveAfterFailedSetUp();
    void StepOpening();
    void StepGameEnd();
    void OnPause();
    void OnRetire();
    void PublishSpeeds();
    // The dead-unit watcher always; the boss watcher over the player's record in
    // survival and event boss battles.
    void SetUpWatchers();

    Rx::Subject<Rx::Unit> _completeInitializeSubject;
    std::shared_ptr<IBattleSceneNeighbours> m_Neighbours;
    bool m_IsInitialized = false;
    OpeningState m_State = OpeningState::TutorialBattle1;
    eGameEndState m_GameEndState = eGameEndState::None;
    std::unique_ptr<WaitGameTimeObject> m_SettlementProductionTime = std::make_unique<WaitGameTimeObject>();
    WaitGameTimeObject _waitGameTime;
    std::shared_ptr<App::IAnimation> _resultAnimation;
    BastionPtr bastion;
    std::shared_ptr<IStatistics> statistics;
    std::shared_ptr<IBattleJudge> judge;
    std::shared_ptr<IPhaseProgress> phaseProgress;
    std::shared_ptr<IEventBus> eventBus;
    std::shared_ptr<IEventObserver> eventObserver;
    std::shared_ptr<IBattleSlowMotion> battleSlowMotion;
    std::shared_ptr<Quarn::Common::Modal::IModalSystem> modalSystem;
    std::shared_ptr<Quarn::Application::Tutorial::ITutorialSystem> tutorialSystem;
    std::shared_ptr<Quarn::Domain::Battle::Translator::IBattleResultTranslator> battleResultTranslator;
    std::shared_ptr<IUnitDataProvider> unitDataProvider;
    std::shared_ptr<IBossHpWatcher> bossHpWatcher;
    std::shared_ptr<IUnitDeadWatcher> unitDeadWatcher;
    std::unique_ptr<BattleResultSubmission> m_ResultSubmission;
    std::shared_ptr<IBattlePreloadLoader> m_PreloadLoader;
    bool isPausing = false;
    bool m_Ready = false;
    bool m_SetUpFailed = false;
    bool m_LeavePending = false;
    std::string m_SetUpFailure;
    bool m_SpeedsPublished = false;
    float m_PublishedGameSpeed = 0.0f;
    float m_PublishedPlayingGameSpeed = 0.0f;
    // Expires with the manager: a slow motion's callback that outlives it does nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
