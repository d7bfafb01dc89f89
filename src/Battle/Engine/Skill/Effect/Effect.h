#pragma once
// A running skill effect on one target unit, from its creation by a battle
// skill to its end.
//
// An effect waits for its valid condition, applies itself at each activation
// (making its end condition at the first one), and on each game-time tick of
// the battle's BattleStartAnimationComplete updater first asks its end
// condition, then ticks its valid condition. It hears activations and ticks
// only while it is neither revoked nor terminated and its target lives with HP
// above 0; the first item that finds this false ends that listening for good.
// An ended remaining-HP effect starts over with a fresh valid condition.
//
// The updater's subscription holds the effect: it lives as long as it listens
// (or until the updater goes), whoever else holds it. The target is held
// weakly; a target that is gone counts as dead. The definition is shared, not
// copied. A tick does only what can change: a condition that can do nothing
// more is not ticked, an end that never comes is not asked, and a time limit
// made in the effect's own tick is counted down by that tick rather than by a
// subscription of its own. Make effects with EffectProvider::Get. Main thread
// only.

#include "src/Battle/Engine/Skill/Effect.h"
#include "src/Battle/Engine/Skill/Effect/EndCondition/EndCondition.h"
#include "src/Battle/Engine/Skill/Effect/ValidCondition/ValidCondition.h"
#include "src/Battle/Engine/Skill/IEffect.h"
#include "src/Battle/Engine/Time/IUpdater.h"

#include "engine/base/RecyclingAllocator.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subject.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace Quarn::Domain::Battle::Skill::Effect {

