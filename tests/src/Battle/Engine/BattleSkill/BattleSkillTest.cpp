// Battle skills on a small lane (allies 1001 and 1002, enemies 50001, 50002 and
// 50001): whom each kind of target reaches on which side, the effects one
// execution makes and their identifiers, and the passive skill's aura from
// the owner's deployment to its death.

#include "tests/src/Battle/Engine/Units/LaneFixture.h"

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Battle/Engine/BattleSkill/PassiveSkill.h"
#include "src/Battle/Engine/BattleSkill/Skill.h"
#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Skill/Effect/Effect.h"
#include "src/Battle/Engine/Skill/IEffect.h"
#include "src/Battle/Engine/Skill/Skill.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace LaneTest {
namespace {

using Quarn::Domain::Battle::Skill::ExecuteResultPtr;
using Quarn::Domain::Battle::Skill::ISkill;
using Quarn::Domain::Battle::Skill::PassiveSkill;
using Quarn::Domain::Skill::TargetUnit;
using Quarn::Domain::Units::Affiliation;
using ActiveSkill = Quarn::Domain::Battle::Skill::Skill;
using Definition = Quarn::Domain::Skill::Skill;
using RunningEffect = Quarn::Domain::Battle::Skill::Effect::Effect;

// Group ids as loaded below: group 1 has one effect row and group 2 has two, so on three enemies
// they make 3 and 6 effects. Both carry effect 1 with value 100, which is why the attack rate can
// be checked the same way for either.
constexpr int kOneEffect = 1;
constexpr int kTwoEffects = 2;

// A test starts the small lane, builds a definition with Define, wraps it in an active or passive
// skill, records what that skill publishes and reads the targets back from the effects. The owner
// is named by its sheet (unitData), not by the unit on the lane, so one skill object can outlast a
// deployment.
class BattleSkillTest : public LaneFixture {
protected:
    BattleSkillTest() {
        // 1002 gets alignment 7.
        Load("Units", R"([
            {"Id": 1, "UnitId": 1001, "Name": "A1001", "InitialRarity": 5, "UnitGroupId": 1, "ImageName": "1001", "IsShow": 1},
            {"Id": 2, "UnitId": 1002, "Name": "A1002", "InitialRarity": 4, "UnitGroupId": 2, "AlignmentGroupId": 31,
             "ImageName": "1002", "IsShow": 1}
        ])");
        // Target 6 finds a unit through two tables: unit 1002 names alignment group 31, whose row
        // leads to alignment 7. Unit 1001 names no alignment group, so the alignment case expects
        // 1002 alone.
        Load("Alignments", R"([{"AlignmentId": 7, "Name": "弓兵"}])");
        Load("AlignmentGroups", R"([{"AlignmentGroupId": 31, "AlignmentId": 7}])");
        Load("Effects", R"([{"Id": 1, "EffectId": 1, "Name": "up", "ImageName": "up"},
                            {"Id": 2, "EffectId": 4, "Name": "fast", "ImageName": "fast"}])");
        // The tests read value 100 of effect 1 back as an attack rate of 1.01, against 1.0 without
        // it.
        Load("EnemyEffectGroups", R"([
            {"Id": 1, "EffectGroupId": 1, "EffectId": 1, "EffectValue": 100},
            {"Id": 2, "EffectGroupId": 2, "EffectId": 1, "EffectValue": 100},
            {"Id": 3, "EffectGroupId": 2, "EffectId": 4, "EffectValue": 200}
        ])");
    }
    // The tables are found by name in a registry that is not part of the test object, so their
    // rows would still be there after this test. EnemySkills is on the list because Define fills
    // it.
    ~BattleSkillTest() override {
        for (const char* table : {"Alignments", "AlignmentGroups", "Effects", "EnemyEffectGroups", "EnemySkills"}) {
            App::MasterTableRegistry::Find(table)->DeleteData();
        }
    }

    // A definition aimed at `side` by `target` with `value`, its effects of the
    // effect group, and a cool time (0: passive).
    std::shared_ptr<const Definition> Define(Affiliation side, int target, int value, int effectGroup = kOneEffect,
                                             int coolTime = 1000) {
        // Ids count from 1 within a test: with two rows already defined, the next skill is 3. This
        // holds as long as rows are only ever appended.
        const int skillId = static_cast<int>(m_rows.size()) + 1;
        m_rows.push_back(R"({"Id": )" + std::to_string(skillId) + R"(, "SkillId": )" + std::to_string(skillId) +
                         R"(, "EffectGroupId": )" + std::to_string(effectGroup) + R"(, "Name": "S)" +
                         std::to_string(skillId) + R"(", "CoolTime": )" + std::to_string(coolTime) +
                         R"(, "SkillTarget1": )" + (side == Affiliation::Ally ? "1" : "2") + R"(, "SkillTarget2": )" +
                         std::to_string(target) + R"(, "SkillTargetValue": )" + std::to_string(value) + "}");
        // Each call loads the rows of the earlier definitions again along with the new one, so
        // their ids stay in the table. The string holds just the bracket before the first row,
        // hence the comma only from the second row on: [r1,r2].
        std::string rows = "[";
        for (const auto& row : m_rows) rows += (rows.size() > 1 ? "," : "") + row;
        Load("EnemySkills", rows + "]");
        // The row must be loaded before this, as the definition gets nothing but ids and has no
        // other source for its target and effects. It is made as an enemy's skill whichever side
        // it aims at; the tests choose the owner by the sheet they give to the battle skill.
        return std::make_shared<const Definition>(50001, skillId, 1, 1, Affiliation::Enemy, 0);
    }

    // Two allies and three enemies on the lane, held still and sorted.
    void StartSmallLane() {
        // The lane has to be running before anything is spawned on it. The units are held before
        // the step so that they keep their order while a test runs.
        StartLane();
        for (const int id : {1001, 1002}) allies.push_back(Deploy(AllySheet(id)));
        for (const int id : {50001, 50002, 50001}) enemies.push_back(SpawnEnemy(id));
        for (const auto& unit : allies) Hold(unit);
        for (const auto& unit : enemies) Hold(unit);
        Step();
        // Replaces the handles in deployment order with the lane's own lists, because the tests
        // compare targets in lane order. They count on 1002 at allies[1] and on 50001, 50002,
        // 50001 at enemies[0] to enemies[2].
        allies = Lane()->Allies();
        enemies = Lane()->Enemies();
        // A failed ASSERT leaves only this helper, not the test that called it, and it compiles
        // only in a function returning void.
        ASSERT_EQ(allies.size(), 2u);
        ASSERT_EQ(enemies.size(), 3u);
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. A refused spawn
    // is therefore reported and the handle still returned, so a caller that depends on the unit
    // has to check it.
    UnitHandle Deploy(const std::shared_ptr<AppBattle::IBattleUnitData>& sheet) {
        UnitHandle unit;
        EXPECT_TRUE(Lane()->AllySpawner()->TrySpawn(sheet, unit));
        return unit;
    }

    // Every result the skill publishes.
    std::vector<ExecuteResultPtr>& Record(ISkill& skill) {
        // Each list lives in its own heap allocation: the subscriber keeps a raw pointer to it and
        // the test a reference, and both must stay valid when a later Record makes m_results grow.
        // The recorded results own their effects, so a test that waits for effects to expire has
        // to clear the list first.
        auto& results = m_results.emplace_back(std::make_unique<std::vector<ExecuteResultPtr>>());
        skill.OnExecute()
            .Subscribe([list = results.get()](const ExecuteResultPtr& r) { list->push_back(r); })
            .AddTo(m_Subscriptions);
        return *results;
    }

    // The units whose battle states the effects are on, in effect order.
    std::vector<UnitHandle> TargetsOf(const ExecuteResultPtr& result) const {
        // Compares against the lists taken by StartSmallLane, not against the lane. A unit with
        // two effects appears twice, a unit that has since fallen is still found, and an effect on
        // a later spawn adds nothing, so tests with late units count the effects instead.
        std::vector<UnitHandle> targets;
        for (const auto& effect : result->Effects()) {
            for (const auto& unit : Everyone()) {
                if (unit->Individual() == effect->Individual()) targets.push_back(unit);
            }
        }
        return targets;
    }

    std::vector<UnitHandle> Everyone() const {
        std::vector<UnitHandle> all = allies;
        all.insert(all.end(), enemies.begin(), enemies.end());
        return all;
    }

    static bool Terminated(const std::shared_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect>& effect) {
        // The terminated flag is read from the concrete effect class, not through the interface.
        // The effect passed in must be of that class, since the cast result is used unchecked.
        return std::dynamic_pointer_cast<RunningEffect>(effect)->IsTerminated();
    }

    // Both lists are a snapshot in lane order. Deaths and spawns after StartSmallLane do not
    // change them, so a test can go on naming a unit that has left the lane.
    std::vector<UnitHandle> allies;
    std::vector<UnitHandle> enemies;

private:
    Rx::CompositeDisposable m_Subscriptions;
    // Row i belongs to skill id i + 1; Define derives the next id from the size.
    std::vector<std::string> m_rows;
    std::vector<std::unique_ptr<std::vector<ExecuteResultPtr>>> m_results;
};

