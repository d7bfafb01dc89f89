/*
 * Turns hits, pushes, heals, skill effects and reinforcements into changes of one unit's HP,
 * knock-back resistance and state, and tells its listeners in the same call. A hit goes through
 * ApplyDamage to the HP, from there to ChangeUnitState when the HP runs out, and then to the
 * damage stream. Max HP and attack are not stored: they are worked out at each ask from the
 * level's share and a remembered buff factor, so code that changes a buff or the level reads
 * MaxHp() before and after to move the HP along. Two static counters, shared by all units, tell
 * outside watchers when to look again. The unit must be owned by a shared_ptr before it is hit or
 * dies, since both paths call shared_from_this().
 */
#include "src/Battle/Engine/Units/IndividualUnitData.h"

#include "src/Battle/Engine/Configs/UnitConfig.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Rate/BuffCalculator.h"
#include "src/Battle/Engine/Units/HandlerSequence.h"
#include "src/Domain/Team/AlignmentUp/IAlignmentUpUnit.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/RecyclingAllocator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

std::string_view UnitStateName(UnitState state) {
    switch (state) {
    case UnitState::STATE_WAIT:
        return "STATE_WAIT";
    case UnitState::STATE_WALK:
        return "STATE_WALK";
    case UnitState::STATE_ATTACK_BEFORE:
        return "STATE_ATTACK_BEFORE";
    case UnitState::STATE_ATTACK:
        return "STATE_ATTACK";
    case UnitState::STATE_KNOCK_BACK:
        return "STATE_KNOCK_BACK";
    case UnitState::STATE_KNOCK_BACK_STIFFEN:
        return "STATE_KNOCK_BACK_STIFFEN";
    case UnitState::STATE_DEAD:
        return "STATE_DEAD";
    case UnitState::STATE_DASH:
        return "STATE_DASH";
    }
    // A value outside the enumerators gives an empty view, which StateText takes as the sign to
    // print the number instead.
    return {};
}

namespace AppBattle {

namespace Usecase = Quarn::Domain::Usecase;

namespace {

std::string StateText(UnitState state) {
    const std::string_view name = UnitStateName(state);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(state)) : std::string(name);
}

// A plain hit is dealt whole: made before the battle, so that a hit reads it
// without asking whether it was made yet.
const PartRate kWholeHit(PartRate::Part::Hundred, 100.0f);

// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t RoundHalfEven(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

// A value goes on a stream only while someone hears it: unheard, it would go
// nowhere.
template <class Stream, class T>
void Tell(const Stream& stream, const T& value) {
    if (stream.HasObservers()) stream.OnNext(value);
}

} // namespace

IndividualUnitData::IndividualUnitData(std::shared_ptr<IBattleUnitData> battleUnitData, std::int32_t damaged)
    : m_UnitData(std::move(battleUnitData)) {
    ++s_LivingChanges;
    const std::int32_t level = m_UnitData->ReinforceLevel().Level;
    // Must come before the HP is set, because MaxHp() adds maxHpBuff. With a sheet maximum of
    // 1000, level 3 and a factor of 1, the buff is 200, and a unit with 300 already lost starts at
    // 900.
    maxHpBuff = MaxHpBuffAt(level);
    m_Hp = MaxHp() - damaged;
    attackBase = AttackBaseAt(level);
    m_KnockBackResistMax = m_KnockBackResistNow = m_UnitData->KnockBackResist();
    m_UnitId = m_UnitData->UnitId();
    m_IsEnemy = m_UnitData->IsEnemy();
    m_AttackType = m_UnitData->AttackRangeType() == Quarn::Domain::Chara::AttackType::Short ? Usecase::AttackType::Short
                                                                                          : Usecase::AttackType::Long;

    // All five subscriptions sit in m_Subscriptions, which Dispose() and the
    // destructor end, so neither the sheet nor the bus reaches a unit that is gone.
    m_Subscriptions.Add(m_UnitData->OnReinforced().Subscribe(
        [this](const Quarn::Domain::Battle::ReinforceLevel::Result& result) { OnReinforced(result); }));
    // Integer division: a maximum of 101 heals 50. Heal caps the amount at what is missing.
    m_Subscriptions.Add(m_UnitData->OnHealed().Subscribe([this] { Heal(MaxHp() / 2); }));

    // Without a locator or a bus the unit still works on its two sheet subscriptions. m_Bus then
    // stays null, so FollowBattleEnd refuses every handler.
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Locator>();
    if (!locator) return;
    std::shared_ptr<IEventBus> bus;
    try {
        bus = locator->Resolve<IEventBus>();
    } catch (const Engine::KeyNotFoundException&) {
        return;
    }
    if (!bus) return;
    // Kept only to compare addresses in FollowBattleEnd; it is not dereferenced and does not keep
    // the bus alive.
    m_Bus = bus.get();
    // The battle's end reaches the rules state and then its follower, as two
    // subscriptions in a row would.
    m_Subscriptions.Add(bus->OnGameWin().Subscribe(Units::Sequence<Rx::Unit>(
        [this](Rx::Unit) { OnBattleFinish(true); }, [this](Rx::Unit) { TellBattleEndFollower(true); })));
    m_Subscriptions.Add(bus->OnGameLose().Subscribe(Units::Sequence<Rx::Unit>(
        [this](Rx::Unit) { OnBattleFinish(false); }, [this](Rx::Unit) { TellBattleEndFollower(false); })));
    // Nothing sets the flag back, so the attack bonus lasts as long as the unit. This takes the
    // last of the five slots in m_Subscriptions: a further Add would throw from at() until the
    // array is made larger.
    m_Subscriptions.Add(bus->OnPinchBastion().Subscribe([this] { isBastionPinch = true; }));
}

