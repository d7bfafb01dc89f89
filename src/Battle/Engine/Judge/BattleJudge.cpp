/*
 * Turns ticks into one decision: each tick asks the win conditions, then the lose conditions, and
 * the first one met sets its flag and is announced. A set flag ends the tick subscription at the
 * next tick. Continue clears the flags, resets the conditions and subscribes again.
 */
#include "src/Battle/Engine/Judge/BattleJudge.h"

#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionBuilder.h"

#include <utility>

namespace AppBattle {

BattleJudge::BattleJudge(const Rx::Observable<Rx::Unit>& ticks)
    : BattleJudge(ticks, VictoryConditions::VictoryConditionBuilder::BuildWinConditions(ticks),
                  VictoryConditions::VictoryConditionBuilder::BuildLoseConditions(ticks)) {}

BattleJudge::BattleJudge(const Rx::Observable<Rx::Unit>& ticks, ConditionList iWinConditions,
                         ConditionList iLoseConditions)
    : m_Ticks(ticks), winConditions(std::move(iWinConditions)), loseConditions(std::move(iLoseConditions)) {
    Subscribe();
}

void BattleJudge::Subscribe() {
    m_Update =
        m_Ticks.TakeWhile([this](const Rx::Unit&) { return !_isWin && !_isLose; }).Subscribe([this](const Rx::Unit&) {
            Judge();
        });
}

void BattleJudge::Judge() {
    for (const auto& condition : winConditions) {
        if (condition->IsJudged()) {
            // Set before the announcement, so a listener that reads IsWin already sees the result.
            SetWin(true);
            judgedSubject.OnNext(true);
            return;
        }
    }
    for (const auto& condition : loseConditions) {
        if (condition->IsJudged()) {
            SetLose(true);
            judgedSubject.OnNext(false);
            return;
        }
    }
}

// The flags are cleared before Subscribe, since one still set would end the new subscription on
// its first tick. The conditions are reset before it too, so that those that subscribe again in
// Reset come ahead of the judge on each tick.
void BattleJudge::Continue() {
    _isWin = false;
    _isLose = false;
    for (const auto& condition : winConditions) condition->Reset();
    for (const auto& condition : loseConditions) condition->Reset();
    Subscribe();
    continueSubject.OnNext(Rx::Unit{});
}

} // namespace AppBattle
