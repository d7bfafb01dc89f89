// Skill conditions: the ready conditions over the battle's stat sheets, the valid
// conditions that decide when an effect applies and the end conditions that end
// it, each seen through a running effect on a unit state.

#include "tests/src/Battle/Engine/Skill/SkillBattleFixture.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Skill/Condition/Condition.h"
#include "src/Battle/Engine/Skill/Effect/EffectKinds.h"
#include "src/Battle/Engine/Time/Updater.h"

#include "engine/base/Exceptions.h"

#include <vector>

namespace {

using namespace SkillTests;
using Def::ConditionType;
using Def::EffectType;
using Def::EndType;
using Quarn::Domain::Battle::Skill::Condition::ConditionProvider;
using Quarn::Domain::Battle::Skill::Effect::EffectProvider;
using Quarn::Domain::Usecase::AttackType;

using Kind = Quarn::Domain::Usecase::AttackType;

class Hitter final : public Quarn::Domain::Usecase::IAttackable {
public:
    Hitter(Kind type, float attack) : m_type(type), m_attack(attack) {}
    Kind AttackType() const override { return m_type; }
    float Attack() const override { return m_attack; }
    PartRate AttackUpToMeleeRate() const override { return PartRate::One(); }
    PartRate AttackUpToRangedRate() const override { return PartRate::One(); }
    PartRate CriticalProbability() const override { return PartRate::Zero(); }
    Rx::Observable<Rx::Unit> OnPreAttack() const override { return {}; }

private:
    Kind m_type;
    float m_attack;
};

// Counts the applications of an effect.
struct Applications {
    explicit Applications(const Quarn::Domain::Battle::Skill::Effect::IEffect& effect)
        : subscription(effect.OnAffected().Subscribe(
              [this](const std::shared_ptr<AppBattle::IndividualUnitData>&) { ++count; })) {}
    int count = 0;
    Rx::Disposable subscription;
};

class SkillConditionTest : public SkillBattleTest {
protected:
    static Def::Effect HalfSecondLimit() {
        return Definition(EffectType::AttackUp, 1000, ConditionType::None, 0, EndType::Seconds, 500);
    }

    // A half-second limit of an effect on `unit` that ticks on `ticking`, while
    // `battle` is the battle's updater: its own ticks never end it, the
    // battle's do.
    static void ExpectCountedOnTheBattles(FakeUpdater& ticking, FakeUpdater& battle,
                                          const std::shared_ptr<AppBattle::IndividualUnitData>& unit) {
        ticking.Tick(0.25f); // applied
        ticking.Tick(0.25f, 10);
        EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
        battle.Tick(0.25f, 2);
        EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
        ticking.Tick(0.25f);
        EXPECT_TRUE(unit->SkillStatus().Effects().empty());
    }
};

TEST_F(SkillConditionTest, ReadyConditionsLookAtTheDeckAndTheStageEnemies) {
    struct Case {
        const char* name;
        int type;
        int affiliation;
        int value;
        bool ready;
    };
    // Ally 2 is only in the deck and enemy 50002 only in the stage's list; neither is on the field.
    const std::vector<Case> cases{
        {"none", 0, 0, 0, true},
        {"unit in the deck, all", 1, 0, 2, true},
        {"unit among the enemies, all", 1, 0, 50002, true},
        {"enemy unit, allies only", 1, 1, 50002, false},
        {"enemy unit, enemies", 1, 2, 50002, true},
        {"ally unit, enemies only", 1, 2, 2, false},
        {"affiliation 3", 1, 3, 2, false},
        {"nobody", 1, 0, 777, false},
        {"alignment of an ally", 2, 1, 7, true},
        {"alignment nobody has", 2, 0, 8, false},
        {"unit group of an ally", 3, 1, 12, true},
        {"unit group of an enemy", 3, 2, 502, true},
        {"enemy unit group, allies only", 3, 1, 502, false},
    };
    std::string rows = "[";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        rows += (i ? "," : "") + Engine::Format(R"({{"Id": {0}, "SkillId": {0}, "CoolTime": 1000, )"
                                                R"("SkillConditionType": {1}, "SkillConditionTarget": {2}, )"
                                                R"("SkillConditionValue": {3}}})",
                                                static_cast<int>(i + 1), cases[i].type, cases[i].affiliation,
                                                cases[i].value);
    }
    LoadRows("Skills", rows + "]");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto skill = std::make_shared<const Quarn::Domain::Skill::Skill>(
            1, static_cast<int>(i + 1), 1, 1, Quarn::Domain::Units::Affiliation::Ally, 0);
        EXPECT_EQ(ConditionProvider::Get(skill)->Ready(), cases[i].ready);
    }

    // A type outside the enumeration names itself.
    LoadRows("Skills", R"([{"Id": 1, "SkillId": 1, "CoolTime": 1000, "SkillConditionType": 4}])");
    const auto unknown =
        std::make_shared<const Quarn::Domain::Skill::Skill>(1, 1, 1, 1, Quarn::Domain::Units::Affiliation::Ally, 0);
    try {
        ConditionProvider::Get(unknown);
        ADD_FAILURE() << "no exception";
    } catch (const Engine::Exception& error) {
        EXPECT_STREQ(error.what(), "次のConditionTypeクラスの取得処理を追加する必要があります。- 4");
    }
}