TEST_F(BattleSkillTest, AnActiveSkillReachesItsTargetsOnTheNamedSide) {
    StartSmallLane();
    const auto& a = allies;
    const auto& e = enemies;
    struct Case {
        const char* name;
        bool enemyOwner;
        Affiliation side;
        int target;
        int value;
        std::vector<UnitHandle> expected;
    };
    // The fourth field picks the kind of target and the fifth its argument. The cases cover the
    // edges: self ignores the named side, a front count of 0 or -1 reaches nobody, a count of 5 on
    // three enemies reaches all three, and the unknown kind 9 reaches nobody instead of failing.
    const std::vector<Case> cases{
        {"self of an ally, aimed at enemies", false, Affiliation::Enemy, 1, 0, {a[0]}},
        {"self of an enemy, aimed at allies", true, Affiliation::Ally, 1, 0, {e[0]}},
        {"all enemies", false, Affiliation::Enemy, 2, 0, e},
        {"all allies, from an enemy", true, Affiliation::Ally, 2, 0, a},
        {"all enemies, from an enemy", true, Affiliation::Enemy, 2, 0, e},
        {"front 0", false, Affiliation::Enemy, 4, 0, {}},
        {"front -1", false, Affiliation::Enemy, 4, -1, {}},
        {"front 2", false, Affiliation::Enemy, 4, 2, {e[0], e[1]}},
        {"front 5", false, Affiliation::Enemy, 4, 5, e},
        {"front 1 of the allies, from an enemy", true, Affiliation::Ally, 4, 1, {a[0]}},
        {"random 0", false, Affiliation::Enemy, 3, 0, {}},
        {"random -3", false, Affiliation::Enemy, 3, -3, {}},
        {"unit 50001", false, Affiliation::Enemy, 5, 50001, {e[0], e[2]}},
        {"unit 50001 among the allies", false, Affiliation::Ally, 5, 50001, {}},
        {"alignment 7", true, Affiliation::Ally, 6, 7, {a[1]}},
        {"unit group 502", false, Affiliation::Enemy, 7, 502, {e[1]}},
        {"no such target", false, Affiliation::Enemy, 9, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto owner = c.enemyOwner ? e[0]->unitData() : a[0]->unitData();
        // A new skill and a new definition for each case, so that exactly one result is expected
        // and no case sees the targets of the one before.
        auto skill = std::make_shared<ActiveSkill>(owner, Define(c.side, c.target, c.value));
        auto& results = Record(*skill);
        skill->Execute();
        // One result is published even when nobody is reached; an empty target list shows up as a
        // result without effects.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->Skill(), skill);
        EXPECT_EQ(TargetsOf(results[0]), c.expected);
    }
}

TEST_F(BattleSkillTest, RandomTargetsAreDrawnFromTheSharedSource) {
    StartSmallLane();
    const auto picks = [&](std::uint64_t seed, int count) {
        // Seeds the shared source for the length of this lambda only, so two calls with the same
        // seed start from the same state however many draws came in between.
        Engine::Random::ScopedShared seeded(seed);
        auto skill = std::make_shared<ActiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, 3, count));
        auto& results = Record(*skill);
        skill->Execute();
        return TargetsOf(results.at(0));
    };
    // Above the list size: all of them, once each.
    const auto all = picks(1, 5);
    // The four-iterator form also compares the lengths, so a target missing or drawn twice fails
    // here.
    EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), enemies.begin(), enemies.end()));
    // One seed, one pick; some seed picks another order than the lane's.
    bool reordered = false;
    // Two of three enemies can be drawn in six orders. The flag stays false only if all eight
    // seeds give enemies[0], enemies[1], which is what a pick that ignored the source would do.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        const auto first = picks(seed, 2);
        EXPECT_EQ(first, picks(seed, 2)) << seed;
        ASSERT_EQ(first.size(), 2u);
        EXPECT_NE(first[0], first[1]);
        reordered = reordered || first != std::vector<UnitHandle>{enemies[0], enemies[1]};
    }
    EXPECT_TRUE(reordered);
}