IndividualUnitData::~IndividualUnitData() {
    ++s_LivingChanges;
    ++s_HpEndings;
    m_Subscriptions.Dispose();
}

// A unit's object ends its rules state's subscriptions (the unit's creation
// wires it so): its handle may be gone from then on.
void IndividualUnitData::Dispose() {
    ++s_LivingChanges;
    // Set before the subscriptions end: when a listener of the unit's death calls Dispose during
    // the battle's end, the sequence still runs its second handler, and this flag is what keeps
    // the follower from hearing it.
    m_Disposed = true;
    m_Subscriptions.Dispose();
}

bool IndividualUnitData::FollowBattleEnd(const IEventBus& bus, BattleEndHandler handler) {
    if (m_Disposed || m_Bus != &bus || m_BattleEndFollower || !handler) return false;
    m_BattleEndFollower = std::move(handler);
    return true;
}

bool IndividualUnitData::SetLeads(Leads& leads, std::shared_ptr<const void> targets) {
    // Everything is checked before anything is moved, so a refusal leaves the caller's four
    // handlers intact. Once this test passes, each SetLead below finds its stream untouched and
    // its handler filled.
    if (changeStateSubject.Taken() || knockBackedSubject.Taken() || healSubject.Taken() || deadSubject.Taken() ||
        !leads.state || !leads.knockBack || !leads.heal || !leads.dead) {
        return false;
    }
    if (!(changeStateSubject.SetLead(std::move(leads.state)) &&
          knockBackedSubject.SetLead(std::move(leads.knockBack)) && healSubject.SetLead(std::move(leads.heal)) &&
          deadSubject.SetLead(std::move(leads.dead)))) {
        return false;
    }
    m_LeadTargets = std::move(targets);
    return true;
}

// The handlers are silenced but stay stored, so m_LeadTargets is kept as well and a lead may call
// this while it is running.
void IndividualUnitData::EndLeads() {
    changeStateSubject.EndLead();
    knockBackedSubject.EndLead();
    healSubject.EndLead();
    deadSubject.EndLead();
    damageSubject.EndLead();
}

void IndividualUnitData::TellBattleEndFollower(bool win) {
    // Kept, not let go, at Dispose: it may be running when its unit ends.
    if (!m_Disposed && m_BattleEndFollower) m_BattleEndFollower(*this, win);
}

std::int32_t IndividualUnitData::MaxHpBuffAt(std::int32_t level) const {
    // The share of one level is cut to a whole number before it is multiplied: a sheet maximum of
    // 1055 gives 105 a level, so level 3 adds 210, not 211. Level 1 adds nothing.
    const auto perLevel = static_cast<std::int32_t>(static_cast<float>(m_UnitData->MaxHp()) * 0.1f);
    return (level - 1) * perLevel;
}

