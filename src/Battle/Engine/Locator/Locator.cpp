#include "src/Battle/Engine/Locator/Locator.h"

#include "src/Battle/Engine/Event/EventBus.h"
#include "src/Battle/Engine/PlayMode/PlayMode.h"
#include "src/Battle/Engine/PlayMode/ScreenSleep.h"
#include "src/Battle/Engine/Statistics/Statistics.h"
#include "src/Battle/Engine/Time/BattleSlowMotion.h"
#include "src/Battle/Engine/UnitData/UnitDataProvider.h"
#include "src/Battle/Presentation/Translator/BattleResultTranslator.h"

#include <memory>

namespace AppBattle {

Locator::Locator() : SceneBoundLocator({"Battle"}) {}

void Locator::Installer::Install() {
    if (ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) {
        return;
    }
    const auto locator = ServiceLocator::Create<Locator>();

    // The modal system of the app-wide locator and the tutorial system of the
    // tutorial locator, which the run conditions of the two updaters read, are
    // taken here together with the battle scene loop.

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
    //  5  IWave: AppBattle::Wave                                         - battle scene loop
    //  6  IAssaultSituation: AppBattle::AssaultSituation                 - battle scene loop
    //  7  IUpdater (BattleStart): Updater with battleStartUpdateCondition - battle scene loop
    //  8  IUpdater (BattleStartAnimationComplete): Updater with updateCondition - battle scene loop
    //  9  IBattleTimer: BattleTimer on updater 8                         - battle scene loop
    // 10  IStatistics
    locator->Register<IStatistics>(std::make_shared<Statistics>());
    // 11  IDamageAnimationPlayer: Quarn::Battle::DamageAnimationPlayer   - units on the lane
    // 12  IFrontline: Frontline::Frontline on updater 8's ticks          - battle scene loop
    // 13  IBattleJudge: BattleJudge on updater 8's ticks                 - battle scene loop
    // 14  IUnitDataProvider: the stat sheets of the hand-off's deck and stage enemies
    locator->Register<IUnitDataProvider>(std::make_shared<UnitDataProvider>());
    // 15  ISortieCost (Ally): SortieCost for Ally                        - sortie points
    // 16  ISortieCost (Enemy): SortieCost for Enemy                      - sortie points
    // 17  ITutorialSortieCost (Ally): the ally pool of row 15            - sortie points
    // 18  ISePlayer: SePlayer                                            - battle sound
    // 19  ITeam (Ally): Units::Team over the unit data provider          - team slots and deploy
    // 20  IAutoSortie: AutoMode::AutoSortie                              - auto mode
    // 21  IEnemySkills: Units::EnemySkills over the unit data provider   - enemy spawning
    // 22  IPhaseProgress: PhaseProgress                                  - battle scene loop
    // 23  IVoicePlayer: VoicePlayer                                      - battle sound
    // 24  IBgmPlayer: BgmPlayer                                          - battle sound
    // 25  ISpawnPoint (Ally): Units::AllySpawnPoint                      - units on the lane
    // 26  ISpawnPoint (Enemy): Units::EnemySpawnPoint                    - units on the lane
    // 27  IAutoScrollTarget: AutoScrollTarget                            - battlefield and scrolling
    // 28  IBattleSlowMotion (listens to the event bus)
    locator->Register<IBattleSlowMotion>(std::make_shared<BattleSlowMotion>(*eventBus));
    // 29  IStrategy: Strategy                                            - strategy attack
    // 30  ITutorialStrategy: the same strategy                           - strategy attack
    // 31  IAutoStrategy: AutoMode::AutoStrategy                          - auto mode
    // 32  IBattleSystemInformationUseCase: BattleSystemInformationPlayer - announcement banners
    // 33  BattleSystemInformationPresenter                               - announcement banners
    // 34  IItemDropJudge: ItemDrop::ItemDropJudge                        - item drops
    // 35  IBattleResultTranslator
    locator->Register<Quarn::Domain::Battle::Translator::IBattleResultTranslator>(
        std::make_shared<Quarn::Domain::Battle::Translator::BattleResultTranslator>());
    // 36  ICanBattleSkipUseCase: QuestSelect::UseCase::CanBattleSkipUseCase - quest flow
    // 37  ICanBattleUseCase: QuestSelect::UseCase::CanBattleUseCase       - quest flow
    // 38  IBossHpWatcher: BossHpWatcher                                  - death and boss HP watchers
    // 39  IUnitDeadWatcher: UnitDeadWatcher (empty dead-unit list)       - death and boss HP watchers
    // 40  ISurvivalResultUseCase: SurvivalResultUseCase                  - survival result flow
    // 41  ISurvivalResultPresenter: SurvivalResultPresenter              - survival result flow
}

} // namespace AppBattle
