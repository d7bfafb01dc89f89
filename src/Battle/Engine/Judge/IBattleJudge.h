#pragma once
// The battle's one win-or-lose decision.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace AppBattle {

class IBattleJudge {
public:
    virtual ~IBattleJudge() = default;
    virtual bool IsWin() const = 0;
    virtual bool IsLose() const = 0;
    // Won or lost.
    virtual bool IsJudged() const = 0;
    // The decision, once: true for a win.
    virtual Rx::Observable<bool> OnJudged() const = 0;
    // The decision was taken back.
    virtual Rx::Observable<Rx::Unit> OnContinue() const = 0;
    // Takes the decision back and starts judging again.
    virtual void Continue() = 0;
};

} // namespace AppBattle
