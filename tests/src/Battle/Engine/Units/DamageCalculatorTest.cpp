// Damage and knock-back of one hit, with the two rolls scripted.

#include "src/Battle/Engine/Units/DamageCalculator.h"
#include "src/Battle/Engine/Units/KnockBackDamageCalculator.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using AppBattle::Units::DamageCalculator;
using AppBattle::Units::KnockBackDamageCalculator;
using namespace Quarn::Domain::Usecase;

using Kind = Quarn::Domain::Usecase::AttackType;

// Rates are given in parts of ten thousand: 10000 is the whole, 7000 is 70 %, 0 is none.
PartRate Rate(float parts) { return PartRate(PartRate::Part::TenThousand, parts); }

// Hands out the scripted floats in order, then 50.
class ScriptedRandom final : public Engine::Random {
public:
    explicit ScriptedRandom(std::deque<float> rolls) : Engine::Random(1), m_rolls(std::move(rolls)) {}
    // Ignores the requested bounds, so a script may hold the exact ends of the range. The fallback
    // of 50 settles certain rates without a script: it is below 100 % and not below 0 %.
    float Range(float, float) override {
        if (m_rolls.empty()) return 50.0f;
        const float roll = m_rolls.front();
        m_rolls.pop_front();
        return roll;
    }
    using Engine::Random::Range;

private:
    std::deque<float> m_rolls;
};

// One object serves both the damage and the push calculator. With the defaults a hit is neutral:
// attack 100, every rate whole and no critical, so it deals 100 to a default receiver and a test
// changes just the values it is about.
class Attacker final : public IAttackable, public IKnockBackAttackable {
public:
    Kind type = Kind::Short;
    float attack = 100.0f;
    PartRate upToMelee = Rate(10000);
    PartRate upToRanged = Rate(10000);
    PartRate critical = Rate(0);
    std::int32_t knockBack = 8;

    Kind AttackType() const override { return type; }
    float Attack() const override { return attack; }
    PartRate AttackUpToMeleeRate() const override { return upToMelee; }
    PartRate AttackUpToRangedRate() const override { return upToRanged; }
    PartRate CriticalProbability() const override { return critical; }
    Rx::Observable<Rx::Unit> OnPreAttack() const override { return {}; }
    // Fixed, so that the push test can check that the rate is passed through unchanged.
    PartRate HorizontalRate() const override { return Rate(7000); }
    std::int32_t KnockBackAttack() const override { return knockBack; }
};

// Defaults to a melee unit that takes damage in full and does not avoid, so the attacker's numbers
// come through untouched.
class Receiver final : public IDamageable {
public:
    Kind type = Kind::Short;
    PartRate damage = Rate(10000);
    PartRate antiMelee = Rate(10000);
    PartRate antiRanged = Rate(10000);
    PartRate avoidance = Rate(0);

    std::int32_t UnitId() const override { return 1; }
    bool IsEnemy() const override { return false; }
    float HpRate() const override { return 1.0f; }
    Kind AttackType() const override { return type; }
    PartRate DamageRate() const override { return damage; }
    PartRate AntiDamageFromMeleeRate() const override { return antiMelee; }
    PartRate AntiDamageFromRangedRate() const override { return antiRanged; }
    PartRate AvoidanceRate() const override { return avoidance; }
    // Nothing is applied here: the tests read the damage from the result that GetDamage returns.
    void Damage(const DamageCalculator&) override {}
};

// The attacking side of an exchange, worked out before the hit lands. SetDamage stores what this
// side would suffer from the other, and the deadly test compares that with its own HP.
class Side final : public IPreDamageAttacker {
public:
    Side(float attack, std::int32_t maxHp, bool enemy) : m_attack(attack), m_maxHp(maxHp), m_enemy(enemy) {}
    float Attack() const override { return m_attack; }
    std::int32_t MaxHp() const override { return m_maxHp; }
    bool IsEnemy() const override { return m_enemy; }
    // Reaching the maximum is enough: 300 damage against 300 HP is deadly, 299 is not.
    bool IsOneShotDeadly() const override { return m_damage >= static_cast<float>(m_maxHp); }
    void SetDamage(float damage) override { m_damage = damage; }

private:
    float m_attack;
    std::int32_t m_maxHp;
    bool m_enemy;
    float m_damage = 0.0f;
};

