/*
 * Chooses the condition objects for the stage's victory condition and checks each list before
 * handing it out. Each condition subscribes to `ticks` as it is constructed, so the lists must be
 * built before the judge subscribes to the same signal. Every stage gets one TimeOver condition,
 * as a win or as a loss, and its constructor throws without a stage timer, so the timer must be
 * registered first.
 */
#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionBuilder.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/VictoryConditions/Validation/ConditionsValidator.h"
#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionKinds.h"
#include "src/Battle/Presentation/Model/IBattleStage.h"

#include "engine/base/Exceptions.h"

namespace AppBattle::VictoryConditions {

namespace {

using Quarn::Domain::MasterModel::VictoryCondition;

// Read anew for each list, so the two lists fit together only while the hand-off keeps the same
// stage between the two builds.
VictoryCondition StageCondition() {
    const auto& stage = BattleDataController::Instance().Stage();
    if (!stage) {
        throw Engine::InvalidOperationException("VictoryConditionBuilder: the battle hand-off has no stage");
    }
    return stage->VictoryCondition();
}

} // namespace

VictoryConditionBuilder::ConditionList
VictoryConditionBuilder::BuildWinConditions(const Rx::Observable<Rx::Unit>& ticks) {
    ConditionList conditions;
    switch (StageCondition()) {
    case VictoryCondition::OverLine:
        conditions.push_back(std::make_shared<VictoryConditionOverLine>(ticks, true));
        break;
    case VictoryCondition::TimeOver:
        conditions.push_back(std::make_shared<VictoryConditionTimeOver>(ticks, true));
        break;
    case VictoryCondition::BossAssault:
        conditions.push_back(std::make_shared<VictoryConditionBossAssault>(ticks, true));
        break;
    // Assault and any unlisted value end here, so the win list holds exactly one condition
    // whatever the stage says.
    default:
        conditions.push_back(std::make_shared<VictoryConditionAssault>(ticks, true));
        break;
    }
    Validate(&conditions);
    return conditions;
}

VictoryConditionBuilder::ConditionList
VictoryConditionBuilder::BuildLoseConditions(const Rx::Observable<Rx::Unit>& ticks) {
    ConditionList conditions;
    conditions.push_back(std::make_shared<VictoryConditionBastionAssault>(ticks, false));
    // On a TimeOver stage the end of time is the win, so it must not count as a loss as well. An
    // OverLine stage gets BastionAssault and TimeOver here, a TimeOver stage BastionAssault alone.
    if (StageCondition() != VictoryCondition::TimeOver) {
        conditions.push_back(std::make_shared<VictoryConditionTimeOver>(ticks, false));
    }
    Validate(&conditions);
    return conditions;
}

// Gathers all reasons before throwing, so that one exception shows them together. A null list is
// accepted and reported as Empty.
void VictoryConditionBuilder::Validate(const ConditionList* conditions) {
    const auto reasons = Validation::ConditionsValidator(conditions).Validate();
    if (reasons.empty()) return;
    std::string message;
    for (const auto& reason : reasons) {
        if (!message.empty()) message += "\n";
        message += reason.ToString();
    }
    throw Engine::Exception(message);
}

#if QUARN_DEVELOPMENT_BUILD
// The list is not validated again here; a second call on the same list would make a later Validate
// report Duplicates.
void VictoryConditionBuilder::AddDebugConditions(ConditionList& conditions, bool isAlly,
                                                 const Rx::Observable<Rx::Unit>& ticks) {
    conditions.push_back(std::make_shared<VictoryConditionDebuggable>(ticks, isAlly));
}
#endif

} // namespace AppBattle::VictoryConditions
