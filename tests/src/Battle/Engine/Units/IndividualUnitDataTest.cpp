// The rules state of a unit: derived maximum HP and attack, the state machine,
// damage, knock-back, heals and skill effects, and the battle's end.

#include "src/Battle/Engine/Units/IndividualUnitData.h"

#include "src/Battle/Engine/Event/EventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/UnitData/BattleUnitData.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/Unit/UnitDataFactory.h"
#include "src/Domain/Team/AlignmentUp/AlignmentUpStatus.h"
#include "src/Domain/Team/AlignmentUp/AlignmentUpUnit.h"

#include "tests/support/BattlePreferences.h"
#include "tests/support/BattleStageFixture.h"
#include "tests/support/HeldEffect.h"
#include "tests/support/LogCapture.h"

#include "engine/base/Random.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using AppBattle::IndividualUnitData;
using Kind = Quarn::Domain::Usecase::AttackType;
using Quarn::Domain::Skill::Effect::EffectType;

PartRate Rate(float parts) { return PartRate(PartRate::Part::TenThousand, parts); }

void LoadRows(const char* table, const std::string& json) {
    App::IMasterTable* found = App::MasterTableRegistry::Find(table);
    ASSERT_NE(found, nullptr) << table;
    ASSERT_TRUE(found->LoadLocalData(json)) << table;
}

using Effect = TestSupport::HeldEffect;

class Hitter final : public Quarn::Domain::Usecase::IAttackable {
public:
    explicit Hitter(float attack) : m_attack(attack) {}
    Kind AttackType() const override { return Kind::Short; }
    float Attack() const override { return m_attack; }
    PartRate AttackUpToMeleeRate() const override { return PartRate::One(); }
    PartRate AttackUpToRangedRate() const override { return PartRate::One(); }
    PartRate CriticalProbability() const override { return PartRate::Zero(); }
    Rx::Observable<Rx::Unit> OnPreAttack() const override { return {}; }

private:
    float m_attack;
};

// The enemy's side of a melee exchange: an enemy of the given maximum HP.
class EnemySide final : public Quarn::Domain::Usecase::IPreDamageAttacker {
public:
    explicit EnemySide(std::int32_t maxHp) : m_maxHp(maxHp) {}
    float Attack() const override { return 51.0f; }
    std::int32_t MaxHp() const override { return m_maxHp; }
    bool IsEnemy() const override { return true; }
    bool IsOneShotDeadly() const override { return m_damage >= static_cast<float>(m_maxHp); }
    void SetDamage(float damage) override { m_damage = damage; }

private:
    std::int32_t m_maxHp;
    float m_damage = 0.0f;
};

// Unit 1: max HP 1,000, attack 500, resistance 10, melee; unit 2: 10 HP, ranged;
// unit 3: max HP 0.
class IndividualUnitDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
        LoadRows("Units", R"([
            {"Id": 1, "UnitId": 1, "Name": "A", "InitialRarity": 1, "UnitGroupId": 1, "ImageName": "1", "IsShow": 1},
            {"Id": 2, "UnitId": 2, "Name": "B", "InitialRarity": 1, "UnitGroupId": 2, "ImageName": "2", "IsShow": 1},
            {"Id": 3, "UnitId": 3, "Name": "C", "InitialRarity": 1, "UnitGroupId": 3, "ImageName": "3", "IsShow": 1}
        ])");
        LoadRows("UnitRarityStatuses", R"([
            {"Id": 1, "UnitId": 1, "Rarity": 1, "Cost": 3, "MaxHp": 1000, "Attack": 500, "KnockBackResist": 10,
             "AttackRangeType": 1},
            {"Id": 2, "UnitId": 2, "Rarity": 1, "Cost": 3, "MaxHp": 10, "Attack": 5, "KnockBackResist": 10,
             "AttackRangeType": 2},
            {"Id": 3, "UnitId": 3, "Rarity": 1, "Cost": 3, "MaxHp": 0, "Attack": 5, "AttackRangeType": 1}
        ])");
    }
    void TearDown() override {
        ServiceLocator::ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>();
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
    }

    static std::shared_ptr<AppBattle::BattleUnitData> Sheet(int unitId) {
        return std::make_shared<AppBattle::BattleUnitData>(
            Quarn::Domain::Chara::UnitDataFactory::GetUnit(unitId, 1, 1, 1, false));
    }

    TestSupport::LogCapture log;
};

TEST_F(IndividualUnitDataTest, MaxHpFollowsReinforceLevelAndBonuses) {
    for (const bool withBonus : {false, true}) {
        SCOPED_TRACE(withBonus);
        const auto sheet = Sheet(1);
        sheet->TryReinforce();
        sheet->TryReinforce();
        if (withBonus) {
            auto bonus = std::make_shared<Quarn::Domain::AlignmentUp::AlignmentUpUnit>(1);
            bonus->AddAlignmentUpStatus(std::make_shared<Quarn::Domain::AlignmentUp::AlignmentUpStatus>(
                "x", Quarn::Domain::MasterModel::AlignmentUpStatusType::HP, 2000,
                Quarn::Domain::AlignmentUp::UnitDataList{sheet->WrappedUnitData()}));
            sheet->SetAlignmentUpStatus(bonus);
        }
        const auto unit = std::make_shared<IndividualUnitData>(sheet);
        const int expected = withBonus ? 1400 : 1200;
        EXPECT_EQ(unit->MaxHp(), expected);
        EXPECT_EQ(unit->Hp(), expected);
        EXPECT_FLOAT_EQ(unit->Attack(), 600.0f);
        sheet->TryReinforce();
        EXPECT_EQ(unit->MaxHp(), expected + 100);
        EXPECT_EQ(unit->Hp(), expected + 100);
        EXPECT_FLOAT_EQ(unit->Attack(), 650.0f);
        // A paid heal restores half the maximum, up to it.
        unit->SetHp(100);
        sheet->TryHeal();
        EXPECT_EQ(unit->Hp(), 100 + (expected + 100) / 2);
    }
    // Carried-over damage comes off the start.
    EXPECT_EQ(std::make_shared<IndividualUnitData>(Sheet(1), 300)->Hp(), 700);
}

