// Units made on the lane: their models, auras, layers, the order in which a
// state change reaches view, unit component, motion and colliders, the
// strategy attack, and the Bastion's hits.

#include "tests/src/Battle/Engine/Units/LaneFixture.h"

#include "src/Battle/Engine/Bastion/Bastion.h"
#include "src/Battle/Engine/Statistics/IStatistics.h"
#include "src/Battle/Engine/Units/UnitInstanceCreator.h"
#include "src/Battle/Engine/View/Chara/SkeletonChangeMotion.h"
#include "src/Debug/BattleCollision/BattleCollision.h"
#include "tests/support/HeldEffect.h"
#include "tests/support/LogCapture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/skeletal/SkeletonGraphic.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace LaneTest {
namespace {

using AppBattle::Units::UnitBase;
using Aura = AppBattle::IBattleSceneNeighbours::AuraSize;
using Quarn::Domain::Usecase::AttackType;

// An attacker whose attack cannot be read: the damage it deals throws.
class FailingAttacker final : public Quarn::Domain::Usecase::IAttackable {
public:
    // Inside the class the plain name AttackType means this method, so the enum has to be spelled
    // out in full, in the return type and in the body alike.
    Quarn::Domain::Usecase::AttackType AttackType() const override { return Quarn::Domain::Usecase::AttackType::Short; }
    // The one getter that fails; the others answer normally, so a hit by this attacker can break
    // only where its damage is read. The hit test counts this message in the log, so the two texts
    // must stay the same.
    float Attack() const override { throw std::runtime_error("attack unreadable"); }
    PartRate AttackUpToMeleeRate() const override { return PartRate::One(); }
    PartRate AttackUpToRangedRate() const override { return PartRate::One(); }
    PartRate CriticalProbability() const override { return PartRate::Zero(); }
    Rx::Observable<Rx::Unit> OnPreAttack() const override { return m_preAttack; }

private:
    // Private and never fired here: a subscriber to OnPreAttack gets a working stream that stays
    // silent.
    Rx::Subject<Rx::Unit> m_preAttack;
};

// A push of a fixed strength.
class FixedPusher final : public Quarn::Domain::Usecase::IKnockBackAttackable {
public:
    // The strength is what one push takes off the target's current knock-back resistance: a push
    // of 5 lowers KnockBackResistNow by 5.
    explicit FixedPusher(std::int32_t strength) : m_strength(strength) {}
    Quarn::Domain::Usecase::AttackType AttackType() const override { return Quarn::Domain::Usecase::AttackType::Short; }
    PartRate HorizontalRate() const override { return PartRate::One(); }
    std::int32_t KnockBackAttack() const override { return m_strength; }

private:
    std::int32_t m_strength;
};

// Name of the skin the unit's model wears, or an empty string when the graphic, its skeleton or
// the skin is absent, so that a comparison fails with a readable message. The unit itself is not
// checked, so callers assert it first.
std::string SkinOf(const Engine::Handle<UnitBase>& unit) {
    const auto graphic = unit->GetComponentInChildren<Engine::SkeletonGraphic>(true);
    if (!graphic || !graphic->skeleton() || !graphic->skeleton()->skin()) return "";
    return graphic->skeleton()->skin()->name;
}

// Adds nothing to LaneFixture but a suite name. GoogleTest builds a new fixture for each test, so
// no lane, log or voice list held in its members carries over to the next one.
class LaneWiringTest : public LaneFixture {};

TEST_F(LaneWiringTest, ModelsFaceTheirSideAurasFollowRarityAndLayersTakeTurns) {
    StartLane();
    const auto first = SpawnAlly(1001);
    const auto enemy = SpawnEnemy(50001);
    const auto third = SpawnAlly(1003);
    // ASSERT rather than EXPECT, because the handles are dereferenced from here on.
    ASSERT_TRUE(first && enemy && third);

    // The side shows twice on the model: an enemy is mirrored by an x scale of -1 and wears the
    // other skin. Changing one without the other breaks a pair of checks here.
    EXPECT_EQ(enemy->transform()->localScale().x, -1.0f);
    EXPECT_EQ(SkinOf(enemy), "reverse");
    EXPECT_EQ(first->transform()->localScale().x, 1.0f);
    EXPECT_EQ(SkinOf(first), "normal");
    EXPECT_EQ(enemy->gameObject()->layer(), 14);
    EXPECT_EQ(first->gameObject()->layer(), 13);
    EXPECT_EQ(first->gameObject()->name(), "A1001");

    // Rarity 5 the large aura, 4 the small one, 3 none.
    const auto ranged = SpawnAlly(1002);
    // Four units stand on the lane by now but only two auras were asked for, in the order of
    // spawning: 1001 first, then 1002. The size is asserted because both entries are indexed
    // below.
    ASSERT_EQ(neighbours->auras.size(), 2u);
    EXPECT_EQ(neighbours->auras[0].first, first->SelfRectTransform());
    EXPECT_EQ(neighbours->auras[0].second, Aura::Max);
    EXPECT_EQ(neighbours->auras[1].first, ranged->SelfRectTransform());
    EXPECT_EQ(neighbours->auras[1].second, Aura::Min);

    const auto layerOf = [](const Engine::Handle<UnitBase>& unit) { return unit->transform()->parent()->name(); };
    // Both sides share one rotation: the first spawn goes to layer 1, the second, an enemy, to
    // layer 2, the third back to layer 1. A count kept for each side would put the enemy on layer
    // 1.
    EXPECT_EQ(layerOf(first), "UnitLayer1");
    EXPECT_EQ(layerOf(enemy), "UnitLayer2");
    EXPECT_EQ(layerOf(third), "UnitLayer1");
    // Within a layer the units draw in name order, the Bastion among them.
    const auto layer = third->transform()->parent();
    // Each child is compared with the one before it, starting at 1 so that the index never drops
    // below zero. The names are compared as strings and strictly, so "A1001" comes before
    // "Bastion" and two equal names in one layer would fail.
    for (std::size_t i = 1; i < layer->childCount(); ++i) {
        EXPECT_LT(layer->GetChild(i - 1)->name(), layer->GetChild(i)->name());
    }
    // Placed at the Bastion's x less half their width, on their feet.
    const float bastionX = Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().x;
    // Half of a width of 60 is taken off for both sides, without mirroring it for the enemy. With
    // the Bastion at x 100, the ally would stand at 70 and the enemy at 2070.
    EXPECT_FLOAT_EQ(X(first), bastionX - 30.0f);
    EXPECT_FLOAT_EQ(X(enemy), bastionX + 2000.0f - 30.0f);
    EXPECT_FLOAT_EQ(first->SelfRectTransform()->anchoredPosition().y, 135.0f);
}

TEST_F(LaneWiringTest, AStateChangeReachesViewUnitMotionAndCollidersInThatOrder) {
    StartLane();
    const auto unit = SpawnAlly(1001);
    ASSERT_TRUE(unit);
    // View and collider are fetched while the unit lives, because the listener below reads them in
    // the middle of its death.
    const auto view = View(unit);
    const auto collider = view->BoxCollider();
    // The model's size reached the collider: a trigger rising from the feet.
    EXPECT_TRUE(collider->isTrigger());
    // The offset is half the height, 60 of 120, so the box spans 0 to 120 above the feet instead
    // of being centred on them.
    EXPECT_FLOAT_EQ(collider->size().y, 120.0f);
    EXPECT_FLOAT_EQ(collider->offset().y, 60.0f);

    std::vector<std::string> seen;
    // The unit's own death event serves as the probe between the steps. When it fires, the view
    // must already be in the dead state, while the collider must still be enabled, which shows
    // that it is switched off later.
    auto watch = unit->OnDead().Subscribe([&](Rx::Unit) {
        seen.push_back(view->ViewState() == UnitState::STATE_DEAD ? "view first" : "view late");
        seen.push_back(collider->enabled() ? "collider after" : "collider before");
    });
    // With 1 HP left, a single hit of 5 is enough to kill, so the whole chain runs inside the
    // ReceiveDamage call.
    unit->Individual()->SetHp(1);
    unit->Individual()->ReceiveDamage(5);
    // The whole list is compared, so a death announced twice would fail as well as one in the
    // wrong order.
    EXPECT_EQ(seen, (std::vector<std::string>{"view first", "collider after"}));
    EXPECT_FALSE(collider->enabled());
    // The unit left the registry at once and its object goes with the frame.
    EXPECT_TRUE(Lane()->Allies().empty());
    // The registry was already empty before this frame, but the handle turns false only after it:
    // code running in the same frame as a death can still reach the object.
    Step();
    EXPECT_FALSE(unit);
    EXPECT_EQ(voices.back(), std::make_pair(1001, Sound::BattleVoice::DespawnWarcry));
}

TEST_F(LaneWiringTest, AnAttackReachesTheViewThenTheUnitThenTheMotion) {
    StartLane();
    const auto ranged = SpawnAlly(1002);
    const auto view = View(ranged);
    const auto graphic = ranged->GetComponentInChildren<Engine::SkeletonGraphic>(true);
    // Name of the animation on track 0, or an empty string when the track plays nothing, so it can
    // be called before the first motion starts.
    const auto playing = [&] {
        const auto entry = graphic->animationState()->GetCurrent(0);
        return entry ? entry->Animation().name : std::string();
    };
    std::vector<std::string> seen;
    // The attack voice marks the unit component's turn. At that moment the view must already be
    // attacking while track 0 does not yet play "Attack". Other voices, such as those of the
    // spawn, are skipped so that they add no entries.
    AppBattle::Units::UnitBase::SetVoiceOutput([&](int, Sound::BattleVoice voice) {
        if (voice != Sound::BattleVoice::Attack) return;
        seen.push_back(view->ViewState() == UnitState::STATE_ATTACK ? "view first" : "view late");
        seen.push_back(playing() == "Attack" ? "motion before" : "motion after");
    });
    // Waiting ends as soon as the state turns to attack, so the list below holds the entries of
    // one attack only. The bound of 600 keeps a unit that never attacks from hanging the test.
    ASSERT_TRUE(StepUntil([&] { return ranged->Individual()->UnitState() == UnitState::STATE_ATTACK; }, 600));
    EXPECT_EQ(seen, (std::vector<std::string>{"view first", "motion after"}));
    EXPECT_EQ(playing(), "Attack");
}

TEST_F(LaneWiringTest, SpawnsAreAnnouncedAndAModelThatDoesNotLoadGivesNoUnit) {
    StartLane();
    std::vector<Engine::Handle<UnitBase>> spawned;
    auto watch = Lane()->OnSpawned().Subscribe([&](const Engine::Handle<UnitBase>& unit) { spawned.push_back(unit); });
    // Drops whatever was voiced while the lane started, since the full list is compared below.
    voices.clear();
    const auto ally = SpawnAlly(1001);
    const auto enemy = SpawnEnemy(50001);
    EXPECT_EQ(spawned, (std::vector<Engine::Handle<UnitBase>>{ally, enemy}));
    // An ally speaks twice, its spawn and then its warcry, while an enemy has the spawn voice
    // alone.
    EXPECT_EQ(voices, (std::vector<std::pair<int, Sound::BattleVoice>>{{1001, Sound::BattleVoice::Spawn},
                                                                       {1001, Sound::BattleVoice::SpawnWarcry},
                                                                       {50001, Sound::BattleVoice::Spawn}}));
    const auto statistics = BattleLocator()->Resolve<AppBattle::IStatistics>();
    EXPECT_EQ(statistics->SortieAllyCountDict().at(1001), 1);

    Engine::Handle<UnitBase> missing;
    // A failed spawn must leave no trace but the error in the log: the handle stays empty, the
    // announcements stay at two and the registry keeps its one ally.
    EXPECT_FALSE(Lane()->AllySpawner()->TrySpawn(AllySheet(1009), missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(spawned.size(), 2u);
    EXPECT_EQ(Lane()->Allies().size(), 1u);
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Error, "===Skeleton読み込みエラー：1009"));
}

TEST_F(LaneWiringTest, ModelsLoadAheadForThePreloading) {
    StartLane();
    std::vector<int> loaded;
    // The arguments show in the results below: rarity 4 gives the small aura, and true gives the
    // mirrored model with its x scale of -1.
    const auto creator = std::make_shared<AppBattle::Units::UnitInstanceCreatorWithEffect>(1002, 4, true);
    creator->AsyncLoad([&](Engine::Handle<Engine::GameObject> object,
                           AppBattle::Units::IUnitInstanceCreator::MotionPtr motion, int imageId) {
        EXPECT_TRUE(object);
        EXPECT_TRUE(motion);
        // EXPECT_TRUE carries on after a failure, so this check keeps an empty handle from being
        // dereferenced.
        if (object) {
            EXPECT_EQ(object->GetTransform().localScale().x, -1.0f);
        }
        loaded.push_back(imageId);
    });
    ASSERT_TRUE(StepUntil([&] { return !loaded.empty(); }, 10));
    EXPECT_EQ(loaded, std::vector<int>{1002});
    ASSERT_EQ(neighbours->auras.size(), 1u);
    EXPECT_EQ(neighbours->auras[0].second, Aura::Min);

    // A model that is nowhere: the callback hears nothing made.
    bool heard = false;
    // The caller's pointer to this creator is a temporary that ends with the statement. When the
    // callback comes in a later step, the load itself must have kept alive what it still needs.
    std::make_shared<AppBattle::Units::UnitInstanceCreator>(7777, false)
        ->AsyncLoad([&](Engine::Handle<Engine::GameObject> object, AppBattle::Units::IUnitInstanceCreator::MotionPtr) {
            EXPECT_FALSE(object);
            heard = true;
        });
    EXPECT_TRUE(StepUntil([&] { return heard; }, 600));
}

TEST_F(LaneWiringTest, TheCollisionOverlayComesAndGoes) {
    StartLane();
    const auto unit = SpawnAlly(1001);
    unit->AddShowCollision();
    unit->AddShowCollision();
    const auto overlay = unit->GetComponent<BattleCollision>();
    ASSERT_TRUE(overlay);
    // The second call must find the overlay already there; two components on one unit would fail
    // here.
    EXPECT_EQ(unit->GetComponents<BattleCollision>().size(), 1u);
    // Taken before the removal, because the picture is reached through the overlay. Holding both
    // handles lets the end of the test see that the picture goes together with the component.
    const auto picture = overlay->Overlay();
    ASSERT_TRUE(picture);
    EXPECT_FLOAT_EQ(picture->GetComponent<Engine::RectTransform>()->sizeDelta().x, 30.0f);
    unit->DeleteShowCollision();
    Step();
    EXPECT_FALSE(overlay);
    EXPECT_FALSE(picture);
}

TEST_F(LaneWiringTest, StrategyAttackKnocksBackAndDamagesEveryEnemyAndNoAlly) {
    StartLane();
    const auto ally = SpawnAlly(1001);
    const auto enemies = std::vector{SpawnEnemy(50001), SpawnEnemy(50002)};
    // HP is noted before the attack, so the checks measure what was lost and do not depend on the
    // sheets' values.
    const int allyHp = ally->Individual()->Hp();
    std::vector<int> before;
    for (const auto& enemy : enemies) before.push_back(enemy->Individual()->Hp());

    // One strategy attack is published for the whole lane. No Step follows before the checks, so
    // damage, unit state and view state must all change within this call.
    observer->AttackStrategySubject().OnNext(std::make_shared<FixedAttacker>(100.0f, AttackType::Strategy));
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->Individual()->UnitState(), UnitState::STATE_KNOCK_BACK) << i;
        EXPECT_EQ(before[i] - enemies[i]->Individual()->Hp(), 100) << i;
        EXPECT_EQ(View(enemies[i])->ViewState(), UnitState::STATE_KNOCK_BACK) << i;
    }
    EXPECT_EQ(ally->Individual()->Hp(), allyHp);
    EXPECT_NE(ally->Individual()->UnitState(), UnitState::STATE_KNOCK_BACK);
}

