#pragma once
// The rules state of one unit on the lane: its hit points, maximum HP and attack
// derived from its stat sheet, reinforce level and buffs, its knock-back
// resistance and state machine, and the ten streams on which everything that
// happens to it is published, synchronously and in subscription order.
//
// Build it with std::make_shared: the damage results it publishes name it as
// their receiver. Its subscriptions to the stat sheet and the battle event bus
// sit together until Dispose() ends them; the unit's creation ends it with
// the unit's object, so redeploys and spawns do not pile up listeners for the
// rest of the battle. Main thread only.

#include "src/Battle/Engine/Damage/IDamageable.h"
#include "src/Battle/Engine/Damage/KnockBackPower.h"
#include "src/Battle/Engine/Damage/PreDamage.h"
#include "src/Battle/Engine/Skill/SkillStatus.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/DamageCalculator.h"
#include "src/Battle/Engine/Units/KnockBackDamageCalculator.h"
#include "src/Battle/Engine/Units/UnitState.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace AppBattle {

class IEventBus;

// A stream of a unit's that is made when first listened to: most of a unit's
// streams have no listener in a battle, and until one comes nothing can hear
// what is told, so it goes nowhere and nothing is allocated for it.
template <class T>
class LazySubject {
public:
    Rx::Observable<T> Observe() const {
        if (!m_Subject) m_Subject.emplace();
        return *m_Subject;
    }
    bool HasObservers() const { return m_Subject && m_Subject->HasObservers(); }
    void OnNext(const T& value) const {
        if (m_Subject) m_Subject->OnNext(value);
    }

private:
    mutable std::optional<Rx::Subject<T>> m_Subject;
};

// A stream of a unit's whose first listeners are the unit's own (its
// creation's handlers): each of its up to `Leads` handlers (the leads) hears
// each value first, in the order they came, by a plain call, in place of the
// stream's first subscriptions. The first ask for the stream (Observe) makes
// the leads those first subscriptions, so that later listeners hear each value
// behind them as they would have; until then nothing else can listen, so a
// value reaches the leads alone, and the stream itself is made at that first
// ask. A lead that throws has its error reported and hears nothing more, as
// its subscription would be dropped, while the others go on; EndLead lets them
// all go. Main thread only.
template <class T, std::size_t Leads = 1>
class LeadSubject {
public:
    using Lead = std::function<void(const T&)>;

    Rx::Observable<T> Observe() const {
        if (!m_Subject) m_Subject.emplace();
        if (m_Leading) {
            m_Leading = false;
            for (std::size_t i = 0; i < m_LeadCount; ++i) {
                if (m_LeadDropped[i]) continue;
                m_LeadSubscriptions[i] = m_Subject->Subscribe([this, i](const T& value) { RunLead(i, value); });
            }
        }
        return *m_Subject;
    }
    bool HasObservers() const { return m_Leading || (m_Subject && m_Subject->HasObservers()); }
    // Observe has been called, or a lead set: SetLead would refuse a single lead.
    bool Taken() const { return m_Subject.has_value() || m_LeadCount > 0; }
    void OnNext(const T& value) const {
        if (m_Leading) {
            // Each lead hears the value, also one that comes after another
            // lead asked for the stream while hearing it: they were all
            // listening before it was told.
            const std::size_t count = m_LeadCount;
            for (std::size_t i = 0; i < count; ++i) RunLead(i, value);
        } else if (m_Subject) {
            m_Subject->OnNext(value);
        }
    }

    // Refused once `Leads` leads were set and once the stream was asked for:
    // whoever asked may subscribe to it at any time after.
    bool SetLead(Lead lead) {
        if (m_LeadCount == Leads || !lead || m_Subject) return false;
        m_Leads[m_LeadCount++] = std::move(lead);
        m_Leading = true;
        return true;
    }
    // A lead set after it hears nothing.
    void EndLead() {
        m_Leading = false;
        m_LeadDropped.fill(true);
        for (auto& subscription : m_LeadSubscriptions) subscription.Dispose();
    }

private:
    void RunLead(std::size_t i, const T& value) const {
        if (m_LeadDropped[i]) return;
        try {
            m_Leads[i](value);
        } catch (...) {
            // Kept, not let go: a value told from inside it may still be running it.
            m_LeadDropped[i] = true;
            if (++m_LeadsDropped == m_LeadCount && m_Leading) m_Leading = false;
            Rx::detail::ReportUnhandled(std::current_exception());
        }
    }