TEST_F(SkillConditionTest, RemainingHpAppliesBelowItsValueEndsAboveAndStartsOver) {
    const auto unit = Unit(1); // 10,000 HP
    const auto effect = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::RemainingHp, 5000), Engine::NewGuid());
    Applications applied(*effect);
    const auto registered = [&] { return unit->SkillStatus().Effects().size() == 1; };

    unit->SetHp(5000); // exactly half is not below half
    fake->Tick();
    EXPECT_EQ(applied.count, 0);
    unit->SetHp(4999);
    fake->Tick();
    EXPECT_EQ(applied.count, 1);
    EXPECT_TRUE(registered());
    EXPECT_FLOAT_EQ(unit->Attack(), 1100.0f);
    unit->SetHp(3000);
    fake->Tick(1.0f / 60, 5);
    EXPECT_EQ(applied.count, 1);

    unit->SetHp(5000); // back to half: ended through its own end condition
    fake->Tick();
    EXPECT_FALSE(registered());
    fake->Tick(1.0f / 60, 3);
    EXPECT_EQ(applied.count, 1);
    unit->SetHp(4000); // below again: applied by a fresh condition
    fake->Tick();
    EXPECT_EQ(applied.count, 2);
    EXPECT_TRUE(registered());
}

TEST_F(SkillConditionTest, RemainingBattleTimeAppliesOnceBelowItsShareOfTheLimit) {
    const auto unit = Unit(1);
    const auto effect = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::RemainingBattleTime, 3000),
        Engine::NewGuid());
    Applications applied(*effect);
    fake->Tick(1.0f, 125); // 55 s left of 180
    EXPECT_EQ(applied.count, 0);
    fake->Tick(1.0f, 2); // 53 s left: below 30 %
    EXPECT_EQ(applied.count, 1);
    fake->Tick(1.0f, 40);
    EXPECT_EQ(applied.count, 1);
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
}

// End conditions are made in kept small blocks: one made after another was
// let go of takes its block, and starts as a fresh one.
TEST_F(SkillConditionTest, AnEndConditionInTheBlockOfOneLetGoOfStartsFresh) {
    using Quarn::Domain::Battle::Skill::Effect::EndCondition::EndConditionOverHp;
    using Quarn::Domain::Battle::Skill::Effect::EndCondition::IEndCondition;
    const auto unit = Unit(1);
    const void* block = nullptr;
    {
        // A target gone counts as ended.
        std::unique_ptr<IEndCondition> gone = std::make_unique<EndConditionOverHp>(
            std::weak_ptr<const AppBattle::IndividualUnitData>{}, PartRate(PartRate::Part::Hundred, 50.0f));
        EXPECT_TRUE(gone->IsEnded());
        block = gone.get();
    }
    const std::unique_ptr<IEndCondition> above =
        std::make_unique<EndConditionOverHp>(unit, PartRate(PartRate::Part::Hundred, 150.0f));
    EXPECT_EQ(above.get(), block);
    EXPECT_FALSE(above->IsEnded());
}

TEST_F(SkillConditionTest, ACountEndsAfterItsLastApplicationAndANoneConditionNeverReachesIt) {
    const auto unit = Unit(1);
    const auto onAttack = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::OnAttack, 0, EndType::Count, 3),
        Engine::NewGuid());
    Applications applied(*onAttack);
    for (int attack = 1; attack <= 2; ++attack) {
        unit->PreAttack();
        fake->Tick();
    }
    EXPECT_EQ(applied.count, 2);
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
    unit->PreAttack(); // the third application; the next tick ends it
    EXPECT_EQ(applied.count, 3);
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
    fake->Tick();
    EXPECT_TRUE(unit->SkillStatus().Effects().empty());
    unit->PreAttack();
    fake->Tick();
    EXPECT_EQ(applied.count, 3);
    EXPECT_TRUE(unit->SkillStatus().Effects().empty());

    const auto once = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::None, 0, EndType::Count, 3),
        Engine::NewGuid());
    Applications appliedOnce(*once);
    fake->Tick(1.0f / 60, 100);
    EXPECT_EQ(appliedOnce.count, 1);
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
}