// A win fells the enemies and a defeat the allies, and either turns every unit's
// collider off, all before a listener that came after the units.
TEST_F(LaneWiringTest, TheBattlesEndFellsOneSideAndTurnsEveryColliderOffBeforeLaterListeners) {
    // Both outcomes run through the same lane setup; the trace tells which round a failure belongs
    // to.
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win);
        StartLane();
        const auto ally = SpawnAlly(1001);
        const auto enemy = SpawnEnemy(50001);
        ASSERT_TRUE(ally && enemy);
        const auto colliders = std::vector{View(ally)->BoxCollider(), View(enemy)->BoxCollider()};
        std::vector<std::string> seen;
        const auto look = [&](Rx::Unit) {
            for (const auto& unit : {ally, enemy}) {
                seen.push_back(unit->Individual()->UnitState() == UnitState::STATE_DEAD ? "dead" : "standing");
            }
            for (const auto& collider : colliders) seen.push_back(collider->enabled() ? "on" : "off");
        };
        // Subscribed after both spawns on purpose: the listener has to come after the units' own
        // for its snapshot to show them already settled.
        auto watch = (win ? bus->OnGameWin() : bus->OnGameLose()).Subscribe(look);
        if (win) {
            // The verdict goes in through the observer's subject and is heard on the bus, so the
            // forwarding between the two is covered as well.
            observer->GameWinSubject().OnNext();
        } else {
            observer->GameLoseSubject().OnNext();
        }
        // The entries are ally, enemy, then their two colliders. A win reads standing, dead, off,
        // off; a defeat reads dead, standing, off, off.
        EXPECT_EQ(seen, (std::vector<std::string>{win ? "standing" : "dead", win ? "dead" : "standing", "off", "off"}));
        // The listener refers to locals of this round, so it is disposed before they end and
        // before the scene change takes the lane down for the next round.
        watch.Dispose();
        Engine::SceneManager::LoadScene("Title");
        Step();
    }
}