TEST_F(BattleSkillTest, EffectsComeTargetByTargetWithOneIdentifierPerDefinition) {
    StartSmallLane();
    const auto definition = Define(Affiliation::Enemy, 2, 0, kTwoEffects);
    auto skill = std::make_shared<ActiveSkill>(allies[0]->unitData(), definition);
    auto& results = Record(*skill);
    const auto& sources = skill->EffectSources();
    ASSERT_EQ(sources.size(), 2u);
    // Compares addresses: a source points at the effect inside the definition itself, not at a
    // copy of it.
    EXPECT_EQ(sources[0].Definition, &definition->Effects()[0]);
    EXPECT_EQ(sources[1].Definition, &definition->Effects()[1]);
    EXPECT_NE(sources[0].Guid, sources[1].Guid);

    // Two executions are checked against the same sources below, which shows that an identifier
    // belongs to the skill and its effect definition and not to one execution or one target.
    skill->Execute();
    skill->Execute();
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        ASSERT_EQ(result->Effects().size(), 6u);
        EXPECT_EQ(TargetsOf(result),
                  (std::vector<UnitHandle>{enemies[0], enemies[0], enemies[1], enemies[1], enemies[2], enemies[2]}));
        // Three targets times two effects make six, with the effect index running fastest. Index 3
        // is the second target's second effect: 3 % 2 = 1, so it must carry the identifier of
        // sources[1].
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(result->Effects()[i]->Guid(), sources[i % 2].Guid) << i;
            EXPECT_EQ(result->Effects()[i]->Type(), definition->Effects()[i % 2].Type()) << i;
        }
    }
    // Another battle skill of the same definition has identifiers of its own.
    const ActiveSkill copy(enemies[0]->unitData(), definition);
    EXPECT_NE(copy.EffectSources()[0].Guid, sources[0].Guid);
    EXPECT_NE(copy.EffectSources()[1].Guid, sources[1].Guid);
    // An active skill's effects outlive its owner.
    allies[0]->Individual()->ReceiveDamage(allies[0]->Individual()->Hp());
    EXPECT_FALSE(Terminated(results[1]->Effects()[0]));
}