float IndividualUnitData::AttackBaseAt(std::int32_t level) const {
    const float a = m_UnitData->Attack();
    // Unlike the HP share, nothing is cut off here: an attack of 50 at level 3 gives 50 + 5 × 2 =
    // 60.
    return a + (a * 0.1f) * static_cast<float>(level - 1);
}

std::shared_ptr<Quarn::Domain::AlignmentUp::IAlignmentUpUnit> IndividualUnitData::Bonus() const {
    return m_UnitData->AlignmentUpRate();
}

// The memo does not record which two rates it was worked out from, so each memo must be used with
// one pair of rates only: m_MaxHpFactor in MaxHp and m_AttackFactor in Attack.
template <IndividualUnitData::SkillRate skillRate, IndividualUnitData::BonusRate bonusRate>
float IndividualUnitData::Factor(BuffFactor& memo) const {
    if (memo.known && memo.skillParts == (m_SkillStatus.*skillRate)().TenThousand() &&
        memo.bonusChanges == Quarn::Domain::AlignmentUp::BonusChanges::Count()) {
        return memo.factor;
    }
    return RecountFactor(memo, skillRate, bonusRate);
}

float IndividualUnitData::RecountFactor(BuffFactor& memo, SkillRate skillRate, BonusRate bonusRate) const {
    const PartRate skill = (m_SkillStatus.*skillRate)();
    const auto bonus = Bonus();
    const PartRate rate =
        BuffCalculator::Sum({skill, bonus ? std::optional<PartRate>(((*bonus).*bonusRate)()) : std::nullopt});
    memo.factor = rate.Normalized();
    memo.skillParts = skill.TenThousand();
    memo.bonusChanges = Quarn::Domain::AlignmentUp::BonusChanges::Count();
    memo.known = true;
    return memo.factor;
}

std::int32_t IndividualUnitData::MaxHp() const {
    const float factor =
        Factor<&AppBattle::SkillStatus::MaxHpUpRate, &Quarn::Domain::AlignmentUp::IAlignmentUpUnit::HpUpRate>(
            m_MaxHpFactor);
    // The factor multiplies the sheet value alone; the level's share is added after it. With a
    // sheet maximum of 1000, a share of 200 and a factor of 1.25 the result is 200 + 1250 = 1450.
    return maxHpBuff + RoundHalfEven(static_cast<float>(m_UnitData->MaxHp()) * factor);
}

float IndividualUnitData::Attack() const {
    const float factor =
        Factor<&AppBattle::SkillStatus::AttackRate, &Quarn::Domain::AlignmentUp::IAlignmentUpUnit::AttackUpRate>(
            m_AttackFactor);
    // Here the level's share is part of attackBase and so is multiplied too: a base of 60 with a
    // factor of 1.5 gives 90, before the pinch rate.
    float attack = attackBase * factor;
    if (isBastionPinch) attack *= Configs::UnitConfig::BastionPinchedAttackRate;
    return attack;
}

float IndividualUnitData::HpRate() const {
    const std::int32_t maxHp = MaxHp();
    if (maxHp <= 0) return 0.0f;
    return static_cast<float>(m_Hp) / static_cast<float>(maxHp);
}

void IndividualUnitData::OnReinforced(const Quarn::Domain::Battle::ReinforceLevel::Result& result) {
    if (!result.Succeed) return;
    // Read before maxHpBuff changes, so that the HP grows by exactly what the maximum gains and
    // the damage taken stays the same: 400 of 1000 becomes 500 of 1100.
    const std::int32_t old = MaxHp();
    maxHpBuff = MaxHpBuffAt(result.CurrentLevel);
    m_Hp += MaxHp() - old;
    CountHpEnding();
    attackBase = AttackBaseAt(result.CurrentLevel);
}

bool IndividualUnitData::CanChangeUnitState(::UnitState state) const {
    const ::UnitState current = m_UnitState;
    // The order of these tests is the rule. The wind-up may go anywhere, and it is the one state
    // that leads to STATE_ATTACK, because the next line refuses that state to the rest.
    if (current == ::UnitState::STATE_ATTACK_BEFORE) return true;
    if (current == ::UnitState::STATE_DEAD || state == ::UnitState::STATE_ATTACK) return false;
    // Tested before the knock-back line, so a unit being knocked back can still stiffen or die,
    // while a change from there to walking is refused.
    if (state == ::UnitState::STATE_KNOCK_BACK_STIFFEN || state == ::UnitState::STATE_DEAD) return true;
    if (current == ::UnitState::STATE_KNOCK_BACK) return false;
    return true;
}