// A view's hits and pushes reach its rules state before the view's listeners,
// those listening from before the hits and those that came between them; a hit
// whose damage throws is reported and the rules state takes no more hits, while
// pushes still reach it.
TEST_F(LaneWiringTest, AViewsHitsReachItsRulesStateFirstAndAFailingHitEndsOnlyTheHits) {
    TestSupport::LogCapture log;
    StartLane();
    const auto enemy = SpawnEnemy(50001);
    ASSERT_TRUE(enemy);
    const auto view = View(enemy);
    const auto individual = enemy->Individual();
    // Starting values; the listeners write down the total lost since here, not the size of the
    // latest hit or push.
    const int hp = individual->Hp();
    const int resist = individual->KnockBackResistNow();
    std::vector<std::string> heard;
    const auto hit = [&](std::shared_ptr<Quarn::Domain::Usecase::IAttackable> attacker) {
        view->ReceiveDamage(AppBattle::Units::DamageCalculator(std::move(attacker), std::nullopt));
    };
    const auto push = [&] {
        view->ReceiveKnockBackDamage(
            AppBattle::Units::KnockBackDamageCalculator(std::make_shared<FixedPusher>(5), std::nullopt));
    };
    // This first hit and push land with nobody listening, so the totals heard later begin at 20
    // and 10 instead of 10 and 5.
    hit(std::make_shared<FixedAttacker>(10.0f, AttackType::Short));
    push();
    auto damages = view->OnReceiveDamage().Subscribe([&](const AppBattle::Units::DamageCalculator&) {
        heard.push_back("hit " + std::to_string(hp - individual->Hp()));
    });
    auto pushes = view->OnReceiveKnockBackDamage().Subscribe([&](const AppBattle::Units::KnockBackDamageCalculator&) {
        heard.push_back("push " + std::to_string(resist - individual->KnockBackResistNow()));
    });
    hit(std::make_shared<FixedAttacker>(10.0f, AttackType::Short));
    push();
    // Counts the matching entries instead of only looking for one, so a failure reported twice
    // would show.
    const auto logged = [&](const std::string& text) {
        const auto entries = log.Entries();
        return std::count_if(entries.begin(), entries.end(),
                             [&](const auto& entry) { return entry.message.find(text) != std::string::npos; });
    };
    hit(std::make_shared<FailingAttacker>());
    hit(std::make_shared<FixedAttacker>(10.0f, AttackType::Short));
    push();
    // The second hit brings the loss to 20 and the second push to 10. The failing hit and the one
    // after it still reach the listener, but the rules state takes neither, so both read 20. The
    // third push still counts and brings 15.
    EXPECT_EQ(heard, (std::vector<std::string>{"hit 20", "push 10", "hit 20", "hit 20", "push 15"}));
    EXPECT_EQ(logged("attack unreadable"), 1);

    // The same without listeners, as in a battle.
    const auto other = SpawnEnemy(50001);
    ASSERT_TRUE(other);
    const auto otherView = View(other);
    const int otherHp = other->Individual()->Hp();
    // Good, failing, good: only the first 10 comes off. The third hit would be worth 10 more if
    // the hits went on after the failure.
    for (const bool fails : {false, true, false}) {
        otherView->ReceiveDamage(AppBattle::Units::DamageCalculator(
            fails ? std::shared_ptr<Quarn::Domain::Usecase::IAttackable>(std::make_shared<FailingAttacker>())
                  : std::make_shared<FixedAttacker>(10.0f, AttackType::Short),
            std::nullopt));
    }
    otherView->ReceiveKnockBackDamage(
        AppBattle::Units::KnockBackDamageCalculator(std::make_shared<FixedPusher>(5), std::nullopt));
    EXPECT_EQ(other->Individual()->Hp(), otherHp - 10);
    // The starting resistance of the first enemy serves here too, as both were made from the same
    // id, 50001.
    EXPECT_EQ(other->Individual()->KnockBackResistNow(), resist - 5);
    // The log runs across both enemies, so this is one report for each failing hit.
    EXPECT_EQ(logged("attack unreadable"), 2);
    // One taker a view, until the unit's object ends it.
    EXPECT_FALSE(otherView->SetHitTaker(other->Individual()));
    // From here on the view has nobody to pass its pushes to: the next push of 5 leaves the
    // resistance where it was.
    otherView->EndHitTaker();
    otherView->ReceiveKnockBackDamage(
        AppBattle::Units::KnockBackDamageCalculator(std::make_shared<FixedPusher>(5), std::nullopt));
    EXPECT_EQ(other->Individual()->KnockBackResistNow(), resist - 5);
}