TEST_F(BattleSkillTest, EveryExecutionAimsAtTheLaneAsItStandsThen) {
    StartSmallLane();
    auto skill = std::make_shared<ActiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, 2, 0));
    // Subscribed before the subscriber below, so the outer result is recorded before the nested
    // execution starts.
    auto& results = Record(*skill);
    // A second execution set off by the first one's publication.
    Rx::CompositeDisposable subscriptions;
    bool again = true;
    skill->OnExecute()
        .Subscribe([&](const ExecuteResultPtr&) {
            // The flag is cleared before the nested call. That call publishes to this same
            // subscriber, which would otherwise execute again without end.
            if (std::exchange(again, false)) skill->Execute();
        })
        .AddTo(subscriptions);
    skill->Execute();
    ASSERT_EQ(results.size(), 2u);
    // The outer execution's result must still list all three enemies although another execution
    // ran in the middle of its publication.
    EXPECT_EQ(TargetsOf(results[0]), enemies);
    EXPECT_EQ(TargetsOf(results[1]), enemies);

    // Fewer targets after more, then more again.
    const auto fallen = enemies[1];
    fallen->Individual()->ReceiveDamage(fallen->Individual()->Hp());
    // A fallen enemy stays on the lane for a while, so the test waits for the list to shrink
    // before it executes again.
    ASSERT_TRUE(StepUntil([&] { return Lane()->Enemies().size() == 2u; }, 600));
    skill->Execute();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(TargetsOf(results[2]), (std::vector<UnitHandle>{enemies[0], enemies[2]}));
    const auto late = SpawnEnemy(50002);
    Hold(late);
    Step();
    skill->Execute();
    ASSERT_EQ(results.size(), 4u);
    // Two enemies left plus the late one. TargetsOf would show only two, as the late enemy is not
    // in the fixture's list.
    EXPECT_EQ(results[3]->Effects().size(), 3u);
}

TEST_F(BattleSkillTest, EachExecutionIsReportedWholeAndAReportHeldOnToStaysAsItWas) {
    StartSmallLane();
    auto skill = std::make_shared<ActiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, 2, 0));
    // A subscriber that only looks at each report, and keeps the third.
    std::vector<std::vector<std::shared_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect>>> seen;
    ExecuteResultPtr held;
    Rx::CompositeDisposable subscriptions;
    // Subscribes directly instead of through Record, which would keep every report and so hold
    // alive the very objects that must expire at the end.
    skill->OnExecute()
        .Subscribe([&](const ExecuteResultPtr& result) {
            EXPECT_EQ(result->Skill(), skill);
            // Copies the effect list but lets the report itself go, except for the third. The
            // copies keep all effects alive, so no later effect can reuse an earlier one's address
            // and the comparison of neighbouring lists below is sound.
            seen.push_back(result->Effects());
            if (seen.size() == 3u) held = result;
        })
        .AddTo(subscriptions);
    for (int i = 0; i < 5; ++i) skill->Execute();
    ASSERT_EQ(seen.size(), 5u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].size(), 3u);
        if (i > 0) {
            EXPECT_NE(seen[i], seen[i - 1]);
        }
    }
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Skill(), skill);
    // Executions four and five came after this report was kept and must not have rewritten it.
    EXPECT_EQ(held->Effects(), seen[2]);

    // The reports let go of keep neither the skill nor its effects alive.
    subscriptions.Dispose();
    // From here only weak references are meant to remain. The held report, the copied lists and
    // the test's own pointer are each released, since any one of them would keep the skill or an
    // effect alive.
    const std::weak_ptr<ActiveSkill> weakSkill = skill;
    const std::weak_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect> lastEffect = seen.back().front();
    held.reset();
    seen.clear();
    skill.reset();
    EXPECT_TRUE(weakSkill.expired());
    // Dropping the reports is not enough for the effects, which are still on living enemies. Their
    // targets are killed and two steps pass before the last effect is expected to be gone.
    for (const auto& unit : enemies) unit->Individual()->ReceiveDamage(unit->Individual()->Hp());
    Step();
    Step();
    EXPECT_TRUE(lastEffect.expired());
}

