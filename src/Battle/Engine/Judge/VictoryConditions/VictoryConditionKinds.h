#pragma once
// The kinds of victory condition. Each judges in a ready battle (the unit
// registry exists and the scene manager is initialised) and finds the services
// it reads in the battle locator when it judges; a service that is missing
// leaves it unmet.
//
//   Assault        all waves are broken through
//   BossAssault    the bosses of the last wave are gone (earlier waves do not count)
//   TimeOver       the whole seconds of the remaining stage time are below 1
//                  (only the scene manager need be initialised)
//   OverLine       the front-most living ally's centre has reached the centre of
//                  the enemy defence line (which exists from the last wave on);
//                  a win condition only
//   BastionAssault the Bastion died; a lose condition only

#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionBase.h"
#include "src/Battle/Engine/Time/Times.h"

#include "engine/rx/CompositeDisposable.h"

namespace AppBattle::VictoryConditions {

class VictoryConditionAssault final : public VictoryConditionBase {
public:
    VictoryConditionAssault(const Rx::Observable<Rx::Unit>& ticks, bool isAlly);

protected:
    void Judge() override;
};

class VictoryConditionBossAssault final : public VictoryConditionBase {
public:
    VictoryConditionBossAssault(const Rx::Observable<Rx::Unit>& ticks, bool isAlly);

protected:
    void Judge() override;
};

class VictoryConditionTimeOver final : public VictoryConditionBase {
public:
    // Listens to the battle locator's stage timer, which must be registered.
    VictoryConditionTimeOver(const Rx::Observable<Rx::Unit>& ticks, bool isAlly);
    ~VictoryConditionTimeOver() override { m_Timer.Dispose(); }

protected:
    void Judge() override;
    void OnReset() override { isTimeOver = false; }

private:
    bool isTimeOver = false;
    Rx::CompositeDisposable m_Timer;
};

class VictoryConditionOverLine final : public VictoryConditionBase {
public:
    // With `isAlly` false it logs "敵の勝利条件としては設定出来ません！！" and is never met.
    VictoryConditionOverLine(const Rx::Observable<Rx::Unit>& ticks, bool isAlly);

protected:
    void Judge() override;
};

class VictoryConditionBastionAssault final : public VictoryConditionBase {
public:
    // Listens to the battle event bus's DeadBastion. With `isAlly` true it logs
    // "プレイヤーの勝利条件としては設定出来ません！！" and is never met.
    VictoryConditionBastionAssault(const Rx::Observable<Rx::Unit>& ticks, bool isAlly);
    ~VictoryConditionBastionAssault() override { m_DeadBastion.Dispose(); }

protected:
    void Judge() override {}

private:
    Rx::CompositeDisposable m_DeadBastion;
};

#if QUARN_DEVELOPMENT_BUILD
// Met only when the developer's battle menu says so; never built in the
// product flow.
class VictoryConditionDebuggable final : public VictoryConditionBase {
public:
    VictoryConditionDebuggable(const Rx::Observable<Rx::Unit>& ticks, bool isAlly);
    // The debug menu's verdict.
    void SetJudgedByDebugMenu() { SetJudged(true); }

protected:
    void Judge() override {}
};
#endif

} // namespace AppBattle::VictoryConditions
