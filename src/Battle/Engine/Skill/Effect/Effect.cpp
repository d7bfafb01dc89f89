#include "src/Battle/Engine/Skill/Effect/Effect.h"

#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"

namespace Quarn::Domain::Battle::Skill::Effect {

Effect::Effect(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
               const Quarn::Domain::Skill::Effect::Effect& definition, const Engine::Guid& guid)
    : source(definition), m_Individual(individual), m_Guid(guid) {}

Effect::~Effect() {
    m_Tick.Dispose();
    m_Activated.Dispose();
}

void Effect::Start(const std::shared_ptr<AppBattle::IUpdater>& updater) {
    validCondition = ValidCondition::ValidConditionProvider::Get(m_Individual.lock(), source);
    ListenActivations();
    const auto ticks =
        updater
            ? updater
            : AppBattle::FindBattleService<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStartAnimationComplete);
    if (!ticks) return;
    // The subscription holds the effect, as a running effect has no other owner
    // until it registers; it lets go when the listening ends.
    m_Tick = ticks->OnUpdate().Subscribe([self = shared_from_this()](const float&) { self->Tick(); });
}

bool Effect::IsListening() const {
    if (isRevoked || isTerminated) return false;
    const auto target = m_Individual.lock();
    return target && target->Hp() > 0;
}

void Effect::ListenActivations() {
    m_Activated = validCondition->OnActivated().Subscribe([this] { OnActivated(); });
}

void Effect::OnActivated() {
    if (!IsListening()) {
        m_Activated.Dispose();
        return;
    }
    if (!endCondition) {
        std::unique_ptr<EndCondition::IEndCondition> specified;
        endCondition = validCondition->TryGetSpecifiedEndCondition(specified)
                           ? std::move(specified)
                           : EndCondition::EndConditionProvider::Get(*this);
    }
    Affect();
}

void Effect::Tick() {
    if (!IsListening()) {
        m_Tick.Dispose();
        return;
    }
    if (endCondition && endCondition->IsEnded()) {
        EndByCondition();
        return;
    }
    validCondition->Update();
}

void Effect::EndByCondition() {
    Terminate();
    if (!validCondition->IsRecyclable()) return;
    // Starts over: the fresh condition applies the effect again at its next
    // activation, with a fresh end condition. The old condition is only ever
    // ticked from here, so it is dropped without a word.
    m_Activated.Dispose();
    validCondition = ValidCondition::ValidConditionProvider::Get(m_Individual.lock(), source);
    isTerminated = false;
    endCondition.reset();
    ListenActivations();
}

void Effect::Affect() {
    const auto target = m_Individual.lock();
    if (!target) return;
    AffectedSubject.OnNext(target);
    Act(*target);
}

void Effect::Terminate() {
    if (const auto target = m_Individual.lock()) Undo(*target);
    isTerminated = true;
}

} // namespace Quarn::Domain::Battle::Skill::Effect