TEST_F(BattleSkillTest, SelfFindsNobodyOnceTheOwnerHasLeft) {
    StartSmallLane();
    auto skill = std::make_shared<ActiveSkill>(allies[1]->unitData(), Define(Affiliation::Ally, 1, 0));
    auto& results = Record(*skill);
    allies[1]->Individual()->ReceiveDamage(allies[1]->Individual()->Hp());
    // No step lies between the death and this call: a dead owner is no longer its own target at
    // once, without waiting for the lane to drop it.
    skill->Execute();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]->Effects().empty());
    // An active skill takes no single unit. The call throws and publishes nothing, so the count
    // stays at one.
    EXPECT_THROW(skill->Execute(allies[0]), Engine::NotImplementedException);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(BattleSkillTest, APassiveSkillNeverAimsAtRandomOrFromTheFront) {
    StartSmallLane();
    for (const int target : {3, 4}) {
        SCOPED_TRACE(target);
        // The cool time of 0 makes the definition passive. With a value of 3 an active skill would
        // reach all three enemies; here both kinds of target give an empty result.
        auto skill =
            std::make_shared<PassiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, target, 3, kOneEffect, 0));
        EXPECT_TRUE(skill->IsPassive());
        auto& results = Record(*skill);
        skill->Execute();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0]->Effects().empty());
        // The two calls differ when nobody is reached: Execute() publishes an empty result, while
        // Execute(unit) publishes nothing for a unit that is not a target.
        skill->Execute(enemies[0]);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(BattleSkillTest, AnAuraOnTheEnemiesCoversLaterSpawnsAndEndsAtTheOwnersDeath) {
    StartSmallLane();
    const auto sheet = allies[0]->unitData();
    auto skill = std::make_shared<PassiveSkill>(sheet, Define(Affiliation::Enemy, 2, 0, kOneEffect, 0));
    auto& results = Record(*skill);
    skill->Execute();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(TargetsOf(results[0]), enemies);

    const auto late = SpawnEnemy(50002);
    skill->Execute(late);
    // An ally is no target of an aura on the enemies: nothing is published.
    skill->Execute(allies[1]);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(results[1]->Effects().size(), 1u);
    EXPECT_EQ(results[1]->Effects()[0]->Individual(), late->Individual());
    // The effects need ticks on the battle's updater before the rate can be read.
    Step(3);
    std::vector<std::shared_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect>> made;
    for (const auto& result : results) made.insert(made.end(), result->Effects().begin(), result->Effects().end());
    for (const auto& effect : made) EXPECT_FALSE(Terminated(effect));
    const float attack = late->Individual()->SkillStatus().AttackRate().Normalized();
    EXPECT_FLOAT_EQ(attack, 1.01f);

    // The checks follow without a step, so the effects must end and the rate fall back to 1.0
    // during the death itself, not at a later tick.
    allies[0]->Individual()->ReceiveDamage(allies[0]->Individual()->Hp());
    for (const auto& effect : made) EXPECT_TRUE(Terminated(effect));
    EXPECT_FLOAT_EQ(late->Individual()->SkillStatus().AttackRate().Normalized(), 1.0f);

    // Deployed again, the owner's aura comes back with the same identifiers.
    Step(3);
    // The same sheet is deployed, and that is enough for the old skill object to find its owner
    // again.
    const auto again = Deploy(sheet);
    ASSERT_TRUE(again);
    skill->Execute();
    ASSERT_EQ(results.size(), 3u);
    // Three enemies from the start and the late one, with one effect each.
    ASSERT_EQ(results[2]->Effects().size(), 4u);
    for (const auto& effect : results[2]->Effects()) {
        EXPECT_EQ(effect->Guid(), made[0]->Guid());
        EXPECT_FALSE(Terminated(effect));
    }
}

// Ticks stepped by hand, standing for another battle's updater.
class HandTicks final : public AppBattle::IUpdater {
public:
    // Ends the stream with the updater, so no subscriber stays attached to it.
    ~HandTicks() override { ticks.Dispose(); }
    // Both observables are the same subject, so one OnNext drives a subscriber of either.
    Rx::Observable<float> OnUpdate() const override { return ticks; }
    Rx::Observable<float> OnLateStep() const override { return ticks; }
    bool IsActive() const override { return true; }

    Rx::Subject<float> ticks;
};