// Maximum HP and attack are asked again and again between changes: every change
// of a skill effect, of the sheet's bonus or of the bonus's own rates shows in
// the next answer.
TEST_F(IndividualUnitDataTest, MaxHpAndAttackFollowEachChangeAfterEarlierReads) {
    using Quarn::Domain::AlignmentUp::AlignmentUpStatus;
    using Type = Quarn::Domain::MasterModel::AlignmentUpStatusType;
    const auto sheet = Sheet(1);
    const auto unit = std::make_shared<IndividualUnitData>(sheet);
    const auto expect = [&](int maxHp, float attack) {
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(unit->MaxHp(), maxHp);
            EXPECT_FLOAT_EQ(unit->Attack(), attack);
        }
    };
    const auto status = [&](Type type, int value) {
        return std::make_shared<AlignmentUpStatus>("x", type, value,
                                                   Quarn::Domain::AlignmentUp::UnitDataList{sheet->WrappedUnitData()});
    };
    expect(1000, 500.0f);
    const auto attackUp = std::make_shared<Effect>(EffectType::AttackUp, 2000);
    unit->AddEffect(attackUp);
    unit->SkillHpUp(std::make_shared<Effect>(EffectType::MaxHpUp, 1000));
    expect(1100, 600.0f);
    const auto bonus = std::make_shared<Quarn::Domain::AlignmentUp::AlignmentUpUnit>(1);
    sheet->SetAlignmentUpStatus(bonus);
    expect(1100, 600.0f);
    bonus->AddAlignmentUpStatus(status(Type::Attack, 1000));
    expect(1100, 650.0f);
    bonus->AddAlignmentUpStatus(status(Type::HP, 500));
    expect(1150, 650.0f);
    unit->RemoveEffect(attackUp);
    expect(1150, 550.0f);
    sheet->SetAlignmentUpStatus(nullptr);
    expect(1100, 500.0f);
}

// A battle scene with the battle locator installed, for rules states that
// listen to the event bus.
struct BattleScene {
    void Open() {
        if (!Engine::SceneManager::IsRegistered("Battle")) {
            Engine::SceneManager::RegisterScene("Battle", [](Engine::Scene) {});
        }
        auto operation = Engine::SceneManager::LoadSceneAsync("Battle");
        for (int frame = 0; frame < 5 && !operation->IsDone(); ++frame) {
            clock.Advance(1.0 / 60);
            runtime.Tick();
        }
        ASSERT_TRUE(operation->IsDone());
        // The installer's wave count, stage timer and judge read the hand-off's stage.
        BattleDataController::Instance().SetStage(
            TestSupport::MakeStage(1, Quarn::Domain::MasterModel::VictoryCondition::Assault),
            TestSupport::MakeEnemies({{1}}), nullptr, nullptr);
        AppBattle::Locator::Installer::Install();
        const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
        ASSERT_NE(locator, nullptr);
        observer = locator->Resolve<AppBattle::IEventObserver>();
        bus = locator->Resolve<AppBattle::IEventBus>();
    }

    TestSupport::BattlePreferences preferences;
    Engine::ManualClock clock;
    Engine::Runtime runtime{clock};
    std::shared_ptr<AppBattle::IEventObserver> observer;
    std::shared_ptr<AppBattle::IEventBus> bus;
};

TEST_F(IndividualUnitDataTest, AttackWithSkillAndBastionPinch) {
    BattleScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Open());
    const auto& observer = scene.observer;

    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    unit->AddEffect(std::make_shared<Effect>(EffectType::AttackUp, 3000));
    EXPECT_FLOAT_EQ(unit->Attack(), 650.0f);
    observer->PinchBastionSubject().OnNext(nullptr);
    EXPECT_FLOAT_EQ(unit->Attack(), 500.0f * 1.3f * 1.15f);
    EXPECT_NEAR(unit->Attack(), 747.5f, 0.01f);

    // The defeat kills the allies; after Dispose a unit no longer follows the bus.
    const auto other = std::make_shared<IndividualUnitData>(Sheet(2));
    other->Dispose();
    observer->GameLoseSubject().OnNext();
    EXPECT_EQ(unit->UnitState(), UnitState::STATE_DEAD);
    EXPECT_EQ(other->UnitState(), UnitState::STATE_WAIT);
}