bool IndividualUnitData::ChangeUnitState(::UnitState state) {
    if (state == m_UnitState) return false;
    if (!CanChangeUnitState(state)) {
        Engine::Log::Warning(
            Engine::Format("{0}から{1}へは状態変更出来ません", StateText(m_UnitState), StateText(state)));
        return false;
    }
    if (state == ::UnitState::STATE_DEAD || m_UnitState == ::UnitState::STATE_DEAD) ++s_LivingChanges;
    // Written before anyone is told, so listeners read the new state, and they may change it again
    // from inside their handler. A true answer therefore means that the change was made, not that
    // the state still stands.
    m_UnitState = state;
    Tell(changeStateSubject, state);
    if (m_UnitState == ::UnitState::STATE_DEAD) deadSubject.OnNext(shared_from_this());
    return true;
}

void IndividualUnitData::ApplyDamage(const Units::DamageCalculator& calculator, const PartRate& rate) {
    Tell(preDamageSubject, calculator);
    const auto result = calculator.GetDamage(shared_from_this(), rate);
    // With 30 HP and a hit of 50, the HP goes to -20 and is set to 0, the state and death streams
    // are told, and only then the damage stream hears the result, so its listeners find the unit
    // already dead. A further hit on a dead unit tells its damage but no second death, since
    // ChangeUnitState ignores an unchanged state.
    m_Hp -= result.Damage();
    if (m_Hp < 1) {
        m_Hp = 0;
        // Moved before the state change, so that whoever hears of the death already sees a new
        // count.
        ++s_HpEndings;
        ChangeUnitState(::UnitState::STATE_DEAD);
    }
    Tell(damageSubject, result);
}

void IndividualUnitData::Damage(const Units::DamageCalculator& calculator) {
    ApplyDamage(calculator, kWholeHit);
    // Whether the attacker was parried is asked only for someone hearing it.
    if (m_UnitState != ::UnitState::STATE_DEAD && parrySubject.HasObservers() && calculator.IsOneShotDeadlyToAttacker())
        parrySubject.OnNext(Rx::Unit{});
}

void IndividualUnitData::SkillDamage(const Units::DamageCalculator& calculator, const PartRate& rate) {
    ApplyDamage(calculator, rate);
}

// Takes HP without a calculator: neither the pre-damage nor the damage stream hears of it, only
// the state and death streams when the unit dies.
void IndividualUnitData::ReceiveDamage(std::int32_t damage) {
    m_Hp -= damage;
    if (m_Hp < 1) {
        m_Hp = 0;
        ++s_HpEndings;
        ChangeUnitState(::UnitState::STATE_DEAD);
    }
}

void IndividualUnitData::KnockBackDamage(const Units::KnockBackDamageCalculator& calculator) {
    const std::int32_t pressure = calculator.Pressure();
    const Usecase::AttackType attackType = calculator.AttackType();
    // The horizontal part is read only for a push that knocks back, before
    // anything hears of it, so it is what the whole push would have read.
    if (WearResistance(attackType, pressure)) {
        KnockBack(Usecase::KnockBackPower(attackType, pressure, calculator.HorizontalRate()));
    }
}

void IndividualUnitData::ReceiveKnockBackDamage(const Usecase::KnockBackPower& power) {
    if (WearResistance(power.AttackType(), power.Damage())) KnockBack(power);
}

bool IndividualUnitData::WearResistance(Usecase::AttackType attackType, std::int32_t pressure) {
    if (attackType == Usecase::AttackType::Long) {
        // Only ranged pushes are scaled, and the result is rounded down: a rate of 0.5 turns a
        // pressure of 15 into 7. A resistance of 7 is then used up, as reaching exactly 0 counts.
        const float scaled =
            m_SkillStatus.AntiKnockBackDamageFromRangedRate().Normalized() * static_cast<float>(pressure);
        m_KnockBackResistNow -= static_cast<std::int32_t>(std::floor(scaled));
    } else {
        m_KnockBackResistNow -= pressure;
    }
    return m_KnockBackResistNow <= 0;
}