// A view's pre-attacks reach its rules state first, before the listeners of
// the view's stream, those that came after the first pre-attacks as well;
// one taker a record, heard until the unit's object ends it.
TEST_F(LaneWiringTest, AViewsPreAttacksReachItsRulesStateFirst) {
    StartLane();
    const auto enemy = SpawnEnemy(50001);
    ASSERT_TRUE(enemy);
    const auto attacker = View(enemy)->Attacker();
    std::vector<std::string> heard;
    auto rules = enemy->Individual()->OnPreAttack().Subscribe([&] { heard.push_back("rules"); });
    attacker->PublishPreAttack();
    EXPECT_EQ(heard, (std::vector<std::string>{"rules"}));
    auto stream = View(enemy)->OnPreAttack().Subscribe([&](Rx::Unit) { heard.push_back("view"); });
    attacker->PublishPreAttack();
    // The first entry is from the earlier pre-attack; the second one adds "rules" and then "view",
    // although the view's listener had just subscribed.
    EXPECT_EQ(heard, (std::vector<std::string>{"rules", "rules", "view"}));
    EXPECT_FALSE(attacker->SetPreAttackTaker(enemy->Individual()));

    // Without listeners of the view's stream, as in a battle.
    const auto other = SpawnEnemy(50001);
    ASSERT_TRUE(other);
    const auto otherAttacker = View(other)->Attacker();
    int otherHeard = 0;
    auto otherRules = other->Individual()->OnPreAttack().Subscribe([&] { ++otherHeard; });
    otherAttacker->PublishPreAttack();
    otherAttacker->PublishPreAttack();
    EXPECT_EQ(otherHeard, 2);
    EXPECT_FALSE(otherAttacker->SetPreAttackTaker(other->Individual()));
    // The object goes at once, without a Step, and its taker ends with it. Publishing on the
    // attacker afterwards must do no harm and leave the count at 2.
    Engine::Object::DestroyImmediate(other->gameObject());
    otherAttacker->PublishPreAttack();
    EXPECT_EQ(otherHeard, 2);
}