// The defending side, an ally with 1000 HP. The attacks used here, 100 at most, are far from
// deadly to it, so the outcome of an exchange hangs on the attacker's side alone.
class ReceiverSide final : public IPreDamageReceiver {
public:
    explicit ReceiverSide(float attack) : m_attack(attack) {}
    float Attack() const override { return m_attack; }
    std::int32_t MaxHp() const override { return 1000; }
    bool IsEnemy() const override { return false; }
    bool IsOneShotDeadly() const override { return m_damage >= 1000.0f; }
    void SetDamage(float damage) override { m_damage = damage; }

private:
    float m_attack;
    float m_damage = 0.0f;
};

// The damage of one hit: the critical roll first, then the avoidance roll.
int Hit(const std::shared_ptr<Attacker>& attacker, const std::shared_ptr<Receiver>& receiver,
        std::deque<float> rolls = {50.0f, 50.0f}, float damageRate = 10000,
        std::optional<PreDamageResult> preDamage = std::nullopt) {
    // Has to be in place before the calculator is built, because the constructor already takes the
    // critical roll from the shared random. GetDamage then takes the avoidance roll.
    Engine::Random::ScopedShared scripted(std::make_shared<ScriptedRandom>(std::move(rolls)));
    const DamageCalculator calculator(attacker, std::move(preDamage));
    return calculator.GetDamage(receiver, Rate(damageRate)).Damage();
}

// Critical rates are 0 or 10000 here, so the scripted 50 decides nothing by chance and each row
// gives one fixed result.
TEST(DamageCalculatorTest, WorkedCases) {
    struct Case {
        const char* name;
        float attack;
        float critical;
        Kind attackerType;
        float upToMelee;
        Kind receiverType;
        float damageRate;
        float antiMelee;
        // Handed to GetDamage with the hit; the other rates belong to the attacker or the
        // receiver.
        float skillRate;
        int expected;
    };
    // A critical multiplies by 1.2: 100 gives 120. Fractions are cut, not rounded: 99.9 * 0.5 =
    // 49.95 gives 49 and 77 * 1.5 = 115.5 gives 115. A hit that lands deals at least 1, even from
    // attack 0 or -30. The guard against melee looks at the attacker's type, while the up-to-melee
    // bonus looks at the receiver's. Floats just under 2147483648 are 128 apart, so 2147483520 is
    // the largest one that still fits.
    const std::vector<Case> cases{
        {"plain", 100, 0, Kind::Short, 10000, Kind::Short, 10000, 10000, 10000, 100},
        {"critical", 100, 10000, Kind::Short, 10000, Kind::Short, 10000, 10000, 10000, 120},
        {"attack 0", 0, 0, Kind::Short, 10000, Kind::Short, 10000, 10000, 10000, 1},
        {"attack 0 critical", 0, 10000, Kind::Short, 10000, Kind::Short, 10000, 10000, 10000, 1},
        {"negative attack", -30, 0, Kind::Short, 10000, Kind::Short, 10000, 10000, 10000, 1},
        {"half damage rate", 99.9f, 0, Kind::Short, 10000, Kind::Short, 5000, 10000, 10000, 49},
        {"melee guard", 100, 0, Kind::Short, 10000, Kind::Short, 10000, 7000, 10000, 70},
        {"melee guard, ranged", 100, 0, Kind::Long, 10000, Kind::Short, 10000, 7000, 10000, 100},
        {"up to melee", 100, 0, Kind::Long, 15000, Kind::Short, 10000, 10000, 10000, 150},
        {"up to melee, ranged receiver", 100, 0, Kind::Long, 15000, Kind::Long, 10000, 10000, 10000, 100},
        {"strategy ignores the guard", 100, 0, Kind::Strategy, 10000, Kind::Short, 10000, 7000, 10000, 100},
        {"skill 15000", 77, 0, Kind::Long, 10000, Kind::Long, 10000, 10000, 15000, 115},
        // A number past the 32-bit range takes its end, one just within it stays.
        {"attack past the range", 3e9f, 0, Kind::Short, 10000, Kind::Short, 10000, 10000, 10000, 2147483647},
        {"attack at the range's end", 2147483648.0f, 0, Kind::Short, 10000, Kind::Short, 10000, 10000, 10000,
         2147483647},
        {"attack just within the range", 2147483520.0f, 0, Kind::Short, 10000, Kind::Short, 10000, 10000, 10000,
         2147483520},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share one expectation.
        SCOPED_TRACE(c.name);
        auto attacker = std::make_shared<Attacker>();
        attacker->attack = c.attack;
        attacker->critical = Rate(c.critical);
        attacker->type = c.attackerType;
        attacker->upToMelee = Rate(c.upToMelee);
        auto receiver = std::make_shared<Receiver>();
        receiver->type = c.receiverType;
        receiver->damage = Rate(c.damageRate);
        receiver->antiMelee = Rate(c.antiMelee);
        EXPECT_EQ(Hit(attacker, receiver, {50.0f, 50.0f}, c.skillRate), c.expected);
    }
}