// An execution finds the battle's updater again once another battle locator has
// taken over, though the one found before still lives: its effects tick on the
// new locator's updater.
TEST_F(BattleSkillTest, AnExecutionAfterAnotherLocatorTookOverTicksOnItsUpdater) {
    StartSmallLane();
    auto skill = std::make_shared<PassiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, 2, 0, kOneEffect, 0));
    auto& results = Record(*skill);
    skill->Execute();
    ASSERT_EQ(results.size(), 1u);

    // Keeps the old locator and its updater alive on purpose. If they had died, a check for an
    // expired updater would be enough to pass; this way the skill must notice that the current
    // locator has changed.
    const auto first = BattleLocator();
    const auto firstTicks = first->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStartAnimationComplete);
    ServiceLocator::ServiceLocatorProvider::UnRegister(*first);
    const auto taken = ServiceLocator::Create<AppBattle::Locator>();
    const auto ticks = std::make_shared<HandTicks>();
    // Registered under the same update type as the old updater, so the skill's lookup finds this
    // one in its place.
    taken->Register<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStartAnimationComplete, ticks);
    skill->Execute();
    ASSERT_EQ(results.size(), 2u);
    ASSERT_FALSE(results[1]->Effects().empty());
    int affected = 0;
    Rx::CompositeDisposable heard;
    for (const auto& effect : results[1]->Effects()) {
        heard.Add(effect->OnAffected().Subscribe([&](const auto&) { ++affected; }));
    }
    // One tick by hand, with no step of the lane. Only effects listening to the new updater can
    // react, so the count of three cannot come from the old one.
    ticks->ticks.OnNext(1.0f / 60);
    EXPECT_EQ(affected, static_cast<int>(results[1]->Effects().size()));

    // Releases the subscriptions and the effects before the locator they tick on is disposed, then
    // puts the fixture's own locator back in its place.
    heard.Dispose();
    results.clear();
    taken->Dispose();
    ServiceLocator::ServiceLocatorProvider::Register(first);
}

// The effects of one execution are tied to the owner's death together and the
// ties of later spawns one by one; those of effects gone are let go in
// batches. Through more spawns than a batch, with some targets kept and the
// rest fallen and gone (one of the first execution's too), the aura holds the
// ties of exactly its living effects, and the owner's death ends each of them.
TEST_F(BattleSkillTest, AnAuraEndsEveryLivingEffectAfterManyTiesWereLetGo) {
    using Quarn::Domain::Battle::Skill::Effect::IEffect;
    StartSmallLane();
    auto skill =
        std::make_shared<PassiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, 2, 0, kTwoEffects, 0));
    auto& results = Record(*skill);
    skill->Execute();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0]->Effects().size(), 6u);
    std::vector<std::shared_ptr<IEffect>> living;
    std::vector<std::weak_ptr<IEffect>> gone;
    // Effects expected to live are held strongly, those expected to go only weakly, so that the
    // test itself does not keep them. This leaves four living and the two of enemies[0] gone.
    for (const auto& effect : results[0]->Effects()) {
        if (effect->Individual() == enemies[0]->Individual()) {
            gone.push_back(effect);
        } else {
            living.push_back(effect);
        }
    }
    results.clear();
    enemies[0]->Individual()->ReceiveDamage(enemies[0]->Individual()->Hp());
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const auto late = SpawnEnemy(50002);
        skill->Execute(late);
        ASSERT_EQ(results.size(), 1u);
        ASSERT_EQ(results[0]->Effects().size(), 2u);
        for (const auto& effect : results[0]->Effects()) {
            // Rounds 0, 4, 8, 12 and 16 keep their target, which adds 10 effects to the first 4.
            // The other 15 rounds add 30 to the 2 already gone.
            if (round % 4 == 0) {
                living.push_back(effect);
            } else {
                gone.push_back(effect);
            }
        }
        // Must come before the wait below: the recorded result would otherwise keep this round's
        // effects from expiring.
        results.clear();
        if (round % 4 != 0) late->Individual()->ReceiveDamage(late->Individual()->Hp());
    }
    ASSERT_TRUE(StepUntil(
        [&] { return std::all_of(gone.begin(), gone.end(), [](const auto& effect) { return effect.expired(); }); },
        600));
    // 14 ties for 14 living effects, though 46 were made. A higher count would mean that ties of
    // expired effects are still held.
    EXPECT_EQ(skill->HeldDeathTies(), living.size());
    for (const auto& effect : living) EXPECT_FALSE(Terminated(effect));
    allies[0]->Individual()->ReceiveDamage(allies[0]->Individual()->Hp());
    for (const auto& effect : living) EXPECT_TRUE(Terminated(effect));
}

// An owner on the field through many spawns: the ties of effects whose targets
// have fallen and gone are let go, and the owner's death still ends the rest.
TEST_F(BattleSkillTest, AnAuraLetsGoOfTheEffectsOfFallenTargets) {
    StartSmallLane();
    auto skill = std::make_shared<PassiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, 2, 0, kOneEffect, 0));
    auto& results = Record(*skill);
    skill->Execute();
    results.clear();
    const std::size_t held = skill->HeldDeathTies();
    // One tie for each effect: three enemies with one effect each.
    EXPECT_EQ(held, enemies.size());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const auto late = SpawnEnemy(50002);
        skill->Execute(late);
        ASSERT_EQ(results.size(), 1u);
        const std::weak_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect> effect = results[0]->Effects().at(0);
        results.clear();
        // Each round starts after the previous round's effect has expired, so at most 3 + 1 ties
        // may be held. Ties that were never let go would already make 5 in the second round.
        EXPECT_LE(skill->HeldDeathTies(), held + 1);
        late->Individual()->ReceiveDamage(late->Individual()->Hp());
        // Waiting here makes sure that the next spawn meets an expired tie and not one that is
        // still running.
        ASSERT_TRUE(StepUntil([&] { return effect.expired(); }, 600));
    }
    const auto last = SpawnEnemy(50002);
    skill->Execute(last);
    EXPECT_EQ(skill->HeldDeathTies(), held + 1);
    Step(3);
    EXPECT_FLOAT_EQ(last->Individual()->SkillStatus().AttackRate().Normalized(), 1.01f);
    allies[0]->Individual()->ReceiveDamage(allies[0]->Individual()->Hp());
    EXPECT_FLOAT_EQ(last->Individual()->SkillStatus().AttackRate().Normalized(), 1.0f);
    for (const auto& enemy : enemies) {
        EXPECT_FLOAT_EQ(enemy->Individual()->SkillStatus().AttackRate().Normalized(), 1.0f);
    }
}