// The battle's end reaches a rules state's follower right after the rules state
// (an ally has fallen at the defeat before its follower hears it) and before
// later listeners; only the bus the rules state listens to and one follower are
// taken; a follower that throws is reported and hears no more ends of that kind,
// and none hears anything after Dispose.
TEST_F(IndividualUnitDataTest, ABattleEndFollowerHearsEachEndRightAfterTheRulesState) {
    BattleScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Open());
    std::vector<std::string> heard;
    auto before = scene.bus->OnGameLose().Subscribe([&](Rx::Unit) { heard.push_back("before"); });
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    const auto follower = [&](IndividualUnitData& followed, bool win) {
        EXPECT_EQ(&followed, unit.get());
        heard.push_back(std::string(win ? "win " : "lose ") + std::string(UnitStateName(followed.UnitState())));
    };
    EXPECT_TRUE(unit->FollowBattleEnd(*scene.bus, follower));
    EXPECT_FALSE(unit->FollowBattleEnd(*scene.bus, follower)) << "a second follower";
    AppBattle::EventBus otherBus;
    const auto other = std::make_shared<IndividualUnitData>(Sheet(2));
    EXPECT_FALSE(other->FollowBattleEnd(otherBus, follower)) << "another bus";
    auto after = scene.bus->OnGameLose().Subscribe([&](Rx::Unit) { heard.push_back("after"); });

    scene.observer->GameWinSubject().OnNext();
    scene.observer->GameLoseSubject().OnNext();
    EXPECT_EQ(heard, (std::vector<std::string>{"win STATE_WAIT", "before", "lose STATE_DEAD", "after"}));

    int throws = 0;
    const auto third = std::make_shared<IndividualUnitData>(Sheet(1));
    EXPECT_TRUE(third->FollowBattleEnd(*scene.bus, [&](IndividualUnitData&, bool) {
        ++throws;
        throw std::runtime_error("follower failed");
    }));
    const auto errors = [&] {
        const auto entries = log.Entries();
        return std::count_if(entries.begin(), entries.end(), [](const TestSupport::LogCapture::Entry& entry) {
            return entry.message.find("follower failed") != std::string::npos;
        });
    };
    // Dropped for the ends of the kind it threw at, as a subscription of its own was.
    scene.observer->GameLoseSubject().OnNext();
    EXPECT_EQ(third->UnitState(), UnitState::STATE_DEAD);
    scene.observer->GameLoseSubject().OnNext();
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(errors(), 1);
    scene.observer->GameWinSubject().OnNext();
    scene.observer->GameWinSubject().OnNext();
    EXPECT_EQ(throws, 2);
    EXPECT_EQ(errors(), 2);

    heard.clear();
    unit->Dispose();
    scene.observer->GameWinSubject().OnNext();
    EXPECT_EQ(heard, (std::vector<std::string>{}));
    EXPECT_FALSE(unit->FollowBattleEnd(*scene.bus, follower));

    // Without a bus there is nothing to follow.
    ServiceLocator::ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>();
    EXPECT_FALSE(std::make_shared<IndividualUnitData>(Sheet(1))->FollowBattleEnd(*scene.bus, follower));
}

// The creation's leads hear the state, push, heal and death streams first: a
// value told before the first ask for a stream reaches its lead alone, and one
// told after reaches a later listener behind the lead. Leads are set once and
// only before any stream was asked for (and are then left to the caller); a lead
// that throws is reported and hears no more while the others go on; EndLeads
// lets them go.
TEST_F(IndividualUnitDataTest, LeadsHearTheirStreamsFirst) {
    using Quarn::Domain::Usecase::KnockBackPower;
    std::vector<std::string> heard;
    const auto leadsHeard = [&](const std::string& who) {
        return IndividualUnitData::Leads{
            [&heard, who](const UnitState& state) { heard.push_back(who + " " + std::string(UnitStateName(state))); },
            [&heard, who](const KnockBackPower&) { heard.push_back(who + " push"); },
            [&heard, who](const std::int32_t& amount) { heard.push_back(who + " heal " + std::to_string(amount)); },
            [&heard, who](const std::shared_ptr<IndividualUnitData>&) { heard.push_back(who + " dead"); }};
    };
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    auto leads = leadsHeard("lead");
    EXPECT_TRUE(unit->SetLeads(leads));
    auto again = leadsHeard("again");
    EXPECT_FALSE(unit->SetLeads(again));
    unit->ChangeUnitState(UnitState::STATE_WALK);
    auto later = unit->OnChangeState().Subscribe(
        [&](UnitState state) { heard.push_back("later " + std::string(UnitStateName(state))); });
    unit->ChangeUnitState(UnitState::STATE_DASH);
    unit->ForceKnockBack(Kind::Short);
    unit->SetHp(500);
    unit->Heal(100);
    unit->ReceiveDamage(unit->Hp());
    EXPECT_EQ(heard, (std::vector<std::string>{"lead STATE_WALK", "lead STATE_DASH", "later STATE_DASH",
                                               "lead STATE_KNOCK_BACK", "later STATE_KNOCK_BACK", "lead push",
                                               "lead heal 100", "lead STATE_DEAD", "later STATE_DEAD", "lead dead"}));

    // Refused once a stream was asked for, even before its listener comes, the
    // leads left as they were.
    const auto listened = std::make_shared<IndividualUnitData>(Sheet(1));
    const auto heals = listened->OnHeal();
    EXPECT_FALSE(listened->SetLeads(again));
    EXPECT_TRUE(again.state && again.knockBack && again.heal && again.dead);
    int healed = 0;
    auto healing = heals.Subscribe([&](std::int32_t) { ++healed; });
    listened->SetHp(500);
    listened->Heal(10);
    EXPECT_EQ(healed, 1);

    // A lead that throws is reported once and dropped alone; EndLeads ends the rest.
    heard.clear();
    const auto failing = std::make_shared<IndividualUnitData>(Sheet(1));
    auto throwing = leadsHeard("other");
    throwing.state = [](const UnitState&) { throw std::runtime_error("state lead failed"); };
    EXPECT_TRUE(failing->SetLeads(throwing));
    failing->ChangeUnitState(UnitState::STATE_WALK);
    failing->ChangeUnitState(UnitState::STATE_DASH);
    failing->SetHp(500);
    failing->Heal(10);
    failing->EndLeads();
    failing->Heal(10);
    failing->ChangeUnitState(UnitState::STATE_WALK);
    EXPECT_EQ(heard, (std::vector<std::string>{"other heal 10"}));
    const auto entries = log.Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const TestSupport::LogCapture::Entry& entry) {
                                return entry.message.find("state lead failed") != std::string::npos;
                            }),
              1);
}