    mutable std::optional<Rx::Subject<T>> m_Subject;
    std::array<Lead, Leads> m_Leads;
    mutable std::array<Rx::Disposable, Leads> m_LeadSubscriptions;
    mutable std::array<bool, Leads> m_LeadDropped{};
    std::size_t m_LeadCount = 0;
    mutable std::size_t m_LeadsDropped = 0;
    mutable bool m_Leading = false;
};

class IndividualUnitData final : public Quarn::Domain::Usecase::IDamageable,
                                 public std::enable_shared_from_this<IndividualUnitData> {
public:
    using EffectPtr = std::shared_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect>;

    // damaged: hit points already lost (a boss's damage carried over from earlier
    // battles), taken off the starting HP.
    explicit IndividualUnitData(std::shared_ptr<IBattleUnitData> battleUnitData, std::int32_t damaged = 0);
    ~IndividualUnitData() override;
    IndividualUnitData(const IndividualUnitData&) = delete;
    IndividualUnitData& operator=(const IndividualUnitData&) = delete;

    // Ends the subscriptions to the stat sheet and the event bus.
    void Dispose();

    // A handler that hears each end of the battle (with this rules state and
    // true for a win) right after this rules state, through the rules state's
    // own subscriptions to the event bus it was made with: the unit's creation
    // hears the end this way in place of subscriptions of its own that would
    // come right behind those. Taken only for that bus (false for another one,
    // without a bus and for a second handler). A handler that throws has its
    // error reported and hears no more ends of that kind (wins or defeats), as
    // a subscription of its own would be dropped; it hears nothing after Dispose.
    using BattleEndHandler = std::function<void(IndividualUnitData& unit, bool win)>;
    bool FollowBattleEnd(const IEventBus& bus, BattleEndHandler handler);

    const std::shared_ptr<IBattleUnitData>& UnitData() const { return m_UnitData; }
    std::int32_t Hp() const { return m_Hp; }
    void SetHp(std::int32_t hp) {
        m_Hp = hp;
        CountHpEnding();
    }
    AppBattle::SkillStatus& SkillStatus() { return m_SkillStatus; }
    const AppBattle::SkillStatus& SkillStatus() const { return m_SkillStatus; }
    std::int32_t KnockBackResistMax() const { return m_KnockBackResistMax; }
    std::int32_t KnockBackResistNow() const { return m_KnockBackResistNow; }
    void SetKnockBackResistNow(std::int32_t value) { m_KnockBackResistNow = value; }
    ::UnitState UnitState() const { return m_UnitState; }
    // Bypasses the transition rule.
    void SetUnitState(::UnitState state) {
        m_UnitState = state;
        ++s_LivingChanges;
    }

    // Moves at every change that can make a unit start or stop counting as
    // living (not STATE_DEAD): a rules state made, a state change into or out of
    // STATE_DEAD, SetUnitState, Dispose and a rules state's end. A count of the
    // living over a list of units stands while this and the list stay as they
    // were. Main thread only.
    static std::uint64_t LivingChanges() { return s_LivingChanges; }
    // Moves whenever a rules state's HP is set to 0 or below, and at a rules
    // state's end: while it stays, a rules state seen with HP above 0 is still
    // there and still has it. Main thread only.
    static std::uint64_t HpEndings() { return s_HpEndings; }

    // maxHpBuff + round(sheet MaxHp × (skill MaxHpUpRate + alignment HpUpRate)).
    std::int32_t MaxHp() const;
    // attackBase × (skill AttackRate + alignment AttackUpRate), × 1.15 while the
    // Bastion is in a pinch.
    float Attack() const;

    std::int32_t UnitId() const override { return m_UnitId; }
    bool IsEnemy() const override { return m_IsEnemy; }
    // 0 while MaxHp is 0 or less.
    float HpRate() const override;
    // The sheet's range, read when the rules state is made.
    Quarn::Domain::Usecase::AttackType AttackType() const override { return m_AttackType; }
    PartRate DamageRate() const override { return m_SkillStatus.DamageRate(); }
    PartRate AntiDamageFromMeleeRate() const override { return m_SkillStatus.AntiDamageFromMeleeRate(); }
    PartRate AntiDamageFromRangedRate() const override { return m_SkillStatus.AntiDamageFromRangedRate(); }
    PartRate AvoidanceRate() const override { return m_SkillStatus.AvoidanceRate(); }
    void Damage(const Units::DamageCalculator& calculator) override;

    // The transition rule; a refusal logs a warning. True when the state changed.
    bool ChangeUnitState(::UnitState state);
    // The rule without changing or logging anything.
    bool CanChangeUnitState(::UnitState state) const;

    // The unit's creation's handlers of the state, knock-back, heal and death
    // streams, each heard first on its stream in place of its first
    // subscription (LeadSubject), all four or none: taken (moved from `leads`)
    // only when it answers true, refused once any of the four was asked for or
    // leads were set. EndLeads lets them go.
    struct Leads {
        LeadSubject<::UnitState>::Lead state;
        LeadSubject<Quarn::Domain::Usecase::KnockBackPower>::Lead knockBack;
        LeadSubject<std::int32_t>::Lead heal;
        LeadSubject<std::shared_ptr<IndividualUnitData>>::Lead dead;
    };
    // Leads that point into `targets` keep it for as long as they are kept
    // (until this rules state ends): they hold a plain pointer, small enough
    // to sit in each lead, in place of a block of captures of their own.
    // Nothing is kept when the leads are refused.
    bool SetLeads(Leads& leads, std::shared_ptr<const void> targets = {});
    // EndLeads ends the damage stream's leads too.
    void EndLeads();

    // The unit's own listeners of its damage results (its voices, then its
    // popup), heard on the damage stream in the order they came in place of
    // subscriptions of their own (LeadSubject): taken (true) while fewer than
    // two were and the stream was not asked for. EndDamageLeads lets them go.
    using DamageLead = std::function<void(const Quarn::Domain::Usecase::DamageResult&)>;
    bool AddDamageLead(DamageLead lead) { return damageSubject.SetLead(std::move(lead)); }
    void EndDamageLeads() { damageSubject.EndLead(); }

    // Published only while someone hears it.
    void PreAttack() {
        if (preAttackSubject.HasObservers()) preAttackSubject.OnNext(Rx::Unit{});
    }
    void SkillDamage(const Units::DamageCalculator& calculator, const PartRate& rate);
    void ReceiveDamage(std::int32_t damage);
    void KnockBackDamage(const Units::KnockBackDamageCalculator& calculator);
    void ReceiveKnockBackDamage(const Quarn::Domain::Usecase::KnockBackPower& power);
    void ForceKnockBack(Quarn::Domain::Usecase::AttackType attackType);
    void Heal(std::int32_t value);
    void SkillRecover(const PartRate& rate);
    void AddEffect(const EffectPtr& effect);
    bool RemoveEffect(const EffectPtr& effect);
    void SkillHpUp(const EffectPtr& effect);
    void SkillHpUpEnd(const EffectPtr& effect);
    void OnBattleFinish(bool iWinPlayer);

    Rx::Observable<Rx::Unit> OnPreAttack() const { return preAttackSubject.Observe(); }
    Rx::Observable<Units::DamageCalculator> OnPreDamage() const { return preDamageSubject.Observe(); }
    Rx::Observable<::UnitState> OnChangeState() const { return changeStateSubject.Observe(); }
    Rx::Observable<Quarn::Domain::Usecase::DamageResult> OnDamage() const { return damageSubject.Observe(); }
    Rx::Observable<std::int32_t> OnHeal() const { return healSubject.Observe(); }
    Rx::Observable<Quarn::Domain::Usecase::KnockBackPower> OnKnockBacked() const {
        return knockBackedSubject.Observe();
    }
    Rx::Observable<std::shared_ptr<IndividualUnitData>> OnDead() const { return deadSubject.Observe(); }
    Rx::Observable<Rx::Unit> OnParry() const { return parrySubject.Observe(); }
    Rx::Observable<EffectPtr> OnAddSkillStatus() const { return addSkillStatusSubject.Observe(); }
    Rx::Observable<EffectPtr> OnRemoveSkillStatus() const { return removeSkillStatusSubject.Observe(); }

private:
    std::int32_t MaxHpBuffAt(std::int32_t level) const;
    float AttackBaseAt(std::int32_t level) const;
    void OnReinforced(const Quarn::Domain::Battle::ReinforceLevel::Result& result);
    void TellBattleEndFollower(bool win);
    void ApplyDamage(const Units::DamageCalculator& calculator, const PartRate& rate);
    // Takes a push's pressure off the knock-back resistance: true once it is
    // used up, when the push knocks the unit back (KnockBack).
    bool WearResistance(Quarn::Domain::Usecase::AttackType attackType, std::int32_t pressure);
    void KnockBack(const Quarn::Domain::Usecase::KnockBackPower& power);
    std::shared_ptr<Quarn::Domain::AlignmentUp::IAlignmentUpUnit> Bonus() const;

    // The factor of a sum of one skill status rate and the alignment bonus's
    // rate of the same kind, kept with what it was worked out from: a sum reads
    // only the parts of its rates, so it stands while the skill status's part
    // stays and no bonus has changed (BonusChanges).
    struct BuffFactor {
        std::uint64_t bonusChanges = 0;
        std::int32_t skillParts = 0;
        float factor = 1.0f;
        bool known = false;
    };
    // The skill status's rate is named rather than handed over, so that the
    // common ask reads its parts alone and the rate itself is read only when
    // the sum is worked out again; named at compile time, so that the read
    // of its parts is made in place.
    using SkillRate = PartRate (AppBattle::SkillStatus::*)() const;
    using BonusRate = PartRate (Quarn::Domain::AlignmentUp::IAlignmentUpUnit::*)() const;
    template <SkillRate skillRate, BonusRate bonusRate>
    float Factor(BuffFactor& memo) const;
    // Works the sum out again and keeps it: the rare path of Factor.
    [[gnu::noinline]] float RecountFactor(BuffFactor& memo, SkillRate skillRate, BonusRate bonusRate) const;

    std::shared_ptr<IBattleUnitData> m_UnitData;
    // Every write after construction that may leave it at 0 or below moves
    // s_HpEndings (through CountHpEnding, or the death branches' own count):
    // waiting skill effects look at their target again only once that count has
    // moved. (No effect watches a rules state before it exists.)
    std::int32_t m_Hp = 0;
    std::int32_t maxHpBuff = 0;
    AppBattle::SkillStatus m_SkillStatus;
    bool isBastionPinch = false;
    float attackBase = 0.0f;
    std::int32_t m_KnockBackResistMax = 0;
    std::int32_t m_KnockBackResistNow = 0;
    std::int32_t m_UnitId = 0;
    bool m_IsEnemy = false;
    Quarn::Domain::Usecase::AttackType m_AttackType = Quarn::Domain::Usecase::AttackType::Long;
    // What the leads point into (SetLeads): declared before the streams whose
    // leads point into it, so that it outlives them.
    std::shared_ptr<const void> m_LeadTargets;
    LazySubject<Rx::Unit> preAttackSubject;
    LazySubject<Units::DamageCalculator> preDamageSubject;
    LeadSubject<::UnitState> changeStateSubject;
    LeadSubject<Quarn::Domain::Usecase::DamageResult, 2> damageSubject;
    LeadSubject<std::int32_t> healSubject;
    LeadSubject<Quarn::Domain::Usecase::KnockBackPower> knockBackedSubject;
    LeadSubject<std::shared_ptr<IndividualUnitData>> deadSubject;
    LazySubject<Rx::Unit> parrySubject;
    LazySubject<EffectPtr> addSkillStatusSubject;
    LazySubject<EffectPtr> removeSkillStatusSubject;
    ::UnitState m_UnitState = ::UnitState::STATE_WAIT;
    mutable BuffFactor m_AttackFactor;
    mutable BuffFactor m_MaxHpFactor;
    // The subscriptions to the stat sheet and the event bus, ended in the
    // order they were made: held here rather than in a group's own block.
    struct Subscriptions {
        void Add(Rx::Disposable subscription) { members.at(count++) = std::move(subscription); }
        void Dispose() {
            for (auto& member : members) member.Dispose();
        }
        std::array<Rx::Disposable, 5> members;
        std::size_t count = 0;
    };
    Subscriptions m_Subscriptions;
    // The bus the subscriptions listen to, and who hears the battle's end next.
    const IEventBus* m_Bus = nullptr;
    BattleEndHandler m_BattleEndFollower;
    bool m_Disposed = false;

    static inline std::uint64_t s_LivingChanges = 0;
    static inline std::uint64_t s_HpEndings = 0;
    // After a write of m_Hp that may leave it at 0 or below.
    void CountHpEnding() {
        if (m_Hp <= 0) ++s_HpEndings;
    }
};

