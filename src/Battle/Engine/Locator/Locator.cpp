#include "src/Battle/Engine/Locator/Locator.h"

#include "src/Battle/Engine/AutoMode/AutoSortie.h"
#include "src/Battle/Engine/AutoMode/AutoStrategy.h"
#include "src/Battle/Engine/DamageAnimation/DamageAnimationPlayer.h"
#include "src/Battle/Engine/Event/EventBus.h"
#include "src/Battle/Engine/Frontline/Frontline.h"
#include "src/Battle/Engine/ItemDrop/ItemDropJudge.h"
#include "src/Battle/Engine/Judge/BattleJudge.h"
#include "src/Battle/Engine/Phase/AssaultSituation.h"
#include "src/Battle/Engine/Phase/PhaseProgress.h"
#include "src/Battle/Engine/Phase/Wave.h"
#include "src/Battle/Engine/PlayMode/PlayMode.h"
#include "src/Battle/Engine/PlayMode/ScreenSleep.h"
#include "src/Battle/Engine/Scene/BattleRunConditions.h"
#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/SortieCost/SortieCost.h"
#include "src/Battle/Engine/Statistics/Statistics.h"
#include "src/Battle/Engine/Strategy/Strategy.h"
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationPlayer.h"
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationPresenter.h"
#include "src/Battle/Engine/Team/Team.h"
#include "src/Battle/Engine/Time/BattleSlowMotion.h"
#include "src/Battle/Engine/Time/BattleTimer.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/Time/Updater.h"
#include "src/Battle/Engine/UnitData/UnitDataProvider.h"
#include "src/Battle/Engine/Units/EnemySkills.h"
#include "src/Battle/Engine/Units/SpawnPoints.h"
#include "src/Battle/Engine/Watcher/BossHpWatcher.h"
#include "src/Battle/Engine/Watcher/UnitDeadWatcher.h"
#include "src/Battle/Presentation/Translator/BattleResultTranslator.h"

#include <memory>