void IndividualUnitData::KnockBack(const Usecase::KnockBackPower& power) {
    if (ChangeUnitState(::UnitState::STATE_KNOCK_BACK)) Tell(knockBackedSubject, power);
    // Refilled even when the state change was refused, so the next knock-back needs the full
    // resistance to be worn down again. It comes after the listeners, which read the worn value,
    // and it overwrites whatever they set.
    m_KnockBackResistNow = m_KnockBackResistMax;
}

void IndividualUnitData::ForceKnockBack(Usecase::AttackType attackType) {
    // Takes the ordinary path with a pressure equal to the full resistance, so the ranged scaling
    // and the transition rule apply here too, and a dead unit is not moved.
    ReceiveKnockBackDamage(
        Usecase::KnockBackPower(attackType, m_KnockBackResistMax, PartRate(PartRate::Part::Hundred, 100.0f)));
}

void IndividualUnitData::Heal(std::int32_t value) {
    // Listeners hear what was really gained: a heal of 200 at 950 of 1000 tells 50, and one at
    // full HP tells 0.
    const std::int32_t amount = std::min(value, MaxHp() - m_Hp);
    m_Hp += amount;
    CountHpEnding();
    Tell(healSubject, amount);
}

void IndividualUnitData::SkillRecover(const PartRate& rate) {
    const auto maxHp = static_cast<float>(MaxHp());
    // The cap is applied before rounding: a rate of 0.25 takes 300 of 1000 to 550. The heal stream
    // is not told.
    m_Hp = RoundHalfEven(std::min(maxHp, static_cast<float>(m_Hp) + rate.Normalized() * maxHp));
    CountHpEnding();
}

void IndividualUnitData::AddEffect(const EffectPtr& effect) {
    // A removal that removed nothing ran nothing: the Guid is still not held.
    if (RemoveEffect(effect)) {
        m_SkillStatus.Add(effect);
    } else {
        m_SkillStatus.AddUnheld(effect);
    }
    Tell(addSkillStatusSubject, effect);
}

bool IndividualUnitData::RemoveEffect(const EffectPtr& effect) {
    if (!m_SkillStatus.Remove(effect)) return false;
    Tell(removeSkillStatusSubject, effect);
    return true;
}

void IndividualUnitData::SkillHpUp(const EffectPtr& effect) {
    // Read before the effect goes in, because MaxHp() answers with the new rate right after. If
    // the factor goes from 1 to 1.2, 400 of 1000 becomes 600 of 1200; an effect that is not taken
    // changes and tells nothing.
    const std::int32_t old = MaxHp();
    if (!m_SkillStatus.Add(effect)) return;
    m_Hp += MaxHp() - old;
    CountHpEnding();
    Tell(addSkillStatusSubject, effect);
}

void IndividualUnitData::SkillHpUpEnd(const EffectPtr& effect) {
    if (!m_SkillStatus.Remove(effect)) return;
    // The HP gained at the start is not taken back, only cut to the lower maximum: when 1200 falls
    // to 1000, 600 stays 600 and 1100 becomes 1000.
    m_Hp = std::min(m_Hp, MaxHp());
    CountHpEnding();
    Tell(removeSkillStatusSubject, effect);
}

void IndividualUnitData::OnBattleFinish(bool iWinPlayer) {
    // A win kills the enemies, a defeat the allies; the dead stay silent.
    if (m_IsEnemy != iWinPlayer) return;
    if (m_UnitState == ::UnitState::STATE_DEAD) return;
    // The HP is left as it was, so a unit can be dead with HP above 0. This death moves
    // s_LivingChanges but not s_HpEndings.
    ChangeUnitState(::UnitState::STATE_DEAD);
}

// The unit must not be null, as the attacker's side reads it without asking. allocate_shared puts
// the side and its reference counts in one block, so one recycled piece of memory serves both.
std::shared_ptr<PreDamageAttacker> MakePreDamageAttacker(std::shared_ptr<const IndividualUnitData> individual) {
    return std::allocate_shared<PreDamageAttacker>(Engine::RecyclingAllocator<PreDamageAttacker>(),
                                                   std::move(individual));
}

// A null unit is allowed on this side, which then answers with zeros.
std::shared_ptr<PreDamageReceiver> MakePreDamageReceiver(std::shared_ptr<const IndividualUnitData> individual) {
    return std::allocate_shared<PreDamageReceiver>(Engine::RecyclingAllocator<PreDamageReceiver>(),
                                                   std::move(individual));
}

} // namespace AppBattle