// The two sides of a melee contact's pre-damage exchange over the units' states.
class PreDamageAttacker final : public Quarn::Domain::Usecase::IPreDamageAttacker {
public:
    explicit PreDamageAttacker(std::shared_ptr<const IndividualUnitData> individual)
        : _individual(std::move(individual)) {}
    float Attack() const override { return _individual->Attack(); }
    std::int32_t MaxHp() const override { return _individual->MaxHp(); }
    bool IsEnemy() const override { return _individual->IsEnemy(); }
    bool IsOneShotDeadly() const override { return _damage >= static_cast<float>(MaxHp()); }
    void SetDamage(float damage) override { _damage = damage; }
    const std::shared_ptr<const IndividualUnitData>& Individual() const { return _individual; }

private:
    std::shared_ptr<const IndividualUnitData> _individual;
    float _damage = 0.0f;
};

// Without a unit state it answers 0, 0 and false.
class PreDamageReceiver final : public Quarn::Domain::Usecase::IPreDamageReceiver {
public:
    explicit PreDamageReceiver(std::shared_ptr<const IndividualUnitData> individual)
        : _individual(std::move(individual)) {}
    float Attack() const override { return _individual ? _individual->Attack() : 0.0f; }
    std::int32_t MaxHp() const override { return _individual ? _individual->MaxHp() : 0; }
    bool IsEnemy() const override { return _individual && _individual->IsEnemy(); }
    bool IsOneShotDeadly() const override { return _damage >= static_cast<float>(MaxHp()); }
    void SetDamage(float damage) override { _damage = damage; }
    const std::shared_ptr<const IndividualUnitData>& Individual() const { return _individual; }

private:
    std::shared_ptr<const IndividualUnitData> _individual;
    float _damage = 0.0f;
};

