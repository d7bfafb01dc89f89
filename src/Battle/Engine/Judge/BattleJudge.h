#pragma once
// The judge: the stage's win conditions and lose conditions (from
// VictoryConditionBuilder and the hand-off's stage), looked at once a tick of
// battle time until one is met. The win conditions come first, so a win and a
// loss met in the same tick count as a win; the conditions, built before the
// judge subscribes to the same ticks, have acted by the time it looks. The
// decision is announced once on OnJudged; IsWin and IsLose are never both true.
//
// Building it throws Engine::Exception when a condition list fails validation
// (empty, or two conditions of one class). Main thread only.

#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Judge/VictoryConditions/IVictoryCondition.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include <memory>
#include <vector>

namespace AppBattle {

class BattleJudge final : public IBattleJudge {
public:
    using ConditionList = std::vector<std::shared_ptr<VictoryConditions::IVictoryCondition>>;

    // `ticks`: one signal per tick of the BattleStartAnimationComplete updater.
    explicit BattleJudge(const Rx::Observable<Rx::Unit>& ticks);
    // With the lists given (already validated).
    BattleJudge(const Rx::Observable<Rx::Unit>& ticks, ConditionList winConditions, ConditionList loseConditions);
    ~BattleJudge() override { m_Update.Dispose(); }
    BattleJudge(const BattleJudge&) = delete;
    BattleJudge& operator=(const BattleJudge&) = delete;

    bool IsWin() const override { return _isWin; }
    bool IsLose() const override { return _isLose; }
    bool IsJudged() const override { return _isWin || _isLose; }
    Rx::Observable<bool> OnJudged() const override { return judgedSubject; }
    Rx::Observable<Rx::Unit> OnContinue() const override { return continueSubject; }
    void Continue() override;

    const ConditionList& WinConditions() const { return winConditions; }
    const ConditionList& LoseConditions() const { return loseConditions; }

private:
    void Subscribe();
    void Judge();
    void SetWin(bool value) { _isWin = value && !_isLose; }
    void SetLose(bool value) { _isLose = value && !_isWin; }

    Rx::Observable<Rx::Unit> m_Ticks;
    ConditionList winConditions;
    ConditionList loseConditions;
    bool _isWin = false;
    bool _isLose = false;
    Rx::Subject<bool> judgedSubject;
    Rx::Subject<Rx::Unit> continueSubject;
    Rx::Disposable m_Update;
};

} // namespace AppBattle