// A record's critical chance is its sheet's rate times its skill status's,
// worked out anew as the skill status's rate moves either way.
TEST_F(LaneWiringTest, AViewsCriticalChanceFollowsItsSkillStatus) {
    // This row is loaded before the lane starts and gives unit 1001 a critical rate of 2500 in ten
    // thousand, a quarter, which is large enough to show a change clearly.
    Load("UnitRarityStatuses", R"([
        {"Id": 1, "UnitId": 1001, "Rarity": 5, "Cost": 3, "WalkSpeed": 60, "MaxHp": 1000, "Attack": 10,
         "Critical": 2500, "KnockBackResist": 1000000, "KnockBackDistance": 300, "KnockBackHeight": 100,
         "AttackRangeType": 1}
    ])");
    StartLane();
    const auto ally = SpawnAlly(1001);
    ASSERT_TRUE(ally);
    const auto view = View(ally);
    const auto individual = ally->Individual();
    // A lambda, so that the skill status's rate is read again at each check and not fixed at its
    // first value.
    const auto expected = [&] { return ally->unitData()->Critical().Multiply(individual->SkillStatus().CriticalUpRate()); };
    ASSERT_EQ(ally->unitData()->Critical().TenThousand(), 2500);
    EXPECT_EQ(view->CriticalProbability(), expected());
    EXPECT_EQ(view->CriticalProbability().TenThousand(), 2500);
    const auto up = std::make_shared<TestSupport::HeldEffect>(Quarn::Domain::Skill::Effect::EffectType::CriticalRateUp, 2000);
    individual->AddEffect(up);
    EXPECT_EQ(view->CriticalProbability(), expected());
    // An effect of 2000 raises the rate by a fifth: 2500 times 1.2 is 3000. The plain number
    // matters beside the formula, which would also hold if neither side had moved.
    EXPECT_EQ(view->CriticalProbability().TenThousand(), 3000);
    // Taking the effect away must bring back exactly 2500, so a chance that is only ever raised,
    // or kept from before, would fail.
    individual->RemoveEffect(up);
    EXPECT_EQ(view->CriticalProbability(), expected());
    EXPECT_EQ(view->CriticalProbability().TenThousand(), 2500);
}