TEST(DamageCalculatorTest, CriticalAndAvoidanceRollsIncludeBothEnds) {
    auto attacker = std::make_shared<Attacker>();
    attacker->critical = Rate(10000);
    auto receiver = std::make_shared<Receiver>();
    receiver->avoidance = Rate(10000);
    {
        // Spent in order: 0 for the critical on construction, 99.99 for the first avoidance, 100
        // for the second.
        Engine::Random::ScopedShared scripted(
            std::make_shared<ScriptedRandom>(std::deque<float>{0.0f, 99.99f, 100.0f}));
        const DamageCalculator calculator(attacker, std::nullopt);
        EXPECT_TRUE(calculator.IsCritical());
        // Avoided: no damage and no critical, though the calculator rolled one.
        const auto avoided = calculator.GetDamage(receiver, Rate(10000));
        EXPECT_TRUE(avoided.IsAvoided());
        EXPECT_FALSE(avoided.IsCritical());
        EXPECT_EQ(avoided.Damage(), 0);
        // An avoided hit still says whom it was aimed at.
        EXPECT_EQ(avoided.Receiver(), receiver);
        // A roll of exactly 100 is not below 100 %: the hit lands, critical.
        const auto landed = calculator.GetDamage(receiver, Rate(10000));
        EXPECT_FALSE(landed.IsAvoided());
        EXPECT_TRUE(landed.IsCritical());
        // The critical is rolled once per calculator, not per receiver, so it outlasts the avoided
        // hit: 100 * 1.2 = 120. Only the avoidance is rolled again.
        EXPECT_EQ(landed.Damage(), 120);
    }
    {
        // 100 % critical misses on a roll of exactly 100; 0 % never hits.
        Engine::Random::ScopedShared scripted(std::make_shared<ScriptedRandom>(std::deque<float>{100.0f, 0.0f}));
        // Each temporary takes one roll as it is built: 100 here, 0 for the next. The comparison
        // is strict, so 100 is not below 100 and 0 is not below 0.
        EXPECT_FALSE(DamageCalculator(attacker, std::nullopt).IsCritical());
        attacker->critical = Rate(0);
        EXPECT_FALSE(DamageCalculator(attacker, std::nullopt).IsCritical());
    }
}

TEST(DamageCalculatorTest, StrongDefenderParriesEnemyMeleeHit) {
    // A 300-HP enemy with attack 51 hits an ally of attack 300, then one of 299.
    for (const float allyAttack : {300.0f, 299.0f}) {
        SCOPED_TRACE(allyAttack);
        // The ally's attack is measured against the attacker's 300 HP: a blow that would kill the
        // attacker outright parries its hit.
        const bool parried = allyAttack >= 300.0f;
        auto attacker = std::make_shared<Attacker>();
        // Odd on purpose of the check: halved it is 25.5, which shows that the fraction is cut to
        // 25.
        attacker->attack = 51;
        const PreDamageResult exchange(std::make_shared<Side>(51.0f, 300, true),
                                       std::make_shared<ReceiverSide>(allyAttack));
        EXPECT_EQ(Hit(attacker, std::make_shared<Receiver>(), {50.0f, 50.0f}, 10000, exchange), parried ? 25 : 51);
        // The scope inside Hit has ended, so the calculator built next needs its own. The empty
        // script answers 50, and a critical rate of 0 fails on it.
        Engine::Random::ScopedShared scripted(std::make_shared<ScriptedRandom>(std::deque<float>{}));
        EXPECT_EQ(DamageCalculator(attacker, exchange).IsOneShotDeadlyToAttacker(), parried);
        const KnockBackDamageCalculator push(attacker, exchange);
        // A parry halves the damage but cancels the push altogether: 8 becomes 0. The attack type
        // and horizontal rate are still reported.
        EXPECT_EQ(push.KnockBackPower().Damage(), parried ? 0 : 8);
        EXPECT_EQ(push.KnockBackPower().AttackType(), Kind::Short);
        EXPECT_EQ(push.KnockBackPower().HorizontalRate().TenThousand(), 7000);
    }
    // A parried 1 is still 1; an ally attacker is never parried.
    auto weak = std::make_shared<Attacker>();
    // Half of 1 is 0.5, which would be cut to 0; the minimum of 1 applies after the halving.
    weak->attack = 1;
    EXPECT_EQ(Hit(weak, std::make_shared<Receiver>(), {50.0f, 50.0f}, 10000,
                  PreDamageResult(std::make_shared<Side>(1.0f, 300, true), std::make_shared<ReceiverSide>(300.0f))),
              1);
    // The defender's 300 would be deadly to this attacker as well, but it is not an enemy, so the
    // full 100 lands.
    EXPECT_EQ(Hit(std::make_shared<Attacker>(), std::make_shared<Receiver>(), {50.0f, 50.0f}, 10000,
                  PreDamageResult(std::make_shared<Side>(100.0f, 300, false), std::make_shared<ReceiverSide>(300.0f))),
              100);
}