// The ties of an aura's execution on many targets go together, and an owner
// deployed again ties its new effects anew once those of its last deployment
// are gone: each deployment's death ends exactly its own effects.
TEST_F(BattleSkillTest, AnAuraOfAnOwnerDeployedAgainEndsOnlyItsNewEffectsAtItsNextDeath) {
    using Quarn::Domain::Battle::Skill::Effect::IEffect;
    StartSmallLane();
    const auto sheet = allies[0]->unitData();
    auto skill = std::make_shared<PassiveSkill>(sheet, Define(Affiliation::Enemy, 2, 0, kTwoEffects, 0));
    auto& results = Record(*skill);
    // The owner handle changes with each deployment while the skill object and the sheet stay the
    // same.
    UnitHandle owner = allies[0];
    for (int deployment = 0; deployment < 3; ++deployment) {
        SCOPED_TRACE(deployment);
        if (deployment > 0) {
            Step(3);
            owner = Deploy(sheet);
            ASSERT_TRUE(owner);
        }
        skill->Execute();
        ASSERT_EQ(results.size(), 1u);
        std::vector<std::shared_ptr<IEffect>> made = results[0]->Effects();
        results.clear();
        ASSERT_EQ(made.size(), 6u);
        // Six and not twelve in the second deployment: the ties of the previous one must be gone
        // by then.
        EXPECT_EQ(skill->HeldDeathTies(), made.size());
        Step(3);
        for (const auto& enemy : enemies) {
            EXPECT_FLOAT_EQ(enemy->Individual()->SkillStatus().AttackRate().Normalized(), 1.01f);
        }
        for (const auto& effect : made) EXPECT_FALSE(Terminated(effect));
        owner->Individual()->ReceiveDamage(owner->Individual()->Hp());
        for (const auto& effect : made) EXPECT_TRUE(Terminated(effect));
        for (const auto& enemy : enemies) {
            EXPECT_FLOAT_EQ(enemy->Individual()->SkillStatus().AttackRate().Normalized(), 1.0f);
        }
        // Swaps the strong references for weak ones; while made holds the effects they cannot
        // expire and the wait would run out.
        const std::vector<std::weak_ptr<IEffect>> ended(made.begin(), made.end());
        made.clear();
        ASSERT_TRUE(StepUntil(
            [&] { return std::all_of(ended.begin(), ended.end(), [](const auto& effect) { return effect.expired(); }); },
            600));
        EXPECT_EQ(skill->HeldDeathTies(), 0u);
    }
}