TEST_F(LaneWiringTest, TheBastionsSecondHitIsItsPinchAndTheThirdItsDeath) {
    StartLane();
    const auto bastion = Lane()->AllyBastion();
    ASSERT_TRUE(bastion);
    EXPECT_EQ(bastion->gameObject()->name(), "Bastion");
    EXPECT_EQ(neighbours->scrollTarget, bastion->SelfRectTransform());
    std::vector<std::string> events;
    std::vector<Rx::Disposable> subscriptions;
    subscriptions.push_back(
        bus->OnDamagedBastion().Subscribe([&](const AppBattle::BastionPtr&) { events.push_back("damaged"); }));
    subscriptions.push_back(
        bus->OnPinchBastion().Subscribe([&](const AppBattle::BastionPtr&) { events.push_back("pinch"); }));
    subscriptions.push_back(
        bus->OnDeadBastion().Subscribe([&](const AppBattle::BastionPtr&) { events.push_back("dead"); }));
    subscriptions.push_back(bus->OnGameLose().Subscribe([&](Rx::Unit) { events.push_back("lose"); }));
    const auto melee = std::make_shared<FixedAttacker>(10.0f, AttackType::Short);
    // The three hits are alike, 10 damage each; what sets them apart is how many came before.
    for (int hit = 0; hit < 3; ++hit) {
        bastion->ReceiveDamage(AppBattle::Units::DamageCalculator(melee, std::nullopt));
        // The death decides the battle and battle time stops.
        if (hit == 2) break;
        // Lands and returns to waiting before the next hit counts.
        ASSERT_TRUE(StepUntil([&] { return bastion->BastionModel()->UnitState() == UnitState::STATE_WAIT; }, 400))
            << hit;
    }
    // The model announces its death within the hit, before the hit is announced;
    // the judge's verdict becomes one game-lose event.
    Step(5);
    // By hit: the first gives "damaged", the second "damaged" and "pinch", the third "dead" and
    // then "damaged". "lose" stands last and once, after the extra steps.
    EXPECT_EQ(events, (std::vector<std::string>{"damaged", "damaged", "pinch", "dead", "damaged", "lose"}));
}

} // namespace
} // namespace LaneTest
