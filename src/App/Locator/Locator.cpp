#include "src/App/Locator/Locator.h"

#include "src/App/Locator/EventBus.h"
#include "src/App/Locator/IEventObservable.h"
#include "src/App/Locator/IEventObserver.h"

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

#include <memory>

namespace App {

// The registration table. Its order is a dependency order: several services
// resolve earlier ones from this locator in their constructors, so an entry
// never moves above an entry it depends on (Install would then throw
// KeyNotFoundException). Entries marked "open" belong to features that are not
// in the client yet; each is registered at its own place when its feature lands.
void Locator::Install() {
    if (ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) {
        return;
    }
    const std::shared_ptr<Locator> locator = ServiceLocator::Create<Locator>();

    // 1. open: Quarn::Common::ModalCanvas::IModalCanvasLayer <- ModalCanvasLayer (modal windows)
    // 2. open: Quarn::Common::Modal::IModalSystem <- ModalSystem (modal windows)
    // 3. open: Quarn::Common::Modal::IClearable <- the same ModalSystem (modal windows)
    // 4. open: Quarn::Common::Modal::IObservable <- the same ModalSystem (modal windows)

    // 5, 6. The app event bus, under both of its sides.
    const auto eventBus = std::make_shared<EventBus>();
    locator->Register<IEventObservable>(eventBus);
    locator->Register<IEventObserver>(eventBus);

    // 7. open: IDropRewardTranslator <- DropRewardTranslator (quest detail)
    // 8. open: IEnemyCellTranslator <- EnemyCellTranslator (quest detail)
    // 9. open: ICharaDetailsTranslator <- CharaDetailsTranslator (unit details)
    // 10. open: IRankUpDetailsTranslator <- RankUpDetailsTranslator (unit details)
    // 11. open: ISkillDescriptionTranslator <- SkillDescriptionTranslator (skill description text)
    // 12. open: ICharaDetails <- CharaDetails, given the translator of 11; resolves 2, 9 and 10 (unit details)
    // 13. open: ICharaPreloader <- CharaPreloader (unit details)
    // 14. open: IUpdateBadgeUseCase <- UpdateBadgeUseCase (badge flags)
    // 15. open: IMissionProgressUpdater <- MissionProgressUpdater (missions)
    // 16. open: Quarn::Application::IComebackChecker <- ComebackChecker (returning-user check)
    // 17. open: IUserLevelUpHandler <- UserLevelUpHandler (level-up notice)
    // 18. open: IUserLevelUpRenderable <- UserLevelUpOpenPresenter (level-up notice)
    // 19. open: IUserLevelUpUseCase <- UserLevelUpUseCase; resolves 18 and 17 (level-up notice)
    // 20. open: IUnitReleaseHandler <- UnitReleaseHandler; resolves IEventObservable (unit-release notice)
    // 21. open: IUnitReleaseRenderable <- UnitReleaseOpenPresenter (unit-release notice)
    // 22. open: IUnitReleaseUseCase <- UnitReleaseUseCase; resolves 21 and 20 (unit-release notice)
    // 23. open: IUserLevelUpPresenter <- UserLevelUpPresenter; resolves 19 (level-up notice)
    // 24. open: IUnitReleasePresenter <- UnitReleasePresenter; resolves 22 (unit-release notice)
    // 25. open: ICharaPresenter <- CharaPresenter; resolves 12 (unit details)
    // 26. open: IScenarioTranslator <- ScenarioTranslator (story scenes)
    // 27. open: IScenarioUseCase <- ScenarioUseCase, given the translator of 26 (story scenes)

    // 28-30. open: the back-key services (back key handling), registered by
    // RegisterBackKeyManagementOnAndroid, the variant the client is built with:
    //   28. Quarn::Common::IBackKeyEventHandler <- BackKeyEventHandler
    //   29. Quarn::Common::IBackKeyManager <- BackKeyManager, given the handler of 28
    //   30. Quarn::Common::IBackKeySceneActionManager <- BackKeySceneActionManager
    // Its twin for other platforms, RegisterBackKeyManagementOnNotAndroid,
    // registers DummyBackKeyEventHandler, DummyBackKeyManager (built without
    // arguments) and DummyBackKeySceneActionManager under the same interfaces in
    // the same order.
}

void Locator::Dispose() {
    // open: the back-key event handler (28) is disposed here, before the base
    // disposal. It is resolved from this locator, not through the provider, and
    // skipped when it is not registered, so that disposing twice stays harmless.
    ServiceLocatorBase::Dispose();
}

} // namespace App