// The unit's own listeners of its damage results hear them first, in the
// order they came, and a later listener behind them; no more than two are
// taken, none once the stream was asked for; one that throws is reported and
// hears no more while the other goes on; EndDamageLeads lets them go.
TEST_F(IndividualUnitDataTest, DamageLeadsHearTheDamageFirstInTheirOrder) {
    using Quarn::Domain::Usecase::DamageResult;
    std::vector<std::string> heard;
    const auto lead = [&heard](const std::string& who) {
        return [&heard, who](const DamageResult& result) { heard.push_back(who + " " + std::to_string(result.Damage())); };
    };
    const auto hit = [](IndividualUnitData& unit, float attack) {
        Engine::Random::ScopedShared seeded(7);
        unit.Damage(AppBattle::Units::DamageCalculator(std::make_shared<Hitter>(attack), std::nullopt));
    };
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    EXPECT_TRUE(unit->AddDamageLead(lead("voices")));
    EXPECT_TRUE(unit->AddDamageLead(lead("popup")));
    EXPECT_FALSE(unit->AddDamageLead(lead("third")));
    hit(*unit, 10.0f);
    auto later = unit->OnDamage().Subscribe(lead("later"));
    hit(*unit, 20.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"voices 10", "popup 10", "voices 20", "popup 20", "later 20"}));

    // Refused once the stream was asked for, even before its listener comes.
    const auto listened = std::make_shared<IndividualUnitData>(Sheet(1));
    const auto damages = listened->OnDamage();
    EXPECT_FALSE(listened->AddDamageLead(lead("refused")));

    // A lead that asks for the stream while it hears a damage: the lead after
    // it still hears that damage, and each hears the next as a subscription.
    heard.clear();
    const auto asking = std::make_shared<IndividualUnitData>(Sheet(1));
    Rx::Disposable asked;
    EXPECT_TRUE(asking->AddDamageLead([&](const DamageResult& result) {
        heard.push_back("asking " + std::to_string(result.Damage()));
        if (!asked.IsActive()) asked = asking->OnDamage().Subscribe(lead("asked"));
    }));
    EXPECT_TRUE(asking->AddDamageLead(lead("next")));
    hit(*asking, 10.0f);
    hit(*asking, 20.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"asking 10", "next 10", "asking 20", "next 20", "asked 20"}));

    // A lead that throws is reported once and dropped alone; EndDamageLeads ends the other.
    heard.clear();
    const auto failing = std::make_shared<IndividualUnitData>(Sheet(1));
    EXPECT_TRUE(failing->AddDamageLead([](const DamageResult&) { throw std::runtime_error("voice lead failed"); }));
    EXPECT_TRUE(failing->AddDamageLead(lead("popup")));
    hit(*failing, 10.0f);
    hit(*failing, 20.0f);
    failing->EndDamageLeads();
    hit(*failing, 30.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"popup 10", "popup 20"}));
    const auto entries = log.Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const TestSupport::LogCapture::Entry& entry) {
                                return entry.message.find("voice lead failed") != std::string::npos;
                            }),
              1);
}

// Leads that point into a block of their targets: the block is kept while the
// rules state keeps the leads, past EndLeads (a lead may still be running when
// its unit ends), let go with the rules state, and never taken with refused leads.
TEST_F(IndividualUnitDataTest, LeadTargetsLiveAsLongAsTheLeads) {
    using Quarn::Domain::Usecase::KnockBackPower;
    struct Targets {
        std::vector<std::string> heard;
    };
    const auto leadsInto = [](Targets* targets) {
        return IndividualUnitData::Leads{
            [targets](const UnitState& state) { targets->heard.emplace_back(UnitStateName(state)); },
            [targets](const KnockBackPower&) { targets->heard.emplace_back("push"); },
            [targets](const std::int32_t&) { targets->heard.emplace_back("heal"); },
            [targets](const std::shared_ptr<IndividualUnitData>&) { targets->heard.emplace_back("dead"); }};
    };
    auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    auto targets = std::make_shared<Targets>();
    const std::weak_ptr<Targets> watched = targets;
    auto leads = leadsInto(targets.get());
    EXPECT_TRUE(unit->SetLeads(leads, std::move(targets)));
    unit->ReceiveDamage(unit->Hp());
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(watched.lock()->heard, (std::vector<std::string>{"STATE_DEAD", "dead"}));
    unit->EndLeads();
    EXPECT_FALSE(watched.expired());
    unit.reset();
    EXPECT_TRUE(watched.expired());

    const auto listened = std::make_shared<IndividualUnitData>(Sheet(1));
    const auto states = listened->OnChangeState();
    auto refused = std::make_shared<Targets>();
    auto again = leadsInto(refused.get());
    EXPECT_FALSE(listened->SetLeads(again, refused));
    EXPECT_EQ(refused.use_count(), 1);
    EXPECT_TRUE(again.state && again.knockBack && again.heal && again.dead);
}