// An effect waiting for an attack has nothing to do at its ticks; the attack
// that applies it for the last time gives its next tick the end to find,
// however long it waited before.
TEST_F(SkillConditionTest, AnEffectThatWaitedThroughManyTicksEndsAtTheTickAfterItsLastApplication) {
    for (const int waited : {1, 2, 30}) {
        SCOPED_TRACE(waited);
        const auto unit = Unit(1);
        const auto onAttack = EffectProvider::Get(
            nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::OnAttack, 0, EndType::Count, 1),
            Engine::NewGuid());
        Applications applied(*onAttack);
        fake->Tick(1.0f / 60, waited);
        EXPECT_TRUE(unit->SkillStatus().Effects().empty());
        unit->PreAttack();
        EXPECT_EQ(applied.count, 1);
        EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
        fake->Tick();
        EXPECT_TRUE(unit->SkillStatus().Effects().empty());
    }
}

TEST_F(SkillConditionTest, OnDamageOfARangedGuardHearsOnlyRangedHitsAndActsOnThem) {
    const auto unit = Unit(1); // 10,000 HP
    const auto effect = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AntiDamageFromRanged, 5000, ConditionType::OnDamaged), Engine::NewGuid());
    Applications applied(*effect);
    const auto hit = [&](AttackType type) {
        const int before = unit->Hp();
        unit->Damage(AppBattle::Units::DamageCalculator(std::make_shared<Hitter>(type, 100.0f), std::nullopt));
        return before - unit->Hp();
    };
    EXPECT_EQ(hit(AttackType::Short), 100);
    EXPECT_EQ(hit(AttackType::Strategy), 100);
    EXPECT_EQ(applied.count, 0);
    // Applied before the hit is worked out: this very hit is halved.
    EXPECT_EQ(hit(AttackType::Long), 50);
    EXPECT_EQ(applied.count, 1);

    // An OnDamage condition of a kind that guards against nothing never activates.
    const auto other = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::OnDamaged), Engine::NewGuid());
    Applications appliedOther(*other);
    hit(AttackType::Short);
    hit(AttackType::Long);
    EXPECT_EQ(appliedOther.count, 0);
}

// A 500 ms limit on ticks of 0.25 s counts the ticks after its first
// application, whether that application came from the effect's own tick or
// from an attack, between ticks or inside another observer's delivery; the
// effect asks before each tick is counted.
TEST_F(SkillConditionTest, ATimeLimitCountsTheTicksAfterTheApplicationWhereverItCame) {
    struct Case {
        const char* name;
        ConditionType condition;
        // Attack (OnAttack) or create (None) inside a delivery of the first tick,
        // from an observer that was there before the effect.
        bool insideDelivery;
        // The first and last ticks after which the effect is registered; the
        // next one ends it.
        int firstRegistered;
        int lastRegistered;
    };
    const std::vector<Case> cases{
        {"applied by its first tick", ConditionType::None, false, 1, 3},
        {"made in a delivery, applied by the next tick", ConditionType::None, true, 2, 4},
        {"attacked between ticks", ConditionType::OnAttack, false, 1, 2},
        {"attacked in a delivery before its own tick", ConditionType::OnAttack, true, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto unit = Unit(1);
        const auto make = [&] {
            return EffectProvider::Get(nullptr, unit,
                                       Definition(EffectType::AttackUp, 1000, c.condition, 0, EndType::Seconds, 500),
                                       Engine::NewGuid());
        };
        std::shared_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect> effect;
        int ticks = 0;
        auto before = fake->update.Subscribe([&](const float&) {
            if (ticks++ != 0 || !c.insideDelivery) return;
            if (c.condition == ConditionType::None) {
                effect = make();
            } else {
                unit->PreAttack();
            }
        });
        if (!c.insideDelivery || c.condition == ConditionType::OnAttack) effect = make();
        if (c.condition == ConditionType::OnAttack && !c.insideDelivery) unit->PreAttack();
        for (int tick = 1; tick <= c.lastRegistered; ++tick) {
            fake->Tick(0.25f);
            EXPECT_EQ(unit->SkillStatus().Effects().size(), tick >= c.firstRegistered ? 1u : 0u)
                << "after tick " << tick;
        }
        fake->Tick(0.25f);
        EXPECT_TRUE(unit->SkillStatus().Effects().empty());
        EXPECT_FLOAT_EQ(unit->Attack(), 1000.0f);
        before.Dispose();
    }
}

// An end type outside the enumeration (from master data) is logged once at the
// first application, which does not happen; the effect stays quiet after it.
TEST_F(SkillConditionTest, AnUnknownEndTypeIsLoggedAndTheEffectNeverApplies) {
    const auto unit = Unit(1);
    const auto effect = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::None, 0, static_cast<EndType>(7), 0),
        Engine::NewGuid());
    fake->Tick(1.0f / 60, 5);
    EXPECT_TRUE(unit->SkillStatus().Effects().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "次のEndTypeクラスの取得処理を追加する必要があります。- 7"));
}

