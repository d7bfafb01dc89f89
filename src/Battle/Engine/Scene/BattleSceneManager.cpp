/*
 * Runs a battle scene from waking to the result dialog as two state machines polled from Update:
 * StepOpening plays the opening and, in its End state, lets StepGameEnd play the ending once the
 * judge has decided. OnAwake has to take the services first through SetUp; Start hooks the judge,
 * and Initialize finishes the wiring through SetUpOpening. m_Ready gates these later entry points
 * and isPausing holds both machines. Exceptions from the set-up steps are turned into text and end
 * in FailSetUp, after which Update's one remaining job is to leave the scene.
 */
#include "src/Battle/Engine/Scene/BattleSceneManager.h"

#include "src/App/SceneManager/SceneTransition.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Battle/Engine/Configs/PlayModeConfig.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Phase/IPhaseProgress.h"
#include "src/Battle/Engine/Scene/BattleResultSubmission.h"
#include "src/Battle/Engine/Scene/BattleRunConditions.h"
#include "src/Battle/Engine/Statistics/IStatistics.h"
#include "src/Battle/Engine/SystemInformation/IBattleSystemInformationUseCase.h"
#include "src/Battle/Engine/Time/IBattleSlowMotion.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Watcher/IBossHpWatcher.h"
#include "src/Battle/Engine/Watcher/IUnitDeadWatcher.h"
#include "src/Battle/Presentation/Initializer/BattleSceneInitializer.h"
#include "src/Battle/Presentation/Translator/IBattleResultTranslator.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Data/Master/Loader/MasterData.h"
#include "src/Data/User/EventBoss/EventBossTables.h"
#include "src/Data/User/Survival/SurvivalTables.h"
#include "src/Domain/QuestSelect/Data/QuestParameter.h"
#include "src/Domain/QuestSelect/Model/IEventStageModel.h"

