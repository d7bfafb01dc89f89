#pragma once
// Builds the win and lose conditions of the hand-off's stage:
//
//   win:  OverLine, TimeOver or BossAssault by the stage's victory condition,
//         Assault for any other value
//   lose: BastionAssault, and TimeOver unless the stage is a hold-out
//         (TimeOver) stage
//
// Each list is validated; a failing one throws Engine::Exception with the
// reasons' text forms joined by "\n".

#include "src/Battle/Engine/Judge/VictoryConditions/IVictoryCondition.h"

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <memory>
#include <vector>

namespace AppBattle::VictoryConditions {

class VictoryConditionBuilder {
public:
    using ConditionList = std::vector<std::shared_ptr<IVictoryCondition>>;

    VictoryConditionBuilder() = delete;

    // The hand-off must hold a stage.
    static ConditionList BuildWinConditions(const Rx::Observable<Rx::Unit>& ticks);
    static ConditionList BuildLoseConditions(const Rx::Observable<Rx::Unit>& ticks);
    // Throws Engine::Exception when `conditions` fails validation.
    static void Validate(const ConditionList* conditions);

#if QUARN_DEVELOPMENT_BUILD
    // Appends a condition that the developer's battle menu decides.
    static void AddDebugConditions(ConditionList& conditions, bool isAlly, const Rx::Observable<Rx::Unit>& ticks);
#endif
};

} // namespace AppBattle::VictoryConditions
