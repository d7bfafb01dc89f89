#include "src/Battle/Engine/Time/Updater.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <memory>
#include <utility>

namespace AppBattle {

namespace {

// The hooks share the condition with the updater, so that a hook that outlives
// it (the scene ends first, the updater later) still calls a live predicate.
using SharedCondition = std::shared_ptr<const std::function<bool()>>;

// Computed anew by each hook, so a game speed changed between the two phases gives the streams
// different values in one frame. A 0.02 s frame at speed 0.1 gives 0.002.
float GameScaledDelta() { return Engine::Time::DeltaTime() * BattleDataController::Instance().GameSpeed(); }

// The hooks publish through their own subject handles from their own
// callbacks: a hook is not deleted while its callback runs, so its handle
// holds the subject through the delivery even if a handler drops the
// updater and with it every other handle.

class UpdateHook final : public Engine::Component {
public:
    UpdateHook(Rx::Subject<float> subject, SharedCondition condition)
        : m_subject(std::move(subject)), m_condition(std::move(condition)) {}

protected:
    void Update() override {
        if (*m_condition && (*m_condition)()) {
            m_subject.OnNextWhileHeld(GameScaledDelta());
        }
    }

private:
    Rx::Subject<float> m_subject;
    SharedCondition m_condition;
};

class LateStepHook final : public Engine::Component {
public:
    LateStepHook(Rx::Subject<float> subject, SharedCondition condition)
        : m_subject(std::move(subject)), m_condition(std::move(condition)) {}

protected:
    void LateUpdate() override {
        if (*m_condition && (*m_condition)()) {
            m_subject.OnNextWhileHeld(GameScaledDelta());
        }
    }

private:
    Rx::Subject<float> m_subject;
    SharedCondition m_condition;
};

} // namespace

Updater::Updater(std::function<bool()> iCondition) : condition(std::move(iCondition)) {
    // A copy: the member stays behind for IsActive, and state the predicate captured by value is
    // separate in the two.
    auto shared = std::make_shared<const std::function<bool()>>(condition);
    m_UpdateHook = Engine::GameObject::Create("Updater");
    m_UpdateHook->AddComponent<UpdateHook>(updateSubject, shared);
    m_LateStepHook = Engine::GameObject::Create("UpdaterLateStep");
    m_LateStepHook->AddComponent<LateStepHook>(lateStepSubject, shared);
}

Updater::~Updater() {
    for (const auto& hook : {m_UpdateHook, m_LateStepHook}) {
        if (hook) {
            Engine::Object::Destroy(hook);
        }
    }
}

bool Updater::IsActive() const { return condition ? condition() : false; }

} // namespace AppBattle