#if QUARN_DEVELOPMENT_BUILD
#include "src/Common/Modal/ModalMessage.h"
#endif

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace AppBattle {

namespace {

// Not owning. Set in OnAwake rather than in the constructor, and cleared only while it still
// points at the manager going away, so the end of an old scene cannot wipe out a newer manager's
// entry.
BattleSceneManager* s_instance = nullptr;

using QuestType = Quarn::Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;

constexpr const char* UnknownFailure = "an unknown error";

// What a set-up step threw, or none when it went through.
std::optional<std::string> FailureOf(const std::function<void()>& step) {
    // A filled optional means failure even if its message is empty, so callers test the optional
    // and not the text. The message is copied because the exception ends with its handler.
    try {
        step();
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        return std::string(UnknownFailure);
    }
}

} // namespace

BattleSceneManager::BattleSceneManager(std::shared_ptr<IBattleSceneNeighbours> neighbours)
    : m_Neighbours(std::move(neighbours)) {
    // The member is checked because the parameter has been moved from. The rest of the class uses
    // m_Neighbours without a null check and relies on this one.
    if (!m_Neighbours) {
        throw Engine::ArgumentNullException("neighbours");
    }
}

// Defined here because deleting the BattleResultSubmission held by a unique_ptr needs the complete
// type, which the header only declares. The clean-up repeats OnDestroy's for a manager that goes
// without that call.
BattleSceneManager::~BattleSceneManager() {
    m_Subscriptions.Dispose();
    if (s_instance == this) s_instance = nullptr;
}

BattleSceneManager* BattleSceneManager::Instance() { return s_instance; }

void BattleSceneManager::OnAwake() {
    s_instance = this;
    if (App::MasterData::IsMastarDataNull()) {
        // Started in the battle scene: the title flow loads the master data
        // again. Nothing of the battle is set up, for the hand-off is empty too.
        Engine::Log::Warning("BattleSceneManager: master data is missing; loading Title");
        Engine::SceneManager::LoadScene("Title", Engine::LoadSceneMode::Single);
        // m_Ready stays false on this path, so Start, Update and Initialize do nothing while the
        // title loads. IsSetUpFailed() stays false too: this does not count as a set-up failure.
        return;
    }
    if (const auto failure = FailureOf([this] { SetUp(); })) FailSetUp(*failure);
}

void BattleSceneManager::SetUp() {
    Locator::Installer::Install();
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Locator>();
    if (!locator) {
        throw Engine::InvalidOperationException("BattleSceneManager: no battle locator outside a battle scene");
    }
    // These members are empty before this point and again after FailSetUp, so code that uses them
    // has to stand behind m_Ready.
    statistics = locator->Resolve<IStatistics>();
    judge = locator->Resolve<IBattleJudge>();
    phaseProgress = locator->Resolve<IPhaseProgress>();
    eventBus = locator->Resolve<IEventBus>();
    eventObserver = locator->Resolve<IEventObserver>();
    battleSlowMotion = locator->Resolve<IBattleSlowMotion>();
    battleResultTranslator = locator->Resolve<Quarn::Domain::Battle::Translator::IBattleResultTranslator>();
    unitDataProvider = locator->Resolve<IUnitDataProvider>();
    bossHpWatcher = locator->Resolve<IBossHpWatcher>();
    unitDeadWatcher = locator->Resolve<IUnitDeadWatcher>();
    // The announcement banners start listening.
    locator->Resolve<Quarn::Domain::Battle::UseCase::IBattleSystemInformationUseCase>()->RegisterEvent();

    // The handlers capture a bare this, so m_Subscriptions has to be disposed before the manager
    // is gone. A resume clears the flag unconditionally, whereas a pause must pass the checks in
    // OnPause.
    m_Subscriptions.Add(eventBus->OnPause().Subscribe([this](const Rx::Unit&) { OnPause(); }));
    m_Subscriptions.Add(eventBus->OnResume().Subscribe([this](const Rx::Unit&) { isPausing = false; }));
    m_Subscriptions.Add(eventBus->OnGameRetire().Subscribe([this](const Rx::Unit&) { OnRetire(); }));
    m_Subscriptions.Add(
        eventBus->OnCreatedBastion().Subscribe([this](const BastionPtr& created) { bastion = created; }));

    // Neither result is checked here, so a null does not fail the set-up; without a tutorial
    // system, Update and OnPause skip their tutorial conditions.
    modalSystem = BattleRunConditions::FindModalSystem();
    tutorialSystem = BattleRunConditions::FindTutorialSystem();

    // The Bastion is passed as a lookup and not as a value: the OnCreatedBastion handler fills the
    // member, and a copy taken now could miss it.
    m_ResultSubmission = std::make_unique<BattleResultSubmission>(
        BattleResultSubmission::Services{judge, m_Neighbours, battleResultTranslator, unitDataProvider, bossHpWatcher,
                                         unitDeadWatcher, [this] { return bastion; }});
    // Has to stay last: a throw from anything above leaves m_Ready false, and a half-wired manager
    // is not stepped.
    m_Ready = true;
}

// Reached from OnAwake or from either stage of Initialize, so it has to cope with services taken
// in part or a locator that was never installed.
void BattleSceneManager::FailSetUp(const std::string& reason) {
    Engine::Log::Error("BattleSceneManager: the battle could not be set up: " + reason +
                       "; leaving for the quest selection");
    m_SetUpFailed = true;
    m_SetUpFailure = reason;
    // With m_Ready false, Update stops right after its first line; m_LeavePending keeps that line
    // trying to leave.
    m_Ready = false;
    isPausing = true;
    m_LeavePending = true;
    // Handlers go before the services they listen to, and the submission before the locator is
    // disposed, so none of them acts on a service being taken down.
    m_Subscriptions.Dispose();
    m_ResultSubmission.reset();
    // Nothing of a half-built battle stays: its services go with the locator,
    // and the scene's other objects (the lane, the banner) do not wake.
    if (const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) locator->Dispose();
    statistics.reset();
    judge.reset();
    phaseProgress.reset();
    eventBus.reset();
    eventObserver.reset();
    battleSlowMotion.reset();
    battleResultTranslator.reset();
    unitDataProvider.reset();
    bossHpWatcher.reset();
    unitDeadWatcher.reset();
    bastion.reset();
    // Only the children are switched off, because this object's own Update still has to make the
    // leave.
    if (const auto self = transform()) {
        for (std::size_t i = 0; i < self->childCount(); ++i) {
            if (const auto child = self->GetChild(i)) child->gameObject()->SetActive(false);
        }
    }
}

// Tried on each Update until the transition can load. A failure in Initialize comes while the
// transition is still running that routine, so the load may have to wait. The flag is cleared just
// before the load, which is therefore requested once.
void BattleSceneManager::LeaveAfterFailedSetUp() {
    const auto transition = SceneTransition::Instance();
    if (!transition || !transition->CanLoadScene()) return;
    m_LeavePending = false;
    transition->LoadLevel(SceneTransition::eSceneName::QuestSelect);
}

void BattleSceneManager::Start() {
    if (!m_Ready) return;
    // The timer is reached through this at the verdict, so SetUpOpening may replace the object
    // after this subscription. The wait starts at the verdict but is first checked once the slow
    // motion has ended. Setting None starts the ending from its first step.
    m_Subscriptions.Add(judge->OnJudged().Subscribe([this](bool isWin) {
        m_GameEndState = eGameEndState::None;
        m_SettlementProductionTime->startTime(isWin ? 1.0f : 0.2f);
    }));
    PublishSpeeds();
}

void BattleSceneManager::OnDestroy() {
    m_Subscriptions.Dispose();
    if (s_instance == this) s_instance = nullptr;
}

// Sends a speed only when it differs from the last one sent. The first call sends both regardless,
// since a first speed of 0 would equal the members' initial 0.0f and go unsent. If the game speed
// reads 1, 1, 2 on three calls, the first and third send it.
void BattleSceneManager::PublishSpeeds() {
    const auto& handOff = BattleDataController::Instance();
    const float gameSpeed = handOff.GameSpeed();
    const float playingGameSpeed = handOff.PlayingGameSpeed();
    if (!m_SpeedsPublished || gameSpeed != m_PublishedGameSpeed) {
        m_PublishedGameSpeed = gameSpeed;
        eventObserver->ChangedGameSpeedSubject().OnNext(gameSpeed);
    }
    if (!m_SpeedsPublished || playingGameSpeed != m_PublishedPlayingGameSpeed) {
        m_PublishedPlayingGameSpeed = playingGameSpeed;
        eventObserver->ChangedPlayingGameSpeedSubject().OnNext(playingGameSpeed);
    }
    m_SpeedsPublished = true;
}

Engine::Routine BattleSceneManager::Initialize() {
    if (!m_Ready) co_return;
    // Frames go on while the preloading is awaited; the flag keeps Update from stepping the
    // opening meanwhile.
    isPausing = true;
    const auto object = Engine::GameObject::Create(std::string(BattleSceneInitializer::ObjectName));
    const auto initializer = object->AddComponent<BattleSceneInitializer>();
    initializer->SetLoader(m_PreloadLoader);
    bool failed = false;
    std::string failure;
    try {
        co_await initializer->StartInitialize();
    } catch (const std::exception& error) {
        failed = true;
        failure = error.what();
    } catch (...) {
        failed = true;
        failure = UnknownFailure;
    }
    // _completeInitializeSubject stays silent on this path, so whoever waits for it has to look at
    // IsSetUpFailed() as well.
    if (failed) {
        Engine::Object::Destroy(object);
        FailSetUp(failure);
        co_return;
    }
    // Sent before SetUpOpening: a subscriber called here still finds IsInitialized() false and the
    // battle paused.
    _completeInitializeSubject.OnNext(Rx::Unit{});
    _completeInitializeSubject.OnCompleted();
    Engine::Object::Destroy(object);
    // Nothing is awaited from here on, so no Update comes between this line and the end of
    // SetUpOpening. If that step fails, FailSetUp pauses the battle again.
    isPausing = false;
    if (const auto failure = FailureOf([this] { SetUpOpening(); })) FailSetUp(*failure);
}

void BattleSceneManager::SetUpOpening() {
    SetUpWatchers();

    m_Neighbours->PlayWave(1);
    m_State = OpeningState::TutorialBattle1;
    _waitGameTime.startTime(1.0f);
    if (statistics) statistics->Clear();
    m_Neighbours->SetBattlefieldImageWidth(0.0f);
    m_Neighbours->MoveBattlefieldToStartPosition();
    // Only stored here; observers hear of it when the next Update calls PublishSpeeds.
    BattleDataController::Instance().SetGameSpeed(Configs::PlayModeConfig::Instance().IsFastMode() ? 2.0f : 1.0f);
    // Replaces the object, so a reference taken earlier from SettlementProductionTime() is no
    // longer valid.
    m_SettlementProductionTime = std::make_unique<WaitGameTimeObject>();
    m_Neighbours->SetBattlefieldImageWidth(BattlefieldImageWidth);
    m_Neighbours->MoveBattlefieldToStartPosition();
    m_IsInitialized = true;
    m_Neighbours->HideLoadingWhenIdle();
}

// For other quest types, and without a quest, the boss watcher is not initialised here.
void BattleSceneManager::SetUpWatchers() {
    unitDeadWatcher->Initialize();
    const auto& handOff = BattleDataController::Instance();
    const auto& quest = handOff.QuestModel();
    if (!quest) return;
    if (quest->QuestType() == QuestType::Survival) {
        bossHpWatcher->Initialize(Quarn::Domain::User::SurvivalStageBattle::Instance());
    } else if (quest->QuestType() == QuestType::EventBoss) {
        // Without the event stage, or without a record of it, the bosses carry nothing.
        const auto& eventStage = handOff.EventStageModel();
        bossHpWatcher->Initialize(eventStage ? Quarn::Domain::User::EventBossStageBattleList::Instance()->GetStage(
                                                   eventStage->EventId(), eventStage->StageId())
                                             : nullptr);
    }
}

void BattleSceneManager::Update() {
    if (m_LeavePending) LeaveAfterFailedSetUp();
    if (!m_Ready) return;
    // Comes before the pause check, so a speed changed during a pause still reaches the observers.
    PublishSpeeds();
    if (isPausing || (tutorialSystem && tutorialSystem->IsPlaying())) return;
    StepOpening();
}

// Makes at most one state change per call. The waits share _waitGameTime, so a waiting state
// relies on an earlier step having started it: BattleUiAnimEnd starts the 0.5 that
// BattleStartAnimStart checks.
void BattleSceneManager::StepOpening() {
    switch (m_State) {
    case OpeningState::TutorialBattle1:
        if (_waitGameTime.checkWaitTime()) m_State = OpeningState::TutorialBattle2;
        break;
    case OpeningState::TutorialBattle2:
        _waitGameTime.startTime(1.0f);
        m_State = OpeningState::BattleUiAnimStart;
        break;
    case OpeningState::BattleUiAnimStart:
        if (_waitGameTime.checkWaitTime()) {
            m_Neighbours->PlayHudStartAnimation();
            m_State = OpeningState::BattleUiAnimEnd;
        }
        break;
    case OpeningState::BattleUiAnimEnd:
        if (!m_Neighbours->IsHudStartAnimationPlaying()) {
            _waitGameTime.startTime(0.5f);
            m_State = OpeningState::BattleStartAnimStart;
        }
        break;
    case OpeningState::BattleStartAnimStart:
        if (_waitGameTime.checkWaitTime()) {
            m_Neighbours->StartAnimation()->Play();
            m_State = OpeningState::BattleStartAnimEnd;
        }
        break;
    case OpeningState::BattleStartAnimEnd:
        if (m_Neighbours->StartAnimation()->IsEnded()) {
            // Changed before the notifications, so a handler that asks State() already sees End
            // and the start is announced once.
            m_State = OpeningState::End;
            eventObserver->BattleStartSubject().OnNext(Rx::Unit{});
            phaseProgress->BattleStart();
            m_Neighbours->PlayWave(1);
        }
        break;
    case OpeningState::End:
        if (judge->IsJudged()) StepGameEnd();
        break;
    }
}

void BattleSceneManager::StepGameEnd() {
    switch (m_GameEndState) {
    case eGameEndState::None: {
        // Set before the call, so that a callback run at once would not have its state
        // overwritten. The callback can also arrive during a pause; it only moves the state, and
        // the next unpaused Update acts on it.
        m_GameEndState = eGameEndState::SettlementSlowProductionWait;
        const std::weak_ptr<bool> alive = m_Alive;
        battleSlowMotion->PlaySlowMotion([this, alive] {
            if (!alive.expired()) m_GameEndState = eGameEndState::SettlementProductionWait;
        });
        break;
    }
    // Nothing to poll: only the slow motion's callback leads on from here.
    case eGameEndState::SettlementSlowProductionWait:
        break;
    case eGameEndState::SettlementProductionWait:
        if (m_SettlementProductionTime->checkWaitTime()) m_GameEndState = eGameEndState::StageEndAnimationStart;
        break;
    case eGameEndState::StageEndAnimationStart:
        m_GameEndState = eGameEndState::ResultStartProductionWait;
        // Kept in a member because the next state polls this same animation for its end.
        _resultAnimation = judge->IsWin() ? m_Neighbours->WinAnimation() : m_Neighbours->LoseAnimation();
        _resultAnimation->Initialize();
        _resultAnimation->Play();
        m_Neighbours->PlayEnd(judge->IsWin());
        break;
    case eGameEndState::ResultStartProductionWait:
        if (_resultAnimation->IsEnded()) m_GameEndState = eGameEndState::ResultEndProductionWait;
        break;
    case eGameEndState::ResultEndProductionWait:
        m_GameEndState = eGameEndState::OpenResult;
        break;
    case eGameEndState::OpenResult:
        // Moved on before the call, so the result is opened once even if opening it throws.
        m_GameEndState = eGameEndState::End;
        OpenResultModal();
        break;
    case eGameEndState::End:
        break;
    }
}

void BattleSceneManager::OpenResultModal() {
    if (!m_ResultSubmission) {
        Engine::Log::Error("BattleSceneManager: no result to open in a battle that was not set up");
        return;
    }
    m_ResultSubmission->OpenResultModal();
}

void BattleSceneManager::OnPause() {
    // Asks IsEnded and not IsPlaying as Update does, so a pause is also refused between two
    // tutorial steps.
    if (tutorialSystem && !tutorialSystem->IsEnded()) return;
    // isPausing also holds during preloading, so a pause request then opens no menu.
    if (m_Neighbours->IsPauseMenuOpen() || isPausing) return;
    m_Neighbours->OpenPauseMenu();
    isPausing = true;
}

void BattleSceneManager::OnRetire() {
    BattleResultSubmission::SendAnalyticsBattleRetire();
    const auto& handOff = BattleDataController::Instance();
    const auto& quest = handOff.QuestModel();
    const auto& eventStage = handOff.EventStageModel();
    if (quest) {
        const QuestType type = quest->QuestType();
        // The event stage's number counts only for the Event type; other types keep the quest's
        // own. With an event stage, the type, mode and event id come from it; without one the
        // event id is 0.
        const std::int32_t questStage =
            (type == QuestType::Event && eventStage) ? eventStage->StageId() : quest->StageId();
        auto& preselection = Quarn::Domain::QuestSelect::Data::QuestParameter::Instance();
        if (eventStage) {
            preselection.SetData(quest->ChapterId(), questStage, eventStage->QuestType(),
                                 static_cast<std::int32_t>(eventStage->StageMode()), eventStage->EventId());
        } else {
            preselection.SetData(quest->ChapterId(), questStage, type, static_cast<std::int32_t>(quest->StageMode()),
                                 0);
        }
    } else {
        // A missing quest only costs the preselection; the scene is left all the same.
        Engine::Log::Warning("BattleSceneManager: retiring a battle without a quest");
    }
    SceneTransition::Instance()->LoadLevel(SceneTransition::eSceneName::QuestSelect);
}

#if QUARN_DEVELOPMENT_BUILD
void BattleSceneManager::AwakeOnDebug() { isPausing = true; }

void BattleSceneManager::LoadSceneTitleOnDebug() {
    if (!modalSystem) {
        Engine::Log::Error("BattleSceneManager: no modal system for the debug battle's end");
        return;
    }
    // The closing callback captures nothing of the manager, so it does not depend on the manager
    // still being there.
    modalSystem->Open(std::make_shared<Quarn::Common::Modal::ModalMessage::Parameters>(
                          "デバッグバトル終了", "タイトルに戻ります", [] { SceneTransition::Instance()->ToTitle(); }),
                      true);
}
#endif

} // namespace AppBattle