// The two sides of a contact, made from memory that earlier sides gave back, so
// that a hit allocates nothing once the lane has warmed up. A side's memory goes
// back only when its last holder lets it go: a calculator that keeps its
// exchange keeps its sides as they were. Main thread only.
std::shared_ptr<PreDamageAttacker> MakePreDamageAttacker(std::shared_ptr<const IndividualUnitData> individual);
std::shared_ptr<PreDamageReceiver> MakePreDamageReceiver(std::shared_ptr<const IndividualUnitData> individual);

// One side of a unit's contacts, kept by the unit for its next contact. It is
// handed out again, with the damage it was told cleared, only while the unit's
// keeper is its one holder and it stands for the same rules state: no exchange,
// calculator or listener kept it, so nothing can tell it from a side made anew.
// Otherwise a new side is made (and kept). A contact then neither makes nor
// lets go of a side and its share of the rules state. Main thread only.
template <class Side, std::shared_ptr<Side> (*Make)(std::shared_ptr<const IndividualUnitData>)>
class KeptPreDamageSide {
public:
    template <class Individual>
    std::shared_ptr<Side> For(const std::shared_ptr<Individual>& individual) {
        if (m_Side && m_Side.use_count() == 1 && m_Side->Individual().get() == individual.get()) {
            m_Side->SetDamage(0.0f);
        } else {
            m_Side = Make(individual);
        }
        return m_Side;
    }

private:
    std::shared_ptr<Side> m_Side;
};

using KeptPreDamageAttacker = KeptPreDamageSide<PreDamageAttacker, &MakePreDamageAttacker>;
using KeptPreDamageReceiver = KeptPreDamageSide<PreDamageReceiver, &MakePreDamageReceiver>;

} // namespace AppBattle
