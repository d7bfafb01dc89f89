#pragma once
// Base of the victory conditions: judges once a tick of battle time until the
// condition is met, then stops listening; Reset clears it and listens again.
// A derived class subscribes in its constructor by calling Start().

#include "src/Battle/Engine/Judge/VictoryConditions/IVictoryCondition.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace AppBattle::VictoryConditions {

class VictoryConditionBase : public IVictoryCondition {
public:
    ~VictoryConditionBase() override { updateDisposer.Dispose(); }
    VictoryConditionBase(const VictoryConditionBase&) = delete;
    VictoryConditionBase& operator=(const VictoryConditionBase&) = delete;

    bool IsJudged() const override { return m_IsJudged; }
    bool IsAlly() const override { return m_IsAlly; }
    void Reset() override;

protected:
    VictoryConditionBase(const Rx::Observable<Rx::Unit>& ticks, bool isAlly)
        : UpdateAsObservable(ticks), m_IsAlly(isAlly) {}

    // Subscribes to the ticks, judging on each while not met.
    void Start();
    virtual void Judge() = 0;
    // The kind's own part of Reset.
    virtual void OnReset() {}
    void SetJudged(bool value) { m_IsJudged = value; }

    // True in a battle whose unit registry exists and whose scene manager is
    // initialised.
    static bool IsReadyBattle();
    // True when the scene manager exists and is initialised.
    static bool IsSceneInitialized();

    Rx::Observable<Rx::Unit> UpdateAsObservable;

private:
    Rx::Disposable updateDisposer;
    bool m_IsJudged = false;
    bool m_IsAlly = false;
};

} // namespace AppBattle::VictoryConditions
