#include "src/Battle/Engine/Skill/Effect/Effect.h"

#include "src/Battle/Engine/Locator/BattleProperUpdater.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"

namespace Quarn::Domain::Battle::Skill::Effect {

Effect::Effect(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
               std::shared_ptr<const Quarn::Domain::Skill::Effect::Effect> definition, const Engine::Guid& guid)
    : m_Individual(individual), m_Target(individual.get()), m_Definition(std::move(definition)), source(*m_Definition),
      m_Guid(guid) {}

Effect::~Effect() { m_Tick.Dispose(); }

void Effect::TakeValidCondition() {
    if (source.ConditionType() == Quarn::Domain::Skill::Effect::ConditionType::None) {
        m_HeldValidCondition.reset();
        validCondition = &m_FirstTickCondition.emplace();
        return;
    }
    m_HeldValidCondition = ValidCondition::ValidConditionProvider::Get(m_Individual.lock(), source);
    validCondition = m_HeldValidCondition.get();
}

void Effect::Start(const std::shared_ptr<AppBattle::IUpdater>& updater) {
    TakeValidCondition();
    ListenActivations();
    std::shared_ptr<AppBattle::IUpdater> found;
    const std::shared_ptr<AppBattle::IUpdater>& ticks = updater ? updater : (found = AppBattle::BattleProperUpdater());
    if (!ticks) return;
    m_TickSource = ticks.get();
    // The subscription holds the effect, as a running effect has no other owner
    // until it registers; it lets go when the listening ends.
    m_Tick = ticks->OnUpdate().Subscribe(
        Rx::Observer<float>(std::shared_ptr<Rx::IObserver<float>>(shared_from_this(), &m_TickReceiver)));
}

void Effect::TickReceiver::OnError(std::exception_ptr error) { Rx::detail::ReportUnhandled(error); }

bool Effect::TargetLives() const {
    // Main thread only: a target not yet gone stays while this runs.
    return !m_Individual.expired() && m_Target->Hp() > 0;
}

bool Effect::IsListening() const { return !isRevoked && !isTerminated && TargetLives(); }

void Effect::ListenActivations() {
    activationsEnded = false;
    conditionTicks = validCondition->NeedsUpdates();
    Settle();
    validCondition->SetListener(this);
}

const EndCondition::IEndCondition* Effect::MakeEndCondition() {
    using Quarn::Domain::Skill::Effect::EndType;
    // The condition held in place, of the first tick, brings none.
    std::unique_ptr<EndCondition::IEndCondition> specified;
    if (m_HeldValidCondition && validCondition->TryGetSpecifiedEndCondition(specified)) {
        m_HeldEndCondition = std::move(specified);
        return m_HeldEndCondition.get();
    }
    // Never ends and keeps nothing: one serves every effect.
    static const EndCondition::EndConditionNone never;
    if (source.EndType() == EndType::None) return &never;
    if (inTick && source.EndType() == EndType::Seconds && m_TickSource != nullptr) {
        // Made inside this effect's tick on the very updater the limit counts
        // on: a subscription of its own would first hear the next tick, after
        // this effect's, so the effect counts each later tick down itself.
        if (AppBattle::BattleProperUpdaterAddress() == m_TickSource) {
            m_Remaining = EndCondition::Countdown(EndCondition::EndConditionSeconds::Seconds(source.EndValue()));
            counted = true;
            // The tick reads m_Remaining and asks no condition.
            return &never;
        }
    }
    m_HeldEndCondition = EndCondition::EndConditionProvider::Get(*this);
    return m_HeldEndCondition.get();
}

void Effect::OnConditionActivated() {
    if (activationsEnded) return;
    // Within the tick the condition only read what the tick had just found
    // listening before it told this.
    if (!inTick && !IsListening()) {
        activationsEnded = true;
        return;
    }
    if (!endCondition) {
        endCondition = MakeEndCondition();
        endCanEnd = endCondition->CanEnd();
        Settle();
    }
    Affect();
}

void Effect::Tick(float deltaSeconds) {
    if (!IsListening()) {
        m_Tick.Dispose();
        return;
    }
    if (counted ? !m_Remaining.IsRunning() : endCanEnd && endCondition->IsEnded()) {
        EndByCondition();
        return;
    }
    // A limit made by this tick first counts the next one.
    const bool counting = counted;
    if (conditionTicks) {
        inTick = true;
        validCondition->Update();
        inTick = false;
        conditionTicks = validCondition->NeedsUpdates();
        Settle();
    }
    if (counting && m_Remaining.IsRunning()) m_Remaining.Lose(deltaSeconds);
}

// The common ticks in place, as Tick would run them: an effect that still
// listens and has nothing more to do, or only a running time limit to count
// down (neither kind is revoked or terminated, as tickWork says). Any other
// goes through the whole tick, which checks the listening again.
void Effect::TickReceiver::RunTick(void* target, const float& deltaSeconds) {
    Effect& effect = *static_cast<Effect*>(target);
    // The most common tick of all: nothing to do, the target found living at
    // the count as it stands. Then a running time limit's, the target found
    // living so.
    const std::uint64_t endings = AppBattle::IndividualUnitData::HpEndings();
    if (effect.m_QuietAt == endings) return;
    if (effect.m_CountingAt == endings) {
        if (effect.m_Remaining.IsRunning()) {
            effect.m_Remaining.Lose(deltaSeconds);
            return;
        }
    } else if (effect.tickWork == TickWork::Countdown) {
        if (effect.TargetLives() && effect.m_Remaining.IsRunning()) {
            effect.m_CountingAt = endings;
            effect.m_Remaining.Lose(deltaSeconds);
            return;
        }
    } else if (effect.tickWork == TickWork::None) {
        if (effect.TargetLives()) {
            effect.m_QuietAt = endings;
            return;
        }
    }
    effect.Tick(deltaSeconds);
}

void Effect::EndByCondition() {
    Terminate();
    if (!validCondition->IsRecyclable()) return;
    // Starts over: the fresh condition applies the effect again at its next
    // activation, with a fresh end condition. The old condition is only ever
    // ticked from here, so it is dropped without a word.
    TakeValidCondition();
    isTerminated = false;
    counted = false;
    endCanEnd = false;
    endCondition = nullptr;
    m_HeldEndCondition.reset();
    ListenActivations();
}

void Effect::Affect() {
    const auto target = m_Individual.lock();
    if (!target) return;
    if (affectedSubject) affectedSubject->OnNext(target);
    Act(*target);
}

void Effect::Terminate() {
    // A replaced effect was taken off when its replacement came and holds
    // nothing: an end that reaches it (its owner's death) undoes nothing, as
    // its Guid is now the replacement's.
    if (!isRevoked) {
        if (const auto target = m_Individual.lock()) Undo(*target);
    }
    isTerminated = true;
    Settle();
}

} // namespace Quarn::Domain::Battle::Skill::Effect