class Effect : public IEffect,
               public std::enable_shared_from_this<Effect>,
               private ValidCondition::IValidCondition::IListener {
public:
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    std::shared_ptr<AppBattle::IndividualUnitData> Individual() const override { return m_Individual.lock(); }
    const std::string& ImageName() const override { return source.ImageName(); }
    Quarn::Domain::Skill::Effect::EffectType Type() const override { return source.Type(); }
    std::int32_t EffectValue() const override { return source.EffectValue(); }
    Quarn::Domain::Skill::Effect::ConditionType ConditionType() const override { return source.ConditionType(); }
    PartRate ConditionValue() const override { return source.ConditionValue(); }
    Quarn::Domain::Skill::Effect::EndType EndType() const override { return source.EndType(); }
    std::int32_t EndValue() const override { return source.EndValue(); }
    Engine::Guid Guid() const override { return m_Guid; }
    // The stream is made at the first call.
    Rx::Observable<std::shared_ptr<AppBattle::IndividualUnitData>> OnAffected() const override {
        if (!affectedSubject) affectedSubject.emplace();
        return *affectedSubject;
    }
    // Undoes what the kind did (unregisters it, lowers the maximum HP again) and
    // marks the effect ended; a revoked effect only marks itself, so that it
    // never takes off the effect that replaced it.
    void Terminate() final;
    void Revoke() final {
        isRevoked = true;
        Settle();
    }

    const std::string& Name() const { return source.Name(); }
    bool IsTerminated() const { return isTerminated; }
    bool IsRevoked() const { return isRevoked; }

    // Builds an effect of kind T and starts its life: it takes its valid
    // condition and listens to it and to the battle locator's
    // BattleStartAnimationComplete updater (or to `updater` when given).
    // Effects come and go with every skill execution, a few kinds over and
    // over: each kind's blocks are recycled.
    template <class T, class... Args>
    static std::shared_ptr<T> Create(const std::shared_ptr<AppBattle::IUpdater>& updater, Args&&... args) {
        auto effect = std::allocate_shared<T>(Engine::RecyclingAllocator<T>(), std::forward<Args>(args)...);
        effect->Start(updater);
        return effect;
    }

protected:
    // `definition` is not null.
    Effect(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
           std::shared_ptr<const Quarn::Domain::Skill::Effect::Effect> definition, const Engine::Guid& guid);

    // Publishes the target on OnAffected, then lets the kind act.
    void Affect();
    // What the kind does at an application.
    virtual void Act(AppBattle::IndividualUnitData& target) = 0;
    // What the kind undoes when it is terminated.
    virtual void Undo(AppBattle::IndividualUnitData& target) = 0;

    std::shared_ptr<IEffect> Self() { return shared_from_this(); }

private:
    // The receiver of the updater's ticks, inside the effect itself so that a
    // tick reads no block of its own; the subscription holds it through the
    // effect's own ownership. An error that reaches it is logged. A delivery
    // runs the tick in place on the effect (InPlace), so it reads the fields
    // below and not the receiver.
    class TickReceiver final : public Rx::IObserver<float> {
    public:
        explicit TickReceiver(Effect& effect) : m_Effect(&effect) {}
        void OnNext(const float& deltaSeconds) override { RunTick(m_Effect, deltaSeconds); }
        void OnError(std::exception_ptr error) override;
        void OnCompleted() override {}
        bool InPlace(Rx::detail::InPlaceCall<float>& call) const noexcept override {
            call.state = m_Effect;
            call.run = &RunTick;
            return true;
        }

    private:
        // The tick of the effect at `effect`.
        static void RunTick(void* effect, const float& deltaSeconds);

        Effect* m_Effect;
    };

    // What every tick reads, together and first, right behind the receiver:
    // most ticks read nothing of the effect past these.
    TickReceiver m_TickReceiver{*this};
    std::weak_ptr<AppBattle::IndividualUnitData> m_Individual;
    // The target while m_Individual has not expired.
    AppBattle::IndividualUnitData* m_Target = nullptr;
    bool isTerminated = false;
    bool isRevoked = false;
    // The valid condition still does something when ticked.
    bool conditionTicks = true;
    // There is an end condition other than a counted time limit, and it can end.
    bool endCanEnd = false;
    // The end condition is a time limit counted down by Tick, in m_Remaining.
    bool counted = false;
    // Inside Tick, while the valid condition is ticked.
    bool inTick = false;
    // What a tick has to do beyond checking that the target still lives, as
    // the three above and the revoking and terminating say (Settle keeps it):
    // nothing, or only the counting down of its time limit; a revoked or
    // terminated effect takes the whole tick, which ends its listening.
    enum class TickWork : std::uint8_t { Whole, None, Countdown };
    // A count of HP endings the rules states never reach.
    static constexpr std::uint64_t kNoHpEndings = ~std::uint64_t{0};
    TickWork tickWork = TickWork::Whole;
    // The activations have found the effect not listening: they are ignored
    // until a fresh condition starts over.
    bool activationsEnded = false;
    // The seconds left of the counted time limit.
    EndCondition::Countdown m_Remaining;
    // The rules states' count of HP endings (IndividualUnitData::HpEndings)
    // while the tick has nothing to do (TickWork::None) and has found the
    // target living with HP above 0 at it: while the count stays there, it
    // still is, so that such a tick is one compare; kNoHpEndings otherwise.
    std::uint64_t m_QuietAt = kNoHpEndings;
    // The same for a tick that only counts its time limit down
    // (TickWork::Countdown).
    std::uint64_t m_CountingAt = kNoHpEndings;
    ValidCondition::IValidCondition* validCondition = nullptr;
    const EndCondition::IEndCondition* endCondition = nullptr;

    std::shared_ptr<const Quarn::Domain::Skill::Effect::Effect> m_Definition;

protected:
    const Quarn::Domain::Skill::Effect::Effect& source;

private:
    void Start(const std::shared_ptr<AppBattle::IUpdater>& updater);
    // Neither revoked nor terminated, and the target alive with HP above 0.
    bool IsListening() const;
    // The target alive with HP above 0.
    bool TargetLives() const;
    void ListenActivations();
    void OnConditionActivated() override;
    // Takes a fresh valid condition of the definition.
    void TakeValidCondition();
    // The end condition of the first application.
    const EndCondition::IEndCondition* MakeEndCondition();
    // The whole tick; apart from the receiver's check of an effect that only
    // listens, so that check stays small.
    [[gnu::noinline]] void Tick(float deltaSeconds);
    void EndByCondition();
    // Works out tickWork again after conditionTicks, endCanEnd, counted,
    // isRevoked or isTerminated changed (the kept counts of another kind of
    // work are forgotten).
    void Settle() {
        tickWork = isRevoked || isTerminated ? TickWork::Whole
                   : conditionTicks          ? TickWork::Whole
                   : counted                 ? TickWork::Countdown
                   : endCanEnd               ? TickWork::Whole
                                             : TickWork::None;
        if (tickWork != TickWork::None) m_QuietAt = kNoHpEndings;
        if (tickWork != TickWork::Countdown) m_CountingAt = kNoHpEndings;
    }

    // The updater this effect ticks on (null without one).
    const AppBattle::IUpdater* m_TickSource = nullptr;
    // The conditions in use: the common kinds (a condition of the first tick,
    // no end) are held in place or shared, a time limit counted by the tick is
    // m_Remaining, the others are on the heap.
    std::optional<ValidCondition::ValidConditionNone> m_FirstTickCondition;
    std::unique_ptr<ValidCondition::IValidCondition> m_HeldValidCondition;
    std::unique_ptr<EndCondition::IEndCondition> m_HeldEndCondition;
    Engine::Guid m_Guid;
    mutable std::optional<Rx::Subject<std::shared_ptr<AppBattle::IndividualUnitData>>> affectedSubject;
    Rx::Disposable m_Tick;
};

} // namespace Quarn::Domain::Battle::Skill::Effect
