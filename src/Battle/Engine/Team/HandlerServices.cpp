/*
 * Helpers that slots and handlers use to reach battle-wide objects: the side's pool, the unit
 * manager and the scene. RunOnceWhen bridges the time until such an object is ready by polling on
 * every frame.
 */
#include "src/Battle/Engine/Team/HandlerServices.h"

#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/Units/UnitManager.h"

#include "engine/rx/Observable.h"

#include <memory>
#include <utility>

namespace AppBattle {

std::shared_ptr<ISortieCost> FindPool(Quarn::Domain::Units::Affiliation affiliation) {
    return FindBattleService<ISortieCost>(affiliation);
}

bool UnitManagerReady() {
    const auto* manager = Units::UnitManager::Instance();
    return manager != nullptr && manager->IsInitialized();
}

void RunOnceWhen(Rx::CompositeDisposable& subscriptions, std::function<bool()> condition,
                 std::function<void()> action) {
    // Both lambdas share this flag. It is set before the action runs, so an action that throws is
    // not run again, and TakeWhile ends the polling on the following frame. The subscription goes
    // to the caller's composite, whose disposal also cancels a wait still pending.
    auto done = std::make_shared<bool>(false);
    subscriptions.Add(Rx::Observable<>::EveryUpdate()
                          .TakeWhile([done](const long&) { return !*done; })
                          .Subscribe([done, condition = std::move(condition), action = std::move(action)](const long&) {
                              if (!condition()) return;
                              *done = true;
                              action();
                          }));
}

void PlayReinforceSound() {
    if (auto* scene = BattleSceneManager::Instance()) scene->Neighbours().PlayReinforce();
}

} // namespace AppBattle
