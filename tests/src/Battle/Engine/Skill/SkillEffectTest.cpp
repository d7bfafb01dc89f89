// Running skill effects: the eighteen kinds with their colours and what they do,
// the provider, and the lifecycle (first tick, replacement by Guid, death).

#include "tests/src/Battle/Engine/Skill/SkillBattleFixture.h"

#include "src/Battle/Engine/Skill/Effect/EffectKinds.h"
#include "src/Battle/Engine/Units/DamageCalculator.h"

#include "engine/base/Exceptions.h"

#include <vector>

namespace {

using namespace SkillTests;
using Def::ConditionType;
using Def::EffectType;
using Def::EndType;
using Quarn::Domain::Battle::Skill::VisualColor;
using Quarn::Domain::Battle::Skill::Effect::EffectProvider;
using Quarn::Domain::Battle::Skill::Effect::IEffect;

// Casts effects straight through EffectProvider, with no skill firing them, and drives them with
// the fixture's fake ticks. A cast only creates the effect, so a test has to tick before it looks
// at the target's SkillStatus or hit points. Effects are then ended by Terminate, Revoke, elapsed
// seconds or the target's death, and the tests look at what is still registered, published or
// alive. The owner of the effects is ally 1 of the fixture's sides, whose sheet SendDamage uses.
class SkillEffectTest : public SkillBattleTest {
protected:
    // The default Guid is evaluated anew at each call, so two casts without one count as different
    // skills and add up. Pass the same Guid twice to act as two casts of one skill. EndType::None
    // leaves the effect without a time limit.
    std::shared_ptr<IEffect> Cast(const std::shared_ptr<AppBattle::IndividualUnitData>& target, EffectType type,
                                  int value, const Engine::Guid& guid = Engine::NewGuid(), EndType end = EndType::None,
                                  int endValue = 0) {
        return EffectProvider::Get(sides->GetAlly(1), target,
                                   Definition(type, value, ConditionType::None, 0, end, endValue), guid);
    }
};

TEST_F(SkillEffectTest, EveryKindHasItsColourAndRegistersOrActsOnce) {
    struct Case {
        EffectType type;
        VisualColor color;
        bool registers;
    };
    using C = VisualColor;
    // Only SendDamage and Heal have registers set to false: they work on hit points directly and
    // never enter the status's list.
    const std::vector<Case> cases{
        {EffectType::AttackUp, C::Red, true},
        {EffectType::AttackUpToMelee, C::Red, true},
        {EffectType::AttackUpToRanged, C::Red, true},
        {EffectType::MoveSpeedUp, C::Blue, true},
        {EffectType::AntiDamage, C::Green, true},
        {EffectType::AntiDamageFromMelee, C::Green, true},
        {EffectType::AntiDamageFromRanged, C::Green, true},
        {EffectType::MaxHpUp, C::Green, true},
        {EffectType::CriticalRateUp, C::Yellow, true},
        {EffectType::AntiKnockBackDistance, C::Yellow, true},
        {EffectType::KnockBackHorizontalPowerUp, C::Yellow, true},
        {EffectType::AntiKnockBackDamageFromRanged, C::Yellow, true},
        {EffectType::AttackDown, C::Purple, true},
        {EffectType::MoveSpeedDown, C::Purple, true},
        {EffectType::ReceiveDamageUp, C::Purple, true},
        {EffectType::SendDamage, C::White, false},
        {EffectType::Heal, C::Green, false},
        {EffectType::AvoidanceUp, C::Blue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const auto unit = Unit(1);
        // 1,000 parts keep the SendDamage case harmless: a tenth of the attack of 1,000 takes 100
        // of this unit's 10,000 HP, so the target outlives the ticks.
        const auto effect = Cast(unit, c.type, 1000);
        EXPECT_EQ(effect->Type(), c.type);
        EXPECT_EQ(effect->VisualColor(), c.color);
        EXPECT_EQ(effect->ImageName(), "status_" + std::to_string(static_cast<int>(c.type)));
        EXPECT_EQ(effect->Individual(), unit);
        // One tick would apply the effect; the further two show that it is not registered a second
        // time.
        fake->Tick(1.0f / 60, 3);
        EXPECT_EQ(unit->SkillStatus().Effects().size(), c.registers ? 1u : 0u);
        std::vector<std::shared_ptr<IEffect>> removed;
        // Subscribed only after the ticks, so the list holds just what Terminate publishes: one
        // removal for a registered effect, none for one that acted directly.
        auto subscription =
            unit->OnRemoveSkillStatus().Subscribe([&](const std::shared_ptr<IEffect>& e) { removed.push_back(e); });
        effect->Terminate();
        EXPECT_TRUE(unit->SkillStatus().Effects().empty());
        EXPECT_EQ(removed.size(), c.registers ? 1u : 0u);
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(SkillEffectTest, AnEffectAppliesAtTheFirstTickAfterItsCreation) {
    const auto unit = Unit(1);
    // Created inside a tick (as a skill fires on one), it waits for the next.
    std::shared_ptr<IEffect> effect;
    // The guard makes one cast only, from within the running tick. Disposing the subscription
    // afterwards leaves the effect as the only thing under test in the second tick.
    auto creating = fake->update.Subscribe([&](const float&) {
        if (!effect) effect = Cast(unit, EffectType::AttackUp, 1000);
    });
    fake->Tick();
    creating.Dispose();
    ASSERT_TRUE(effect);
    EXPECT_TRUE(unit->SkillStatus().Effects().empty());
    fake->Tick();
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
    // The sheet's 1,000 times 11,000 / 10,000 parts.
    EXPECT_FLOAT_EQ(unit->Attack(), 1100.0f);
}

TEST_F(SkillEffectTest, ASecondCastOfOneSkillReplacesTheFirstWhichCannotEndIt) {
    const auto unit = Unit(1);
    const Engine::Guid guid = Engine::NewGuid();
    // The end value is in milliseconds. Counted in ticks of one second, the first cast applies at
    // tick 1, the second is made after tick 2 and applies at tick 3, and it must be gone after
    // tick 6.
    const auto first = Cast(unit, EffectType::AttackUp, 1000, guid, EndType::Seconds, 2000);
    fake->Tick(1.0f); // applied; its 2 s start
    fake->Tick(1.0f);
    const auto second = Cast(unit, EffectType::AttackUp, 1000, guid, EndType::Seconds, 2000);
    fake->Tick(1.0f); // the second applies and revokes the first
    ASSERT_EQ(unit->SkillStatus().Effects().size(), 1u);
    // Both casts have the same type and value, so only comparing the pointers tells which of them
    // is held.
    EXPECT_EQ(unit->SkillStatus().Effects()[0], second);
    fake->Tick(1.0f); // the first's time has run out, but it stays silent
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
    EXPECT_EQ(unit->SkillStatus().Effects()[0], second);
    fake->Tick(1.0f, 2); // the second's own 2 s end it
    EXPECT_TRUE(unit->SkillStatus().Effects().empty());
}

TEST_F(SkillEffectTest, RatesHitPointsAndDamage) {
    // Two skills' AttackUp add up.
    const auto unit = Unit(1);
    // Each cast has its own Guid, so both stay: 10,000 + 1,000 + 1,000 = 12,000.
    const auto a = Cast(unit, EffectType::AttackUp, 1000);
    const auto b = Cast(unit, EffectType::AttackUp, 1000);
    fake->Tick();
    EXPECT_EQ(unit->SkillStatus().AttackRate().TenThousand(), 12000);

    // MaxHpUp twice with one Guid raises HP once; its end takes the rise away.
    const auto tough = Unit(1);
    const Engine::Guid guid = Engine::NewGuid();
    const auto up = Cast(tough, EffectType::MaxHpUp, 2000, guid);
    // If the two casts added up, the maximum would be 14,000 instead of 10,000 x 1.2 = 12,000.
    const auto again = Cast(tough, EffectType::MaxHpUp, 2000, guid);
    fake->Tick();
    EXPECT_EQ(tough->MaxHp(), 12000);
    EXPECT_EQ(tough->Hp(), 12000);
    EXPECT_EQ(tough->SkillStatus().Effects().size(), 1u);
    // Only one of the two casts is terminated, yet the whole rise goes: a status removes by Guid,
    // and they share one.
    up->Terminate();
    EXPECT_EQ(tough->MaxHp(), 10000);
    EXPECT_EQ(tough->Hp(), 10000);

    // Heal restores up to the maximum.
    const auto hurt = Unit(2); // 1,000 HP
    // Only 100 points are missing, so the check shows the cap and not the size of the heal.
    hurt->SetHp(900);
    const auto heal = Cast(hurt, EffectType::Heal, 2500);
    fake->Tick(1.0f / 60, 3);
    EXPECT_EQ(hurt->Hp(), 1000);

    // SendDamage hits with the owner's sheet attack (1,000, melee) at 15,000 parts.
    const auto target = Unit(1);
    std::vector<Quarn::Domain::Usecase::AttackType> attackers;
    auto watching = target->OnPreDamage().Subscribe(
        [&](const AppBattle::Units::DamageCalculator& c) { attackers.push_back(c.Attacker()->AttackType()); });
    // A single entry in attackers after three ticks also proves that the hit lands once: 1,000 x
    // 15,000 / 10,000 = 1,500.
    const auto damage = Cast(target, EffectType::SendDamage, 15000);
    fake->Tick(1.0f / 60, 3);
    EXPECT_EQ(target->Hp(), 10000 - 1500);
    EXPECT_EQ(attackers, (std::vector{Quarn::Domain::Usecase::AttackType::Short}));
}

TEST_F(SkillEffectTest, ATargetThatDiesBeforeTheFirstTickIsNeverAffected) {
    const auto unit = Unit(2);
    const auto effect = Cast(unit, EffectType::AttackUp, 1000);
    int applied = 0;
    auto counting =
        effect->OnAffected().Subscribe([&](const std::shared_ptr<AppBattle::IndividualUnitData>&) { ++applied; });
    // More than the 1,000 HP of unit 2, so it dies while the effect still waits for its first
    // tick.
    unit->ReceiveDamage(5000);
    fake->Tick(1.0f / 60, 3);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(unit->SkillStatus().Effects().empty());

    // A target nobody holds any more is left alone as well.
    auto gone = Unit(1);
    const auto orphan = Cast(gone, EffectType::AttackUp, 1000);
    // Drops the last strong reference. The effect must not keep its target alive, so Individual
    // gives null and the tick has to cope with that.
    gone.reset();
    fake->Tick();
    EXPECT_EQ(orphan->Individual(), nullptr);
}

// The ways a running effect is stopped.
struct Stop {
    const char* name;
    void (*stop)(IEffect& effect, AppBattle::IndividualUnitData& target);
};
const Stop kStops[] = {
    {"target dies", [](IEffect&, AppBattle::IndividualUnitData& target) { target.ReceiveDamage(1000000); }},
    {"revoked", [](IEffect& effect, AppBattle::IndividualUnitData&) { effect.Revoke(); }},
    {"terminated", [](IEffect& effect, AppBattle::IndividualUnitData&) { effect.Terminate(); }},
};

// An effect that does not register has no owner but its updater's
// subscription: it lives while it listens and goes at the first tick that
// finds it stopped, whatever stopped it.
TEST_F(SkillEffectTest, TheSubscriptionHoldsTheEffectUntilATickFindsItStopped) {
    for (const Stop& c : kStops) {
        SCOPED_TRACE(c.name);
        const auto unit = Unit(1);
        std::weak_ptr<IEffect> weak = Cast(unit, EffectType::Heal, 1000);
        fake->Tick(1.0f / 60, 3);
        ASSERT_FALSE(weak.expired());
        c.stop(*weak.lock(), *unit);
        EXPECT_FALSE(weak.expired()) << "stopped between ticks";
        fake->Tick();
        EXPECT_TRUE(weak.expired());
    }
}

// The same for an effect counting its time limit down: however many ticks it
// has counted, the first tick after it stopped lets it go, and an effect that
// was not stopped counts on to its end.
TEST_F(SkillEffectTest, ACountingEffectGoesAtTheFirstTickThatFindsItStopped) {
    for (const Stop& c : kStops) {
        SCOPED_TRACE(c.name);
        const auto unit = Unit(1);
        const auto bystander = Unit(2);
        // A limit of 1 s: 60 ticks of 1/60 s.
        std::weak_ptr<IEffect> weak = Cast(unit, EffectType::Heal, 1000, Engine::NewGuid(), EndType::Seconds, 1000);
        std::weak_ptr<IEffect> counting =
            Cast(bystander, EffectType::Heal, 1000, Engine::NewGuid(), EndType::Seconds, 1000);
        fake->Tick(1.0f / 60, 10);
        ASSERT_FALSE(weak.expired());
        c.stop(*weak.lock(), *unit);
        fake->Tick();
        EXPECT_TRUE(weak.expired());
        fake->Tick(1.0f / 60, 40);
        EXPECT_FALSE(counting.expired());
        fake->Tick(1.0f / 60, 20);
        EXPECT_TRUE(counting.expired());
    }
}

// A waiting effect's tick asks its target again only after some rules state's
// HP may have ended: the ways a target's HP can end, and the target's own end,
// stops the effect at the next tick, however many ticks it has waited through.
TEST_F(SkillEffectTest, AWaitingEffectFindsItsTargetsEndHoweverItComes) {
    using AppBattle::IndividualUnitData;
    struct Case {
        const char* name;
        void (*end)(std::shared_ptr<IndividualUnitData>& target, const std::shared_ptr<AppBattle::IBattleUnitData>& foe);
    };
    const Case cases[] = {
        {"set to 0", [](auto& target, const auto&) { target->SetHp(0); }},
        {"damage", [](auto& target, const auto&) { target->ReceiveDamage(1000000); }},
        {"a heal below 0", [](auto& target, const auto&) { target->Heal(-1000000); }},
        {"a recovery below 0",
         [](auto& target, const auto&) { target->SkillRecover(PartRate(PartRate::Part::Hundred, -200.0f)); }},
        {"a skill hit",
         [](auto& target, const auto& foe) {
             using Attacker = Quarn::Domain::Battle::Skill::Effect::SendDamage::Attacker;
             const AppBattle::Units::DamageCalculator hit(std::make_shared<Attacker>(foe), std::nullopt);
             target->SkillDamage(hit, PartRate(PartRate::Part::TenThousand, 1000000.0f));
         }},
        {"let go of", [](auto& target, const auto&) { target.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = Unit(2);
        const auto bystander = Unit(1);
        std::weak_ptr<IEffect> weak = Cast(unit, EffectType::Heal, 1000);
        std::weak_ptr<IEffect> bystanders = Cast(bystander, EffectType::Heal, 1000);
        fake->Tick(1.0f / 60, 5);
        // HP going down, but not to 0, leaves it waiting.
        unit->ReceiveDamage(10);
        fake->Tick(1.0f / 60, 2);
        ASSERT_FALSE(weak.expired());
        c.end(unit, sides->GetAlly(1));
        fake->Tick();
        EXPECT_TRUE(weak.expired());
        // The other unit's effect, found living again, waits on.
        fake->Tick(1.0f / 60, 2);
        EXPECT_FALSE(bystanders.expired());
    }
}

TEST_F(SkillEffectTest, TheProviderRefusesTypesOutsideTheEnumeration) {
    // The two values just outside the eighteen kinds, one at either end.
    for (const int type : {0, 19}) {
        SCOPED_TRACE(type);
        Quarn::Domain::MasterModel::EffectGroupsData row;
        row.EffectId = type;
        const Def::Effect definition(row, 1, type);
        try {
            // A null owner will do, since the call has to throw before any effect comes of it.
            EffectProvider::Get(nullptr, Unit(1), definition, Engine::NewGuid());
            ADD_FAILURE() << "no exception";
        } catch (const Engine::Exception& error) {
            // The message must match in full, including the refused number at its end.
            EXPECT_EQ(std::string(error.what()),
                      "次のEffectTypeクラスの取得処理を追加する必要があります。- " + std::to_string(type));
        }
    }
}

} // namespace