namespace AppBattle {

Locator::Locator() : SceneBoundLocator({"Battle"}) {}

void Locator::Installer::Install() {
    if (ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) {
        return;
    }
    const auto locator = ServiceLocator::Create<Locator>();
    if (!ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) {
        // Outside a battle scene the locator has already disposed itself.
        return;
    }

    // The modal system of the app-wide locator and the tutorial system of the
    // tutorial locator, which the run conditions of the two updaters read.
    const auto modalSystem = BattleRunConditions::FindModalSystem();
    const auto tutorialSystem = BattleRunConditions::FindTutorialSystem();

    // The registrations, in the order the services look each other up. A row
    // still to come names the work that brings it.
    //  1  IPlayMode
    locator->Register<PlayMode::IPlayMode>(std::make_shared<PlayMode::PlayMode>());
    //  2  IScreenSleep (looks up the play mode)
    locator->Register<IScreenSleep>(std::make_shared<ScreenSleep>(*locator));
    //  3  IEventObserver and 4 IEventBus: one event bus, both sides
    const auto eventBus = std::make_shared<EventBus>();
    locator->Register<IEventObserver>(eventBus);
    locator->Register<IEventBus>(eventBus);
    //  5  IWave (reads the hand-off's stage)
    const auto wave = std::make_shared<Wave>();
    locator->Register<IWave>(wave);
    //  6  IAssaultSituation (listens to the event bus)
    const auto assaultSituation = std::make_shared<AssaultSituation>(*eventBus);
    locator->Register<IAssaultSituation>(assaultSituation);
    //  7  IUpdater (BattleStart) and 8 IUpdater (BattleStartAnimationComplete)
    locator->Register<IUpdater>(
        UpdateType::BattleStart,
        std::make_shared<Updater>(BattleRunConditions::BattleStartUpdateCondition(modalSystem, tutorialSystem)));
    const auto battleUpdater =
        std::make_shared<Updater>(BattleRunConditions::UpdateCondition(modalSystem, tutorialSystem));
    locator->Register<IUpdater>(UpdateType::BattleStartAnimationComplete, battleUpdater);
    const Rx::Observable<Rx::Unit> battleTicks = battleUpdater->OnUpdate().AsUnitObservable();
    //  9  IBattleTimer on updater 8 (reads the hand-off's stage)
    locator->Register<IBattleTimer>(std::make_shared<BattleTimer>(*battleUpdater));
    // 10  IStatistics
    locator->Register<IStatistics>(std::make_shared<Statistics>());
    // 11  IDamageAnimationPlayer
    locator->Register<Quarn::Battle::IDamageAnimationPlayer>(std::make_shared<Quarn::Battle::DamageAnimationPlayer>());
    // 12  IFrontline on updater 8's ticks
    locator->Register<Frontline::IFrontline>(std::make_shared<Frontline::Frontline>(battleTicks));
    // 13  IBattleJudge on updater 8's ticks (its conditions find the timer and the bus)
    locator->Register<IBattleJudge>(std::make_shared<BattleJudge>(battleTicks));
    // 14  IUnitDataProvider: the stat sheets of the hand-off's deck and stage enemies
    const auto unitDataProvider = std::make_shared<UnitDataProvider>();
    locator->Register<IUnitDataProvider>(unitDataProvider);
    // 15  ISortieCost (Ally) and 16 ISortieCost (Enemy) on updater 8's frame times and the side's sheets
    const auto allySortieCost = std::make_shared<SortieCost>(Quarn::Domain::Units::Affiliation::Ally,
                                                             battleUpdater->OnUpdate(), unitDataProvider->Allies());
    locator->Register<ISortieCost>(Quarn::Domain::Units::Affiliation::Ally, allySortieCost);
    locator->Register<ISortieCost>(Quarn::Domain::Units::Affiliation::Enemy,
                                   std::make_shared<SortieCost>(Quarn::Domain::Units::Affiliation::Enemy,
                                                                battleUpdater->OnUpdate(),
                                                                unitDataProvider->Enemies()));
    // 17  ITutorialSortieCost (Ally): the ally pool of row 15
    locator->Register<ITutorialSortieCost>(Quarn::Domain::Units::Affiliation::Ally, allySortieCost);
    // 18  ISePlayer: SePlayer                                            - battle sound
    // 19  ITeam (Ally): the deploy slots over the unit data provider, paid from the ally pool of row 15
    locator->Register<Units::ITeam>(Quarn::Domain::Units::Affiliation::Ally,
                                    std::make_shared<Units::Team>(*unitDataProvider));
    // 20  IAutoSortie on updater 8's frame times, the play mode, the slots of row 19 and the ally pool
    locator->Register<AutoMode::IAutoSortie>(std::make_shared<AutoMode::AutoSortie>(
        battleUpdater->OnUpdate(), locator->Resolve<PlayMode::IPlayMode>(),
        locator->Resolve<Units::ITeam>(Quarn::Domain::Units::Affiliation::Ally), allySortieCost));
    // 21  IEnemySkills: the enemies' skill runners over the unit data provider
    locator->Register<Units::IEnemySkills>(std::make_shared<Units::EnemySkills>(*unitDataProvider));
    // 22  IPhaseProgress on updater 8, the bus, the wave and the assault situation
    locator->Register<IPhaseProgress>(
        std::make_shared<PhaseProgress>(*battleUpdater, *eventBus, *eventBus, wave, assaultSituation));
    // 23  IVoicePlayer: VoicePlayer                                      - battle sound
    // 24  IBgmPlayer: BgmPlayer                                          - battle sound
    // 25  ISpawnPoint (Ally) and 26 ISpawnPoint (Enemy), both read off the Bastion's view
    locator->Register<Units::ISpawnPoint>(Quarn::Domain::Units::Affiliation::Ally,
                                          std::make_shared<Units::AllySpawnPoint>());
    locator->Register<Units::ISpawnPoint>(Quarn::Domain::Units::Affiliation::Enemy,
                                          std::make_shared<Units::EnemySpawnPoint>());
    // 27  IAutoScrollTarget: AutoScrollTarget                            - battlefield and scrolling
    // 28  IBattleSlowMotion (listens to the event bus)
    locator->Register<IBattleSlowMotion>(std::make_shared<BattleSlowMotion>(*eventBus));
    // 29  IStrategy: Strategy on updater 8's frame times and the bus
    const auto strategy = std::make_shared<Strategy>(battleUpdater->OnUpdate(), *eventBus, *eventBus);
    locator->Register<IStrategy>(strategy);
    // 30  ITutorialStrategy: the strategy of row 29
    locator->Register<ITutorialStrategy>(strategy);
    // 31  IAutoStrategy on the bus's strategy progress, the phase progress and the play mode
    locator->Register<AutoMode::IAutoStrategy>(std::make_shared<AutoMode::AutoStrategy>(
        *eventBus, eventBus, locator->Resolve<IPhaseProgress>(), locator->Resolve<PlayMode::IPlayMode>()));
    // 32  IBattleSystemInformationUseCase: the announcement banners
    locator->Register<Quarn::Domain::Battle::UseCase::IBattleSystemInformationUseCase>(
        std::make_shared<Quarn::Domain::Battle::UseCase::BattleSystemInformationPlayer>());
    // 33  BattleSystemInformationPresenter, by its own class
    locator->Register<Quarn::Presentation::Battle::Presenter::BattleSystemInformationPresenter>(
        std::make_shared<Quarn::Presentation::Battle::Presenter::BattleSystemInformationPresenter>());
    // 34  IItemDropJudge: the chest plan of the hand-off's stage and drop count
    locator->Register<ItemDrop::IItemDropJudge>(std::make_shared<ItemDrop::ItemDropJudge>());
    // 35  IBattleResultTranslator
    locator->Register<Quarn::Domain::Battle::Translator::IBattleResultTranslator>(
        std::make_shared<Quarn::Domain::Battle::Translator::BattleResultTranslator>());
    // 36  ICanBattleSkipUseCase: QuestSelect::UseCase::CanBattleSkipUseCase - quest flow
    // 37  ICanBattleUseCase: QuestSelect::UseCase::CanBattleUseCase       - quest flow
    // 38  IBossHpWatcher and 39 IUnitDeadWatcher (with an empty dead-unit list); the
    // scene manager initialises both
    locator->Register<IBossHpWatcher>(std::make_shared<BossHpWatcher>());
    locator->Register<IUnitDeadWatcher>(std::make_shared<UnitDeadWatcher>());
    // 40  ISurvivalResultUseCase: SurvivalResultUseCase                  - survival result flow
    // 41  ISurvivalResultPresenter: SurvivalResultPresenter              - survival result flow
}

} // namespace AppBattle