TEST_F(IndividualUnitDataTest, TransitionTable) {
    using S = UnitState;
    const std::vector<S> states{S::STATE_WAIT,   S::STATE_WALK,       S::STATE_ATTACK_BEFORE,
                                S::STATE_ATTACK, S::STATE_KNOCK_BACK, S::STATE_KNOCK_BACK_STIFFEN,
                                S::STATE_DEAD,   S::STATE_DASH};
    // Rows: from; columns: to, in the order above; '-' stays.
    const std::vector<std::string> rows{"-yynyyyy", "y-ynyyyy", "yy-yyyyy", "yyy-yyyy",
                                        "nnnn-yyn", "yyyny-yy", "nnnnnn-n", "yyynyyy-"};
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    for (std::size_t from = 0; from < states.size(); ++from) {
        for (std::size_t to = 0; to < states.size(); ++to) {
            SCOPED_TRACE(std::string(UnitStateName(states[from])) + " -> " + std::string(UnitStateName(states[to])));
            unit->SetUnitState(states[from]);
            log.Clear();
            std::vector<S> published;
            auto subscription = unit->OnChangeState().Subscribe([&](const S& s) { published.push_back(s); });
            const char cell = rows[from][to];
            const bool changed = unit->ChangeUnitState(states[to]);
            subscription.Dispose();
            EXPECT_EQ(changed, cell == 'y');
            EXPECT_EQ(unit->UnitState(), changed ? states[to] : states[from]);
            EXPECT_EQ(published.size(), changed ? 1u : 0u);
            EXPECT_EQ(log.Count(Engine::LogType::Warning), cell == 'n' ? 1u : 0u);
        }
    }
    unit->SetUnitState(S::STATE_WALK);
    log.Clear();
    EXPECT_FALSE(unit->ChangeUnitState(S::STATE_ATTACK));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "STATE_WALKからSTATE_ATTACKへは状態変更出来ません"));
    EXPECT_TRUE(unit->CanChangeUnitState(S::STATE_WALK));
    EXPECT_FALSE(unit->CanChangeUnitState(S::STATE_ATTACK));
}

TEST_F(IndividualUnitDataTest, LethalHitPublishesDeathBeforeDamage) {
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(2));
    std::vector<std::string> order;
    auto s1 =
        unit->OnChangeState().Subscribe([&](const UnitState& s) { order.push_back(std::string(UnitStateName(s))); });
    auto s2 = unit->OnDead().Subscribe([&](const std::shared_ptr<IndividualUnitData>& dead) {
        EXPECT_EQ(dead, unit);
        order.push_back("dead");
    });
    auto s3 = unit->OnDamage().Subscribe([&](const Quarn::Domain::Usecase::DamageResult& result) {
        EXPECT_EQ(result.Damage(), 15);
        EXPECT_EQ(result.Receiver().get(), unit.get());
        order.push_back("damage");
    });
    Engine::Random::ScopedShared seeded(7);
    unit->Damage(AppBattle::Units::DamageCalculator(std::make_shared<Hitter>(15.0f), std::nullopt));
    EXPECT_EQ(unit->Hp(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"STATE_DEAD", "dead", "damage"}));
    EXPECT_FLOAT_EQ(unit->HpRate(), 0.0f);
}

