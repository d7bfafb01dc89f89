/*
 * Runs a condition's Judge on each tick until it is met. Start makes the subscription, whose
 * predicate ends it at the first tick after SetJudged(true), and Reset replaces it with a new one.
 * The two static checks let derived classes hold back until the battle is set up.
 */
#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionBase.h"

#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Units/IUnitRegistry.h"

namespace AppBattle::VictoryConditions {

void VictoryConditionBase::Start() {
    updateDisposer = UpdateAsObservable.TakeWhile([this](const Rx::Unit&) { return !m_IsJudged; })
                         .Subscribe([this](const Rx::Unit&) { Judge(); });
}

// The flag is cleared before Start, whose predicate would otherwise end the new subscription at
// once. Disposing of the old one keeps a condition that was not yet met from judging twice a tick.
void VictoryConditionBase::Reset() {
    m_IsJudged = false;
    OnReset();
    updateDisposer.Dispose();
    Start();
}

bool VictoryConditionBase::IsSceneInitialized() {
    const auto* manager = BattleSceneManager::Instance();
    return manager != nullptr && manager->IsInitialized();
}

bool VictoryConditionBase::IsReadyBattle() {
    return Units::IUnitRegistry::Instance() != nullptr && IsSceneInitialized();
}

} // namespace AppBattle::VictoryConditions