// A calculator renewed for the attacker's next hit reads as one built for it:
// its critical is rolled anew and it holds that hit's exchange; a push renewed
// without one pushes in full again.
TEST(DamageCalculatorTest, ARenewedCalculatorRollsAnewAndHoldsTheNewExchange) {
    auto attacker = std::make_shared<Attacker>();
    // At 50 % the roll decides: 10 is a critical, 90 is not.
    attacker->critical = Rate(5000);
    // Spent in order: 10 on construction, 90 on the first Renew, 50 on an avoidance, 10 on the
    // second Renew, 50 on an avoidance. An extra or missing roll would shift the later results.
    Engine::Random::ScopedShared scripted(
        std::make_shared<ScriptedRandom>(std::deque<float>{10.0f, 90.0f, 50.0f, 10.0f, 50.0f}));
    DamageCalculator calculator(attacker, std::nullopt);
    EXPECT_TRUE(calculator.IsCritical());
    const auto parrying = [] {
        return PreDamageResult(std::make_shared<Side>(100.0f, 300, true), std::make_shared<ReceiverSide>(300.0f));
    };
    calculator.Renew(parrying());
    EXPECT_FALSE(calculator.IsCritical());
    EXPECT_TRUE(calculator.IsOneShotDeadlyToAttacker());
    // Parried and no longer critical: 100 * 0.5 = 50. A critical left over from construction would
    // show as a larger number.
    EXPECT_EQ(calculator.GetDamage(std::make_shared<Receiver>(), Rate(10000)).Damage(), 50);
    // Taking moves the exchange out and leaves the calculator without one, but still usable: the
    // next Renew fills it again.
    KnockBackDamageCalculator push(attacker, std::move(calculator).TakePreDamageResult());
    EXPECT_FALSE(calculator.PreDamageResult().has_value());
    EXPECT_EQ(push.KnockBackPower().Damage(), 0);
    // The defender's attack of 1 is far below 300 HP, so this exchange holds no parry and the
    // critical counts in full: 120.
    calculator.Renew(PreDamageResult(std::make_shared<Side>(100.0f, 300, true), std::make_shared<ReceiverSide>(1.0f)));
    EXPECT_TRUE(calculator.IsCritical());
    EXPECT_FALSE(calculator.IsOneShotDeadlyToAttacker());
    EXPECT_EQ(calculator.GetDamage(std::make_shared<Receiver>(), Rate(10000)).Damage(), 120);
    // Handed straight to a push that holds an exchange, the new one takes its place.
    const auto sides = calculator.PreDamageResult()->Attacker();
    std::move(calculator).HandExchangeTo(push);
    EXPECT_FALSE(calculator.PreDamageResult().has_value());
    ASSERT_TRUE(push.PreDamageResult().has_value());
    // The pointer was saved before the hand-over, since the calculator holds no exchange
    // afterwards. Finding the same object shows that the push took over this exchange and dropped
    // the parrying one.
    EXPECT_EQ(push.PreDamageResult()->Attacker(), sides);
    EXPECT_EQ(push.KnockBackPower().Damage(), 8);
    push.Renew(std::nullopt);
    EXPECT_FALSE(push.PreDamageResult().has_value());
    EXPECT_EQ(push.KnockBackPower().Damage(), 8);
}

} // namespace