TEST_F(IndividualUnitDataTest, HpRateIsZeroWithoutAPositiveMaximum) {
    struct Case {
        const char* name;
        int unitId;
        std::int32_t maxHpUp; // a MaxHpUp effect's value, 0 for none
        std::int32_t hp;
        std::int32_t maxHp;
        float rate;
    };
    const std::vector<Case> cases{
        {"quarter", 1, 0, 250, 1000, 0.25f},
        {"maximum 0, HP 0", 3, 0, 0, 0, 0.0f},
        {"maximum 0, HP left", 3, 0, 5, 0, 0.0f},
        {"maximum driven below 0", 1, -20000, 1000, -1000, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto unit = std::make_shared<IndividualUnitData>(Sheet(c.unitId));
        if (c.maxHpUp != 0) unit->AddEffect(std::make_shared<Effect>(EffectType::MaxHpUp, c.maxHpUp));
        unit->SetHp(c.hp);
        ASSERT_EQ(unit->MaxHp(), c.maxHp);
        EXPECT_FLOAT_EQ(unit->HpRate(), c.rate);
    }
}

// A melee sheet takes hits as a melee unit, a ranged one as a ranged unit.
TEST_F(IndividualUnitDataTest, AttackTypeFollowsTheSheetsRange) {
    EXPECT_EQ(std::make_shared<IndividualUnitData>(Sheet(1))->AttackType(), Kind::Short);
    EXPECT_EQ(std::make_shared<IndividualUnitData>(Sheet(2))->AttackType(), Kind::Long);
}

TEST_F(IndividualUnitDataTest, ParriedHitPublishesParryWhileTheReceiverLives) {
    struct Case {
        const char* name;
        std::int32_t enemyMaxHp; // the receiver's attack is 500
        std::int32_t hp;
        int parries;
        int damage;
    };
    const std::vector<Case> cases{
        {"parried", 300, 1000, 1, 25},
        {"enemy outlasts the receiver's attack", 600, 1000, 0, 51},
        {"parried but lethal", 300, 20, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
        unit->SetHp(c.hp);
        int parries = 0;
        auto p = unit->OnParry().Subscribe([&](const Rx::Unit&) { ++parries; });
        const Quarn::Domain::Usecase::PreDamageResult exchange(std::make_shared<EnemySide>(c.enemyMaxHp),
                                                               std::make_shared<AppBattle::PreDamageReceiver>(unit));
        Engine::Random::ScopedShared seeded(7);
        unit->Damage(AppBattle::Units::DamageCalculator(std::make_shared<Hitter>(51.0f), exchange));
        EXPECT_EQ(parries, c.parries);
        EXPECT_EQ(unit->Hp(), std::max(0, c.hp - c.damage));
    }
}

// A hit on a rules state is worked out from its rates read straight: the same
// rolls give the same result as through its receiver interface, whatever rate
// the receiver's effects move and whichever kind of attacker hits it.
TEST_F(IndividualUnitDataTest, HitOnARulesStateMatchesTheHitThroughItsInterface) {
    class Striker final : public Quarn::Domain::Usecase::IAttackable {
    public:
        Striker(Kind kind, float critical) : m_kind(kind), m_critical(critical) {}
        Kind AttackType() const override { return m_kind; }
        float Attack() const override { return 333.0f; }
        PartRate AttackUpToMeleeRate() const override { return Rate(13000); }
        PartRate AttackUpToRangedRate() const override { return Rate(7000); }
        PartRate CriticalProbability() const override { return Rate(m_critical); }
        Rx::Observable<Rx::Unit> OnPreAttack() const override { return {}; }

    private:
        Kind m_kind;
        float m_critical;
    };
    struct Case {
        const char* name;
        int sheet; // 1 melee, 2 ranged
        std::optional<EffectType> effect;
        std::int32_t parts;
        Kind attacker;
        float critical;
    };
    const std::vector<Case> cases{
        {"plain melee", 1, std::nullopt, 0, Kind::Short, 0},
        {"ranged receiver, critical", 2, std::nullopt, 0, Kind::Short, 10000},
        {"damage taken up", 1, EffectType::ReceiveDamageUp, 2500, Kind::Long, 0},
        {"damage taken down", 1, EffectType::AntiDamage, 4000, Kind::Short, 5000},
        {"melee guard", 1, EffectType::AntiDamageFromMelee, 3000, Kind::Short, 0},
        {"ranged guard", 2, EffectType::AntiDamageFromRanged, 3000, Kind::Long, 0},
        {"strategy", 1, EffectType::AntiDamageFromMelee, 3000, Kind::Strategy, 0},
        {"avoided", 1, EffectType::AvoidanceUp, 10000, Kind::Short, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto unit = std::make_shared<IndividualUnitData>(Sheet(c.sheet));
        if (c.effect) unit->AddEffect(std::make_shared<Effect>(*c.effect, c.parts));
        const auto striker = std::make_shared<Striker>(c.attacker, c.critical);
        for (const float rate : {10000.0f, 3300.0f}) {
            const auto hit = [&](auto receiver) {
                Engine::Random::ScopedShared seeded(11);
                const AppBattle::Units::DamageCalculator calculator(striker, std::nullopt);
                return calculator.GetDamage(std::move(receiver), Rate(rate));
            };
            const auto straight = hit(unit);
            const auto through = hit(std::shared_ptr<Quarn::Domain::Usecase::IDamageable>(unit));
            EXPECT_EQ(straight.Damage(), through.Damage());
            EXPECT_EQ(straight.IsCritical(), through.IsCritical());
            EXPECT_EQ(straight.IsAvoided(), through.IsAvoided());
            EXPECT_EQ(straight.Receiver(), through.Receiver());
            EXPECT_EQ(straight.Attacker(), through.Attacker());
            EXPECT_EQ(straight.IsAvoided(), c.effect == EffectType::AvoidanceUp);
        }
    }
}

// The sides of a contact come from recycled memory: a side still held is never
// handed out again and keeps its values, and a side let go is, so that once warm
// a contact takes no new memory.
TEST_F(IndividualUnitDataTest, PreDamageSidesAreReusedOnlyOnceLetGo) {
    using Quarn::Domain::Usecase::PreDamageResult;
    const auto strong = std::make_shared<IndividualUnitData>(Sheet(1));
    const auto weak = std::make_shared<IndividualUnitData>(Sheet(2));
    // A calculator keeps this exchange.
    const PreDamageResult kept(AppBattle::MakePreDamageAttacker(weak), AppBattle::MakePreDamageReceiver(strong));
    std::optional<PreDamageResult> next;
    next.emplace(AppBattle::MakePreDamageAttacker(strong), AppBattle::MakePreDamageReceiver(weak));
    EXPECT_NE(next->Attacker().get(), kept.Attacker().get());
    EXPECT_NE(next->Receiver().get(), kept.Receiver().get());
    EXPECT_FALSE(next->Attacker()->IsOneShotDeadly());
    EXPECT_TRUE(next->Receiver()->IsOneShotDeadly());
    EXPECT_EQ(kept.Attacker()->MaxHp(), 10);
    EXPECT_TRUE(kept.Attacker()->IsOneShotDeadly());
    EXPECT_EQ(kept.Receiver()->MaxHp(), 1000);
    EXPECT_FALSE(kept.Receiver()->IsOneShotDeadly());

    const void* attackerBlock = next->Attacker().get();
    const void* receiverBlock = next->Receiver().get();
    next.reset();
    for (int i = 0; i < 3; ++i) {
        const PreDamageResult again(AppBattle::MakePreDamageAttacker(weak), AppBattle::MakePreDamageReceiver(nullptr));
        EXPECT_EQ(again.Attacker().get(), attackerBlock);
        EXPECT_EQ(again.Receiver().get(), receiverBlock);
        EXPECT_EQ(again.Receiver()->MaxHp(), 0);
        EXPECT_FALSE(again.Attacker()->IsOneShotDeadly());
    }
    EXPECT_TRUE(kept.Attacker()->IsOneShotDeadly());
}

// A unit's kept side of its contacts is handed out again only while the unit
// alone holds it and for the same rules state, with the damage it was told
// cleared; a side someone else still holds keeps its values.
TEST_F(IndividualUnitDataTest, KeptPreDamageSideIsHandedAgainOnlyWhileNoOneElseHoldsIt) {
    using Quarn::Domain::Usecase::PreDamageResult;
    const auto strong = std::make_shared<IndividualUnitData>(Sheet(1));
    const auto weak = std::make_shared<IndividualUnitData>(Sheet(2));
    AppBattle::KeptPreDamageAttacker kept;
    const void* first = nullptr;
    {
        const PreDamageResult exchange(kept.For(weak), AppBattle::MakePreDamageReceiver(strong));
        first = exchange.Attacker().get();
        EXPECT_TRUE(exchange.Attacker()->IsOneShotDeadly());
    }
    const auto again = kept.For(weak);
    EXPECT_EQ(again.get(), first);
    EXPECT_FALSE(again->IsOneShotDeadly()) << "what it was told is cleared";
    again->SetDamage(1000.0f);

    const PreDamageResult next(kept.For(weak), AppBattle::MakePreDamageReceiver(strong));
    EXPECT_NE(next.Attacker().get(), first) << "handed out while still held";
    EXPECT_EQ(next.Attacker()->MaxHp(), 10);
    EXPECT_TRUE(again->IsOneShotDeadly());

    AppBattle::KeptPreDamageReceiver receiving;
    const void* own = receiving.For(weak).get();
    EXPECT_EQ(receiving.For(weak).get(), own);
    const auto other = receiving.For(strong);
    EXPECT_NE(other.get(), own) << "another rules state";
    EXPECT_EQ(other->Individual(), strong);
    EXPECT_EQ(other->MaxHp(), 1000);
}

TEST_F(IndividualUnitDataTest, KnockBackResistance) {
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    int knockBacks = 0;
    auto subscription =
        unit->OnKnockBacked().Subscribe([&](const Quarn::Domain::Usecase::KnockBackPower&) { ++knockBacks; });
    const Quarn::Domain::Usecase::KnockBackPower push(Kind::Short, 4, PartRate::One());
    std::vector<int> resist;
    for (int i = 0; i < 3; ++i) {
        unit->ReceiveKnockBackDamage(push);
        resist.push_back(unit->KnockBackResistNow());
    }
    EXPECT_EQ(resist, (std::vector<int>{6, 2, 10}));
    EXPECT_EQ(knockBacks, 1);
    EXPECT_EQ(unit->UnitState(), UnitState::STATE_KNOCK_BACK);
    // Already knocked back: reset, nothing published.
    unit->ForceKnockBack(Kind::Strategy);
    EXPECT_EQ(knockBacks, 1);
    EXPECT_EQ(unit->KnockBackResistNow(), 10);

    // A ranged push of 15 at 50 % takes 7.
    const auto ranged = std::make_shared<IndividualUnitData>(Sheet(1));
    ranged->AddEffect(std::make_shared<Effect>(EffectType::AntiKnockBackDamageFromRanged, 5000));
    ranged->SetKnockBackResistNow(100);
    ranged->ReceiveKnockBackDamage(Quarn::Domain::Usecase::KnockBackPower(Kind::Long, 15, PartRate::One()));
    EXPECT_EQ(ranged->KnockBackResistNow(), 93);
}

// A push through its calculator wears the resistance and knocks back as the
// whole power it works out would: its kind and pressure (none when parried)
// on every push, its horizontal part heard with the knock-back.
TEST_F(IndividualUnitDataTest, PushesThroughTheCalculatorActAsTheirWholePower) {
    class Pusher final : public Quarn::Domain::Usecase::IKnockBackAttackable {
    public:
        Kind kind = Kind::Short;
        std::int32_t pressure = 4;
        float horizontal = 7000.0f;
        Kind AttackType() const override { return kind; }
        PartRate HorizontalRate() const override { return Rate(horizontal); }
        std::int32_t KnockBackAttack() const override { return pressure; }
    };
    struct Push {
        Kind kind;
        std::int32_t pressure;
        float horizontal;
        bool parried;
    };
    const std::vector<Push> pushes{{Kind::Short, 4, 7000.0f, false}, {Kind::Long, 9, 3000.0f, false},
                                   {Kind::Short, 30, 5000.0f, true}, {Kind::Short, 30, 2500.0f, false},
                                   {Kind::Long, 15, 6000.0f, false}, {Kind::Strategy, 12, 9000.0f, false}};
    struct Heard {
        std::vector<int> resist;
        std::vector<std::pair<int, int>> knockBacks; // pressure, horizontal parts
    };
    const auto play = [&](bool whole) {
        const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
        unit->AddEffect(std::make_shared<Effect>(EffectType::AntiKnockBackDamageFromRanged, 5000));
        Heard heard;
        auto subscription = unit->OnKnockBacked().Subscribe([&](const Quarn::Domain::Usecase::KnockBackPower& power) {
            heard.knockBacks.emplace_back(power.Damage(), power.HorizontalRate().TenThousand());
        });
        const auto pusher = std::make_shared<Pusher>();
        for (const Push& push : pushes) {
            pusher->kind = push.kind;
            pusher->pressure = push.pressure;
            pusher->horizontal = push.horizontal;
            std::optional<Quarn::Domain::Usecase::PreDamageResult> exchange;
            if (push.parried) {
                exchange.emplace(std::make_shared<EnemySide>(300), std::make_shared<AppBattle::PreDamageReceiver>(
                                                                       std::make_shared<IndividualUnitData>(Sheet(1))));
            }
            const AppBattle::Units::KnockBackDamageCalculator calculator(pusher, std::move(exchange));
            if (whole) {
                unit->ReceiveKnockBackDamage(calculator.KnockBackPower());
            } else {
                unit->KnockBackDamage(calculator);
            }
            heard.resist.push_back(unit->KnockBackResistNow());
            // Stand again, so that the next knock-back is heard.
            unit->SetUnitState(UnitState::STATE_WALK);
        }
        return heard;
    };
    const Heard split = play(false);
    const Heard whole = play(true);
    EXPECT_EQ(split.resist, whole.resist);
    EXPECT_EQ(split.knockBacks, whole.knockBacks);
    EXPECT_EQ(split.resist, (std::vector<int>{6, 2, 2, 10, 3, 10}));
    EXPECT_EQ(split.knockBacks, (std::vector<std::pair<int, int>>{{30, 2500}, {12, 9000}}));
}

TEST_F(IndividualUnitDataTest, HealsAndEffects) {
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    std::vector<int> heals;
    auto h = unit->OnHeal().Subscribe([&](const std::int32_t& amount) { heals.push_back(amount); });
    unit->SetHp(900);
    unit->Heal(300);
    unit->Heal(300);
    EXPECT_EQ(unit->Hp(), 1000);
    EXPECT_EQ(heals, (std::vector<int>{100, 0}));
    unit->SetHp(100);
    unit->SkillRecover(Rate(2500));
    EXPECT_EQ(unit->Hp(), 350);

    std::vector<std::string> events;
    auto a = unit->OnAddSkillStatus().Subscribe([&](const IndividualUnitData::EffectPtr&) { events.push_back("add"); });
    auto r = unit->OnRemoveSkillStatus().Subscribe(
        [&](const IndividualUnitData::EffectPtr&) { events.push_back("remove"); });
    const auto effect = std::make_shared<Effect>(EffectType::AttackUp, 1000);
    unit->AddEffect(effect);
    unit->AddEffect(effect);
    EXPECT_EQ(events, (std::vector<std::string>{"add", "remove", "add"}));
    EXPECT_EQ(unit->SkillStatus().Effects().size(), 1u);

    // A max-HP effect moves HP with it; its end caps HP at the new maximum.
    events.clear();
    unit->SetHp(1000);
    const auto hpUp = std::make_shared<Effect>(EffectType::MaxHpUp, 2000);
    unit->SkillHpUp(hpUp);
    unit->SkillHpUp(hpUp);
    EXPECT_EQ(unit->MaxHp(), 1200);
    EXPECT_EQ(unit->Hp(), 1200);
    unit->SkillHpUpEnd(hpUp);
    unit->SkillHpUpEnd(hpUp);
    EXPECT_EQ(unit->Hp(), 1000);
    EXPECT_EQ(events, (std::vector<std::string>{"add", "remove"}));
}

// A re-application through another effect of a held Guid replaces the held one
// (revoked, told removed) at the end of the list; an effect of a Guid not held
// is only added, behind the others.
TEST_F(IndividualUnitDataTest, AnEffectOfAHeldGuidReplacesItAtTheEnd) {
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    std::vector<std::string> events;
    auto a = unit->OnAddSkillStatus().Subscribe([&](const IndividualUnitData::EffectPtr&) { events.push_back("add"); });
    auto r = unit->OnRemoveSkillStatus().Subscribe(
        [&](const IndividualUnitData::EffectPtr&) { events.push_back("remove"); });
    const auto first = std::make_shared<Effect>(EffectType::AttackUp, 1000);
    const auto other = std::make_shared<Effect>(EffectType::AttackUp, 500);
    const auto again = std::make_shared<Effect>(EffectType::AttackUp, 1000, first->Guid());
    unit->AddEffect(first);
    unit->AddEffect(other);
    unit->AddEffect(again);
    EXPECT_EQ(events, (std::vector<std::string>{"add", "add", "remove", "add"}));
    EXPECT_TRUE(first->revoked);
    EXPECT_FALSE(again->revoked);
    EXPECT_EQ(unit->SkillStatus().Effects(), (std::vector<IndividualUnitData::EffectPtr>{other, again}));
    EXPECT_EQ(unit->SkillStatus().AttackRate().TenThousand(), 11500);
}

// A stream with no listener yet is made at the first one: what was told before
// is heard by nobody, and listeners from separate asks hear the same stream.
TEST_F(IndividualUnitDataTest, StreamsListenedToLateHearOnlyLaterValuesAndAreOne) {
    const auto unit = std::make_shared<IndividualUnitData>(Sheet(1));
    const auto first = std::make_shared<Effect>(EffectType::AttackUp, 1000);
    const auto second = std::make_shared<Effect>(EffectType::AntiDamage, 1000);
    unit->AddEffect(first);
    int early = 0;
    int late = 0;
    auto a = unit->OnAddSkillStatus().Subscribe([&](const IndividualUnitData::EffectPtr&) { ++early; });
    auto b = unit->OnAddSkillStatus().Subscribe([&](const IndividualUnitData::EffectPtr&) { ++late; });
    unit->AddEffect(second);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    a.Dispose();
    unit->RemoveEffect(second);
    unit->AddEffect(second);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 2);
}

} // namespace
