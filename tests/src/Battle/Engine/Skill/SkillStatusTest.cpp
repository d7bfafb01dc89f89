// The skill status of a unit: one effect per Guid, and the thirteen rates summed
// from the held effects on every read.

#include "src/Battle/Engine/Skill/SkillStatus.h"

#include "tests/support/HeldEffect.h"

#include "engine/base/Guid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using AppBattle::SkillStatus;
using Quarn::Domain::Skill::Effect::EffectType;
namespace SkillNs = Quarn::Domain::Battle::Skill;

using FakeEffect = TestSupport::HeldEffect;

std::shared_ptr<FakeEffect> Make(EffectType type, std::int32_t value) {
    return std::make_shared<FakeEffect>(type, value, Engine::NewGuid());
}

TEST(SkillStatusTest, RatesSumTheHeldEffectsUnclamped) {
    struct Case {
        const char* name;
        std::vector<std::pair<EffectType, int>> effects;
        PartRate (SkillStatus::*rate)() const;
        int expected;
    };
    const std::vector<Case> cases{
        {"attack up and down",
         {{EffectType::AttackUp, 1500}, {EffectType::AttackUp, 500}, {EffectType::AttackDown, 1000}},
         &SkillStatus::AttackRate,
         11000},
        {"damage",
         {{EffectType::AntiDamage, 3000}, {EffectType::ReceiveDamageUp, 1000}},
         &SkillStatus::DamageRate,
         8000},
        {"speed below zero", {{EffectType::MoveSpeedDown, 12000}}, &SkillStatus::MoveSpeedRate, -2000},
        {"melee guard", {{EffectType::AntiDamageFromMelee, 3000}}, &SkillStatus::AntiDamageFromMeleeRate, 7000},
        {"ranged guard", {{EffectType::AntiDamageFromRanged, 2500}}, &SkillStatus::AntiDamageFromRangedRate, 7500},
        {"up to melee", {{EffectType::AttackUpToMelee, 5000}}, &SkillStatus::AttackUpToMeleeRate, 15000},
        {"up to ranged", {{EffectType::AttackUpToRanged, 100}}, &SkillStatus::AttackUpToRangedRate, 10100},
        {"max hp", {{EffectType::MaxHpUp, 2000}}, &SkillStatus::MaxHpUpRate, 12000},
        {"critical", {{EffectType::CriticalRateUp, 700}}, &SkillStatus::CriticalUpRate, 10700},
        {"knock-back distance",
         {{EffectType::AntiKnockBackDistance, 4000}},
         &SkillStatus::AntiKnockBackDistanceRate,
         6000},
        {"ranged push",
         {{EffectType::AntiKnockBackDamageFromRanged, 11000}},
         &SkillStatus::AntiKnockBackDamageFromRangedRate,
         -1000},
        {"horizontal", {{EffectType::KnockBackHorizontalPowerUp, 300}}, &SkillStatus::KnockBackHorizontalRate, 10300},
        {"avoidance",
         {{EffectType::AvoidanceUp, 2500}, {EffectType::AvoidanceUp, 500}},
         &SkillStatus::AvoidanceRate,
         3000},
        // Kinds that act directly never count.
        {"heal does not count",
         {{EffectType::Heal, 5000}, {EffectType::SendDamage, 5000}},
         &SkillStatus::AttackRate,
         10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillStatus status;
        for (const auto& [type, value] : c.effects) EXPECT_TRUE(status.Add(Make(type, value)));
        EXPECT_EQ((status.*c.rate)().TenThousand(), c.expected);
    }
}

TEST(SkillStatusTest, NoEffectsGiveTheBaseAndAvoidanceZero) {
    const SkillStatus status;
    for (auto rate : {&SkillStatus::AttackRate, &SkillStatus::AttackUpToMeleeRate, &SkillStatus::AttackUpToRangedRate,
                      &SkillStatus::DamageRate, &SkillStatus::AntiDamageFromMeleeRate,
                      &SkillStatus::AntiDamageFromRangedRate, &SkillStatus::MaxHpUpRate, &SkillStatus::CriticalUpRate,
                      &SkillStatus::AntiKnockBackDistanceRate, &SkillStatus::AntiKnockBackDamageFromRangedRate,
                      &SkillStatus::MoveSpeedRate, &SkillStatus::KnockBackHorizontalRate}) {
        EXPECT_EQ((status.*rate)().TenThousand(), 10000);
    }
    EXPECT_EQ(status.AvoidanceRate().TenThousand(), 0);
}

TEST(SkillStatusTest, OneEffectPerGuidAndRemoveRevokesTheOthers) {
    SkillStatus status;
    const auto first = Make(EffectType::AttackUp, 1000);
    const auto again = std::make_shared<FakeEffect>(EffectType::AttackUp, 1000, first->Guid());
    const auto other = Make(EffectType::AttackUp, 1000);
    EXPECT_TRUE(status.Add(first));
    EXPECT_FALSE(status.Add(again));
    EXPECT_TRUE(status.Add(other));
    EXPECT_EQ(status.AttackRate().TenThousand(), 12000);

    // Removing through the second effect of the Guid takes the held one and revokes it.
    EXPECT_TRUE(status.Remove(again));
    EXPECT_TRUE(first->revoked);
    EXPECT_FALSE(again->revoked);
    ASSERT_EQ(status.Effects().size(), 1u);
    EXPECT_EQ(status.Effects()[0], other);
    EXPECT_FALSE(status.Remove(again));
    // An effect removed through itself is not revoked.
    EXPECT_TRUE(status.Remove(other));
    EXPECT_FALSE(other->revoked);
    EXPECT_TRUE(status.Effects().empty());
}

// A removal keeps the order of the others and takes every effect of the Guid,
// also copies that AddUnheld let in, revoking all but the given one.
TEST(SkillStatusTest, RemoveTakesEveryCopyOfTheGuidAndKeepsTheOthersInOrder) {
    SkillStatus status;
    const auto a = Make(EffectType::AttackUp, 100);
    const auto b = Make(EffectType::AttackUp, 200);
    const auto bCopy = std::make_shared<FakeEffect>(EffectType::AttackUp, 400, b->Guid());
    const auto c = Make(EffectType::MoveSpeedDown, 800);
    const auto d = Make(EffectType::AttackDown, 1600);
    for (const auto& effect : {a, b, c}) EXPECT_TRUE(status.Add(effect));
    EXPECT_TRUE(status.AddUnheld(bCopy));
    EXPECT_TRUE(status.Add(d));
    EXPECT_EQ(status.AttackRate().TenThousand(), 10000 + 100 + 200 + 400 - 1600);

    EXPECT_TRUE(status.Remove(b));
    EXPECT_FALSE(b->revoked);
    EXPECT_TRUE(bCopy->revoked);
    EXPECT_EQ(status.Effects(), (std::vector<SkillStatus::EffectPtr>{a, c, d}));
    EXPECT_EQ(status.AttackRate().TenThousand(), 10000 + 100 - 1600);
    EXPECT_EQ(status.MoveSpeedRate().TenThousand(), 10000 - 800);
    EXPECT_FALSE(status.Remove(bCopy));
    EXPECT_EQ(status.Effects().size(), 3u);
}

// The rates are kept as sums: after every add, refused add and remove (also
// through another effect of a held Guid, with another value) they are what a
// scan of the held effects gives.
TEST(SkillStatusTest, KeptRatesFollowEveryChangeOfTheList) {
    const auto scan = [](const SkillStatus& status, EffectType up, EffectType down) {
        int sum = 10000;
        for (const auto& effect : status.Effects()) {
            if (effect->Type() == up) sum += effect->EffectValue();
            if (effect->Type() == down) sum -= effect->EffectValue();
        }
        return sum;
    };
    const auto expectScanned = [&](const SkillStatus& status) {
        EXPECT_EQ(status.AttackRate().TenThousand(), scan(status, EffectType::AttackUp, EffectType::AttackDown));
        EXPECT_EQ(status.MoveSpeedRate().TenThousand(),
                  scan(status, EffectType::MoveSpeedUp, EffectType::MoveSpeedDown));
        EXPECT_EQ(status.DamageRate().TenThousand(), scan(status, EffectType::ReceiveDamageUp, EffectType::AntiDamage));
        EXPECT_EQ(status.AvoidanceRate().TenThousand(), scan(status, EffectType::AvoidanceUp, EffectType{}) - 10000);
    };
    SkillStatus status;
    const auto up = Make(EffectType::AttackUp, 1500);
    const auto down = Make(EffectType::AttackDown, 400);
    const auto slow = Make(EffectType::MoveSpeedDown, 3000);
    const auto dodge = Make(EffectType::AvoidanceUp, 700);
    const auto sameGuidOtherValue = std::make_shared<FakeEffect>(EffectType::AttackUp, 9000, up->Guid());
    for (const auto& effect : {up, down, slow, dodge}) {
        EXPECT_TRUE(status.Add(effect));
        expectScanned(status);
    }
    EXPECT_FALSE(status.Add(sameGuidOtherValue));
    expectScanned(status);
    EXPECT_EQ(status.AttackRate().TenThousand(), 11100);
    // The held effect of the Guid goes with its own value, not the caller's.
    EXPECT_TRUE(status.Remove(sameGuidOtherValue));
    expectScanned(status);
    EXPECT_EQ(status.AttackRate().TenThousand(), 9600);
    EXPECT_TRUE(status.Add(sameGuidOtherValue));
    EXPECT_EQ(status.AttackRate().TenThousand(), 18600);
    for (const auto& effect : {slow, down, sameGuidOtherValue, dodge}) {
        EXPECT_TRUE(status.Remove(effect));
        expectScanned(status);
    }
    EXPECT_FALSE(status.Remove(slow));
    expectScanned(status);
    EXPECT_EQ(status.MoveSpeedRate().TenThousand(), 10000);
    EXPECT_EQ(status.AvoidanceRate().TenThousand(), 0);
}

// A status made after another was let go of takes that one's room for its
// first effect, and starts as a fresh one: empty, its rates at the base, and
// holding none of the effects let go of with the other.
TEST(SkillStatusTest, AStatusMadeAfterAnotherWasLetGoOfStartsFresh) {
    std::vector<std::weak_ptr<FakeEffect>> letGo;
    {
        SkillStatus before;
        for (int i = 0; i < 5; ++i) {
            const auto effect = Make(EffectType::AttackUp, 1000);
            letGo.push_back(effect);
            EXPECT_TRUE(before.Add(effect));
        }
        EXPECT_EQ(before.AttackRate().TenThousand(), 15000);
    }
    for (const auto& effect : letGo) EXPECT_TRUE(effect.expired());

    SkillStatus after;
    EXPECT_TRUE(after.Effects().empty());
    EXPECT_EQ(after.AttackRate().TenThousand(), 10000);
    const auto slow = Make(EffectType::MoveSpeedDown, 2000);
    EXPECT_TRUE(after.Add(slow));
    EXPECT_EQ(after.Effects(), (std::vector<SkillStatus::EffectPtr>{slow}));
    EXPECT_GE(after.Effects().capacity(), 5u);
    EXPECT_EQ(after.AttackRate().TenThousand(), 10000);
    EXPECT_EQ(after.MoveSpeedRate().TenThousand(), 8000);

    // A copy holds the same effects in a list of its own.
    SkillStatus copy = after;
    EXPECT_TRUE(copy.Remove(slow));
    EXPECT_EQ(after.Effects().size(), 1u);
    EXPECT_EQ(copy.MoveSpeedRate().TenThousand(), 10000);
}

// Statuses made while none is let go of each take a room of their own, also
// those made from the spare rooms kept at a new peak: each starts empty and
// holds only its own effects.
TEST(SkillStatusTest, StatusesMadeTogetherEachHoldOnlyTheirOwnEffects) {
    std::vector<std::unique_ptr<SkillStatus>> statuses;
    std::vector<SkillStatus::EffectPtr> effects;
    for (int i = 0; i < 40; ++i) {
        auto& status = *statuses.emplace_back(std::make_unique<SkillStatus>());
        EXPECT_TRUE(status.Effects().empty());
        effects.push_back(Make(EffectType::AttackUp, 100 * (i + 1)));
        EXPECT_TRUE(status.Add(effects.back()));
    }
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_EQ(statuses[i]->Effects(), (std::vector<SkillStatus::EffectPtr>{effects[i]}));
        EXPECT_EQ(statuses[i]->AttackRate().TenThousand(), 10000 + 100 * static_cast<int>(i + 1));
    }
}

} // namespace