// Two enemies of one row share its sheet, and so its aura: an execution at the
// second one's spawn replaces the first execution's effects on each target, and
// the replacements are tied to whichever of the two was first on the lane then.
// When the first ones were tied to the other unit and it dies while they linger
// (a replaced effect lets go at its next tick), the replacements stay on: a
// replaced effect ends nothing. With one tie per effect and with the ties of a
// whole execution together.
TEST_F(BattleSkillTest, AnAurasReplacedEffectsEndNothingAtTheDeathTheyWereTiedTo) {
    using Quarn::Domain::Battle::Skill::Effect::IEffect;
    StartSmallLane();
    for (const int effectGroup : {kOneEffect, kTwoEffects}) {
        SCOPED_TRACE(effectGroup);
        // Two spawns from one sheet object, so both units answer to the same aura owner.
        const auto sheet = EnemySheet(50001);
        UnitHandle one;
        UnitHandle other;
        ASSERT_TRUE(enemySpawner->TrySpawn(sheet, one));
        ASSERT_TRUE(enemySpawner->TrySpawn(sheet, other));
        Hold(one);
        Hold(other);
        // Sets the two apart so that the lane's sorting decides between them clearly.
        PlaceAt(other, X(one) + 80);
        Step();
        // Finds the owner as the lane orders it now, so the test need not assume which of the two
        // positions counts as first.
        const auto firstOfSheet = [&] {
            for (const auto& unit : Lane()->Enemies()) {
                if (unit && unit->unitData() == sheet) return unit;
            }
            return UnitHandle{};
        };
        const UnitHandle early = firstOfSheet();
        const UnitHandle late = early == one ? other : one;
        ASSERT_TRUE(early);

        // Aimed at the allies, so that the death of either owner takes away no target.
        auto skill = std::make_shared<PassiveSkill>(sheet, Define(Affiliation::Ally, 2, 0, effectGroup, 0));
        auto& results = Record(*skill);
        const auto attackRates = [&] {
            std::vector<float> rates;
            for (const auto& ally : allies) {
                rates.push_back(ally->Individual()->SkillStatus().AttackRate().Normalized());
            }
            return rates;
        };
        const std::vector<float> up(allies.size(), 1.01f);
        const std::vector<float> none(allies.size(), 1.0f);

        skill->Execute();
        ASSERT_EQ(results.size(), 1u);
        // Weak on purpose: whether the first effects still linger must depend on the battle and
        // not on this test holding them.
        const std::vector<std::weak_ptr<IEffect>> replaced(results[0]->Effects().begin(), results[0]->Effects().end());
        results.clear();
        Step();
        EXPECT_EQ(attackRates(), up);

        // The other unit goes first.
        const float earlyX = X(early);
        PlaceAt(early, X(late));
        PlaceAt(late, earlyX);
        Step();
        ASSERT_EQ(firstOfSheet(), late);
        skill->Execute();
        ASSERT_EQ(results.size(), 1u);
        const std::vector<std::shared_ptr<IEffect>> replacements = results[0]->Effects();
        results.clear();
        Step();
        // The test means something only while the replaced effects still exist at the death below,
        // so it stops here if they have already expired.
        for (const auto& effect : replaced) ASSERT_FALSE(effect.expired());
        for (const auto& ally : allies) {
            // Two allies share 2 replacements with the first group and 4 with the second, so each
            // must hold 1 or 2. A larger number would mean that old and new effects stack.
            EXPECT_EQ(ally->Individual()->SkillStatus().Effects().size(), replacements.size() / allies.size());
        }

        // The first execution was tied to this unit. Its death must leave the rates at 1.01 and
        // each ally holding only replacements.
        early->Individual()->ReceiveDamage(early->Individual()->Hp());
        EXPECT_EQ(attackRates(), up);
        for (const auto& effect : replacements) EXPECT_FALSE(Terminated(effect));
        for (const auto& ally : allies) {
            const auto& held = ally->Individual()->SkillStatus().Effects();
            EXPECT_EQ(held.size(), replacements.size() / allies.size());
            for (const auto& effect : held) {
                EXPECT_NE(std::find(replacements.begin(), replacements.end(), effect), replacements.end());
            }
        }

        // The replacements were tied to this unit, so now all of them end and the rates return to
        // 1.0.
        late->Individual()->ReceiveDamage(late->Individual()->Hp());
        EXPECT_EQ(attackRates(), none);
        for (const auto& effect : replacements) EXPECT_TRUE(Terminated(effect));
        Step(3);
    }
}

TEST_F(BattleSkillTest, ASelfAuraIsOnlyItsOwnersWhicheverSideItNames) {
    StartSmallLane();
    for (const Affiliation side : {Affiliation::Ally, Affiliation::Enemy}) {
        // Two sides and one owner from each make four combinations, half of them with the owner on
        // the side the definition does not name.
        for (const auto& owner : {allies[1], enemies[1]}) {
            auto skill = std::make_shared<PassiveSkill>(owner->unitData(), Define(side, 1, 0, kOneEffect, 0));
            auto& results = Record(*skill);
            skill->Execute();
            for (const auto& unit : Everyone()) {
                if (unit != owner) skill->Execute(unit);
            }
            skill->Execute(owner);
            // One result from Execute() and one from the owner's own call; the four other units
            // added none.
            ASSERT_EQ(results.size(), 2u);
            EXPECT_EQ(TargetsOf(results[0]), std::vector<UnitHandle>{owner});
            EXPECT_EQ(TargetsOf(results[1]), std::vector<UnitHandle>{owner});
        }
    }
}

TEST_F(BattleSkillTest, ASpecifiedAuraTestsTheUnitAndItsSide) {
    StartSmallLane();
    // Unit 50001 on the enemies' side: the two 50001 on the lane, then a late one.
    auto skill = std::make_shared<PassiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, 5, 50001, 1, 0));
    auto& results = Record(*skill);
    skill->Execute();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(TargetsOf(results[0]), (std::vector<UnitHandle>{enemies[0], enemies[2]}));
    // This enemy is a 50002: the side fits but the unit does not, so nothing is published.
    skill->Execute(enemies[1]);
    EXPECT_EQ(results.size(), 1u);
    skill->Execute(SpawnEnemy(50001));
    EXPECT_EQ(results.size(), 2u);
    // Group 2 (unit 1002) named on the enemies' side: no ally passes.
    auto wrongSide = std::make_shared<PassiveSkill>(allies[0]->unitData(), Define(Affiliation::Enemy, 7, 2, 1, 0));
    auto& none = Record(*wrongSide);
    // Here the group fits but the side does not. Both tests must pass before anything is
    // published.
    wrongSide->Execute(allies[1]);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace LaneTest