// A limit counts on the battle's updater even when the effect ticks on another.
TEST_F(SkillConditionTest, ATimeLimitCountsOnTheBattlesUpdaterOnly) {
    const auto unit = Unit(1);
    const auto other = std::make_shared<FakeUpdater>();
    const auto effect = EffectProvider::Get(nullptr, unit, HalfSecondLimit(), Engine::NewGuid(), other);
    ExpectCountedOnTheBattles(*other, *fake, unit);
}

// The battle's updater is the one of the battle locator live when the limit is
// made, also after another locator took over.
TEST_F(SkillConditionTest, ATimeLimitCountsOnTheUpdaterOfTheLocatorLiveWhenItIsMade) {
    const auto before = Unit(1);
    const auto counted = EffectProvider::Get(nullptr, before, HalfSecondLimit(), Engine::NewGuid(), fake);
    fake->Tick(0.25f, 4); // applied, counted down on its own ticks and ended
    EXPECT_TRUE(before->SkillStatus().Effects().empty());

    locator->Dispose();
    const auto second = std::make_shared<FakeUpdater>();
    locator = ServiceLocator::Create<AppBattle::Locator>();
    locator->Register<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStartAnimationComplete, second);
    const auto unit = Unit(1);
    const auto effect = EffectProvider::Get(nullptr, unit, HalfSecondLimit(), Engine::NewGuid(), fake);
    ExpectCountedOnTheBattles(*fake, *second, unit);
}

// The unit's kept rates across one tick in which one effect ends and another
// starts, and one in which a change of HP turns a remaining-HP effect on.
TEST_F(SkillConditionTest, RatesAfterATickThatEndsOneEffectAndStartsAnother) {
    const auto unit = Unit(1); // 10,000 HP
    const auto brief = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::None, 0, EndType::Seconds, 500),
        Engine::NewGuid());
    const auto guard = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 4000, ConditionType::RemainingHp, 5000), Engine::NewGuid());
    fake->Tick(0.25f, 3);
    EXPECT_EQ(unit->SkillStatus().AttackRate().TenThousand(), 11000);
    const auto lasting = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 3000, ConditionType::None, 0, EndType::None, 0),
        Engine::NewGuid());
    fake->Tick(0.25f); // the brief one ends, the lasting one starts
    EXPECT_EQ(unit->SkillStatus().AttackRate().TenThousand(), 13000);
    EXPECT_FLOAT_EQ(unit->Attack(), 1300.0f);
    unit->SetHp(4000);
    fake->Tick(0.25f);
    EXPECT_EQ(unit->SkillStatus().AttackRate().TenThousand(), 17000);
    unit->SetHp(6000);
    fake->Tick(0.25f);
    EXPECT_EQ(unit->SkillStatus().AttackRate().TenThousand(), 13000);
    EXPECT_FLOAT_EQ(unit->Attack(), 1300.0f);
}

// On the battle's real updater, which scales frame time by the game speed.
class SkillSecondsTest : public SkillConditionTest {
protected:
    std::shared_ptr<AppBattle::IUpdater> MakeUpdater() override {
        return std::make_shared<AppBattle::Updater>([] { return true; });
    }
};

TEST_F(SkillSecondsTest, ASecondsEndRunsInGameTime) {
    BattleDataController::Instance().SetGameSpeed(2.0f);
    const auto unit = Unit(1);
    const auto effect = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::None, 0, EndType::Seconds, 10000),
        Engine::NewGuid());
    Step(1.0 / 60); // the first tick applies it
    ASSERT_EQ(unit->SkillStatus().Effects().size(), 1u);
    Step(1.0 / 60, 290); // 4.85 s of real time: 9.7 s of game time
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
    Step(1.0 / 60, 12); // past 5 s of real time
    EXPECT_TRUE(unit->SkillStatus().Effects().empty());

    // An end of 0 ends at the tick after the application.
    const auto instant = EffectProvider::Get(
        nullptr, unit, Definition(EffectType::AttackUp, 1000, ConditionType::None, 0, EndType::Seconds, 0),
        Engine::NewGuid());
    Step(1.0 / 60);
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);
    Step(1.0 / 60);
    EXPECT_TRUE(unit->SkillStatus().Effects().empty());
}

} // namespace
