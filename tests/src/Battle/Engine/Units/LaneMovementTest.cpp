// Movement on the lane: walking, knock-back flights and landings, the distance
// limits, the ranged attack cycle, the Bastion's hits, and melee contacts on
// battle time.

#include "tests/src/Battle/Engine/Units/LaneFixture.h"

#include "src/Battle/Engine/Bastion/Bastion.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/UnitData/UnitDataSheet.h"
#include "src/Battle/Engine/Units/UnitShotData.h"
#include "src/Battle/Engine/View/Chara/ShortRangeUnit.h"
#include "src/Domain/Team/AlignmentUp/AlignmentUpStatus.h"
#include "src/Domain/Team/AlignmentUp/AlignmentUpUnit.h"

#include "tests/support/HeldEffect.h"

#include "engine/base/Guid.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/skeletal/AnimationState.h"
#include "engine/skeletal/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace LaneTest {
namespace {

using Quarn::Domain::Usecase::AttackType;
using UnitHandle = Engine::Handle<AppBattle::Units::UnitBase>;
using Quarn::Domain::Skill::Effect::EffectType;

// An effect of a fixed type and value, as the unit's skill status holds it.
using TestSupport::HeldEffect;

class LaneMovementTest : public LaneFixture {
protected:
    ~LaneMovementTest() override { BattleDataController::Instance().SetGameSpeed(1.0f); }

    static AppBattle::Units::DamageCalculator Hit(AttackType type) {
        return AppBattle::Units::DamageCalculator(std::make_shared<FixedAttacker>(10.0f, type), std::nullopt);
    }
    float BastionX() const { return Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().x; }

    // A change before a frame and the step an enemy walks in that frame.
    struct StepCase {
        const char* name;
        std::function<void()> change;
        float step;
    };
    void ExpectSteps(const UnitHandle& enemy, const std::vector<StepCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            c.change();
            const float before = X(enemy);
            Step();
            EXPECT_NEAR(before - X(enemy), c.step, 1e-3f);
        }
    }

    // Holds the units still, with hit points enough for the frames of a test.
    static void HoldStill(std::initializer_list<UnitHandle> units) {
        for (const auto& unit : units) {
            Hold(unit);
            unit->Individual()->SetHp(100000);
        }
    }

    // An ally at 920 and an enemy at 900, holding still, spawned in that order
    // or the other: where both stand after one frame.
    void ExpectClampsMeetAt(bool allyFirst, float met) {
        StartLane();
        UnitHandle ally;
        if (allyFirst) ally = SpawnAlly(1001);
        const UnitHandle enemy = SpawnEnemy(50001);
        if (!allyFirst) ally = SpawnAlly(1001);
        HoldStill({ally, enemy});
        PlaceAt(ally, 920.0f);
        PlaceAt(enemy, 900.0f);
        Step();
        EXPECT_FLOAT_EQ(X(ally), met);
        EXPECT_FLOAT_EQ(X(enemy), met);
    }

    // Steps frames of `dt` until `flying` ends; the game seconds it took (a hit
    // on the Bastion slows the game down for a real second).
    template <class F>
    double FlightTime(F flying, double dt) {
        double time = 0.0;
        for (int i = 0; i < 100000 && flying(); ++i) {
            time += dt * BattleDataController::Instance().GameSpeed();
            Frames(1, dt);
        }
        return time;
    }
};

TEST_F(LaneMovementTest, UnitsStepByRateTimesSpeedTimesGameTime) {
    StartLane();
    const auto enemy = SpawnEnemy(50001);
    PlaceAt(enemy, 1000.0f);
    Step();
    EXPECT_NEAR(X(enemy), 999.0f, 1e-3f);
    BattleDataController::Instance().SetGameSpeed(2.0f);
    Step();
    EXPECT_NEAR(X(enemy), 997.0f, 1e-3f);
    // An enemy never passes the front ally.
    const auto ally = SpawnAlly(1001);
    Hold(ally);
    PlaceAt(ally, 900.0f);
    PlaceAt(enemy, 905.0f);
    ally->Individual()->SetHp(100000);
    enemy->Individual()->SetHp(100000);
    Step(10);
    EXPECT_FLOAT_EQ(X(enemy), 900.0f);
}

// The walk reads the move speed effects as they are in each frame, whichever
// way they come and go.
TEST_F(LaneMovementTest, AWalkFollowsTheMoveSpeedEffectsFrameByFrame) {
    StartLane();
    const auto enemy = SpawnEnemy(50001);
    PlaceAt(enemy, 1000.0f);
    const auto unit = enemy->Individual();
    const auto up = std::make_shared<HeldEffect>(EffectType::MoveSpeedUp, 5000);
    const auto down = std::make_shared<HeldEffect>(EffectType::MoveSpeedDown, 2000);
    const auto hpUp = std::make_shared<HeldEffect>(EffectType::MoveSpeedUp, 2500);
    const std::vector<StepCase> cases{
        {"none", [] {}, 1.0f},
        {"none still", [] {}, 1.0f},
        {"up", [&] { unit->AddEffect(up); }, 1.5f},
        {"up and down", [&] { unit->AddEffect(down); }, 1.3f},
        {"up again replaces itself", [&] { unit->AddEffect(up); }, 1.3f},
        {"down alone", [&] { unit->RemoveEffect(up); }, 0.8f},
        {"an up held as a hit-point effect", [&] { unit->SkillHpUp(hpUp); }, 1.05f},
        {"its end", [&] { unit->SkillHpUpEnd(hpUp); }, 0.8f},
        {"none again", [&] { unit->RemoveEffect(down); }, 1.0f},
    };
    ExpectSteps(enemy, cases);
}

// The walk reads the alignment bonus as it stands in each frame too: a bonus
// that gains a status, one the sheet takes in its place, none at all, together
// with a move speed effect that comes and goes.
TEST_F(LaneMovementTest, AWalkFollowsTheAlignmentBonusFrameByFrame) {
    namespace Alignment = Quarn::Domain::AlignmentUp;
    StartLane();
    const auto enemy = SpawnEnemy(50001);
    PlaceAt(enemy, 1000.0f);
    const auto sheet = enemy->unitData();
    const auto wrapped = std::dynamic_pointer_cast<AppBattle::UnitDataSheet>(sheet)->WrappedUnitData();
    const auto moveSpeed = [&](std::int32_t value) {
        return std::make_shared<Alignment::AlignmentUpStatus>(
            "x", Quarn::Domain::MasterModel::AlignmentUpStatusType::MoveSpeed, value, Alignment::UnitDataList{wrapped});
    };
    const auto other = std::make_shared<Alignment::AlignmentUpUnit>(sheet->UnitId());
    other->AddAlignmentUpStatus(moveSpeed(2000));
    const auto up = std::make_shared<HeldEffect>(EffectType::MoveSpeedUp, 5000);
    const std::vector<StepCase> cases{
        {"the sheet's own bonus, empty", [] {}, 1.0f},
        {"it gains a move speed status", [&] { sheet->AlignmentUpRate()->AddAlignmentUpStatus(moveSpeed(5000)); },
         1.5f},
        {"and another", [&] { sheet->AlignmentUpRate()->AddAlignmentUpStatus(moveSpeed(1000)); }, 1.6f},
        {"another bonus in its place", [&] { sheet->SetAlignmentUpStatus(other); }, 1.2f},
        {"with an effect", [&] { enemy->Individual()->AddEffect(up); }, 1.7f},
        {"that bonus gains a status", [&] { other->AddAlignmentUpStatus(moveSpeed(-1000)); }, 1.6f},
        {"no bonus", [&] { sheet->SetAlignmentUpStatus(nullptr); }, 1.5f},
        {"nor effect", [&] { enemy->Individual()->RemoveEffect(up); }, 1.0f},
    };
    ExpectSteps(enemy, cases);
}

// The late step clamps the units one after another in the order their views
// started, each seeing where the clamps before it left the others: an ally
// past the front enemy is held back to it when it comes first, and the enemy
// is pushed up to the ally when the enemy comes first.
TEST_F(LaneMovementTest, ClampsFollowTheStartOrderAllyFirst) { ExpectClampsMeetAt(true, 900.0f); }

TEST_F(LaneMovementTest, ClampsFollowTheStartOrderEnemyFirst) { ExpectClampsMeetAt(false, 920.0f); }

// A limit read for one unit of the pass holds the next units of its kind only
// until a clamp moves a unit: the first enemy is held by the ally's x, the ally
// is then pushed up to four hundred behind the Bastion, and the enemy after it
// is held by the ally's new x.
TEST_F(LaneMovementTest, AClampThatMovesAUnitHasTheLimitsReadAgain) {
    StartLane();
    const auto rear = SpawnEnemy(50001);
    const auto ally = SpawnAlly(1001);
    const auto front = SpawnEnemy(50001);
    HoldStill({rear, ally, front});
    // A frame first, in which each clamp finds its unit's rectangle.
    Step();
    const float bastion = BastionX();
    PlaceAt(rear, bastion + 500.0f);
    PlaceAt(ally, bastion - 500.0f);
    PlaceAt(front, bastion - 450.0f);
    Step();
    EXPECT_FLOAT_EQ(X(rear), bastion + 500.0f);
    EXPECT_FLOAT_EQ(X(ally), bastion - 400.0f);
    EXPECT_FLOAT_EQ(X(front), bastion - 400.0f) << "held by the ally's x before its clamp, it would stay";
}

// A view on an object without a rectangle throws in its clamp: it leaves the
// late step at once with the error logged, and the views after it are clamped
// in that frame and the next ones as before.
TEST_F(LaneMovementTest, AViewWhoseClampThrowsLeavesTheLateStep) {
    StartLane();
    const auto broken = Engine::GameObject::Create("NoRectangle");
    broken->AddComponent<Quarn::View::Chara::ShortRangeUnit>();
    const auto enemy = SpawnEnemy(50001);
    const auto ally = SpawnAlly(1001);
    HoldStill({ally, enemy});
    PlaceAt(ally, 900.0f);
    PlaceAt(enemy, 850.0f);
    Step();
    EXPECT_FLOAT_EQ(X(enemy), 900.0f);
    const std::size_t errors = m_log.Count(Engine::LogType::Exception);
    EXPECT_GE(errors, 1u);
    PlaceAt(enemy, 850.0f);
    Step(4);
    EXPECT_FLOAT_EQ(X(enemy), 900.0f);
    EXPECT_EQ(m_log.Count(Engine::LogType::Exception), errors);
}

// A walking view without a rectangle throws in its frame step too: it leaves
// both passes with each error logged, and a view that started after it walks
// on in every frame.
TEST_F(LaneMovementTest, AViewWhoseStepThrowsLeavesThePassesAndTheOthersWalkOn) {
    StartLane();
    const auto broken = Engine::GameObject::Create("NoRectangle");
    broken->AddComponent<Quarn::View::Chara::ShortRangeUnit>()->ChangeUnitState(UnitState::STATE_WALK);
    const auto enemy = SpawnEnemy(50001);
    Step(2);
    const std::size_t errors = m_log.Count(Engine::LogType::Exception);
    for (int frame = 0; frame < 4; ++frame) {
        const float before = X(enemy);
        Step();
        EXPECT_LT(X(enemy), before) << frame;
    }
    EXPECT_GE(errors, 2u);
    EXPECT_EQ(m_log.Count(Engine::LogType::Exception), errors);
}

// A view of a class of its own is stepped through its own frame step, in the
// order it started among the lane's units.
class CountingView final : public Quarn::View::Chara::AbstractUnit {
public:
    CountingView() : AbstractUnit(Quarn::View::Chara::UnitAttacker::Kind::Short) {}
    std::vector<float>* steps = nullptr;
    // Run in each of its frame steps.
    std::function<void()> onStep;
    // Its start, within a frame step of another view.
    void StartWithinTheStep() { OnStart(); }

protected:
    void OnTimeUpdate(float dt) override {
        AbstractUnit::OnTimeUpdate(dt);
        if (steps) steps->push_back(dt);
        if (onStep) onStep();
    }
};

TEST_F(LaneMovementTest, AViewOfAnotherClassIsSteppedThroughItsOwnStep) {
    StartLane();
    const auto enemy = SpawnEnemy(50001);
    const auto object = Engine::GameObject::Create<Engine::RectTransform>("Counting");
    std::vector<float> steps;
    object->AddComponent<CountingView>()->steps = &steps;
    Step();
    const std::size_t stepped = steps.size();
    const float before = X(enemy);
    Step(3);
    EXPECT_EQ(steps.size(), stepped + 3);
    EXPECT_LT(X(enemy), before);
}

// A unit's object ended at once within the frame step, by a view stepped
// before it, takes no more part in that pass nor in any later one; a unit that
// comes after it walks from its first frames, its attacker's record made where
// the ended one's was and answering its own sheet and rules state.
TEST_F(LaneMovementTest, AUnitEndedWithinTheStepLeavesItAndTheNextUnitStartsAfresh) {
    StartLane();
    const auto ender = Engine::GameObject::Create<Engine::RectTransform>("Ender")->AddComponent<CountingView>();
    std::vector<float> steps;
    ender->steps = &steps;
    Step();
    const auto enemy = SpawnEnemy(50001);
    Step();
    const Quarn::View::Chara::UnitAttacker* const endedRecord = View(enemy)->Attacker().get();
    const auto ended = enemy->gameObject();
    ender->onStep = [&] {
        if (ended) Engine::Object::DestroyImmediate(ended);
    };
    Step();
    ASSERT_FALSE(ended);
    ender->onStep = nullptr;
    const std::size_t stepped = steps.size();
    Step(2);
    EXPECT_EQ(steps.size(), stepped + 2);

    const auto ranged = SpawnAlly(1002);
    const auto view = View(ranged);
    ASSERT_EQ(view->Attacker().get(), endedRecord);
    EXPECT_EQ(view->AttackType(), AttackType::Long);
    EXPECT_FLOAT_EQ(view->Attack(), ranged->Individual()->Attack());
    EXPECT_EQ(view->KnockBackAttack(), ranged->unitData()->KnockBackAttack());
    EXPECT_EQ(view->CriticalProbability(),
              ranged->unitData()->Critical().Multiply(ranged->Individual()->SkillStatus().CriticalUpRate()));
    Step();
    const float before = X(ranged);
    Step();
    EXPECT_GT(X(ranged), before);
}

// A view that starts within the frame step takes part from the next pass on,
// after the views already there; one that ends before that pass never does.
TEST_F(LaneMovementTest, AViewStartedWithinTheStepTakesPartFromTheNextPass) {
    StartLane();
    const auto starter = Engine::GameObject::Create<Engine::RectTransform>("Starter")->AddComponent<CountingView>();
    std::vector<float> started;
    starter->steps = &started;
    Step();
    // On inactive objects, so that only the starter starts them.
    const auto inactiveView = [](const char* name) {
        const auto object = Engine::GameObject::Create<Engine::RectTransform>(name);
        object->SetActive(false);
        return object->AddComponent<CountingView>();
    };
    const auto joiner = inactiveView("Joiner");
    const auto leaver = inactiveView("Leaver");
    std::vector<float> order;
    joiner->onStep = [&] { order.push_back(2.0f); };
    leaver->onStep = [&] { order.push_back(3.0f); };
    starter->onStep = [&] {
        order.push_back(1.0f);
        if (!joiner || !leaver) return;
        joiner->StartWithinTheStep();
        leaver->StartWithinTheStep();
        Engine::Object::DestroyImmediate(leaver->gameObject());
    };
    Step();
    EXPECT_EQ(order, std::vector<float>({1.0f}));
    starter->onStep = [&] { order.push_back(1.0f); };
    Step(2);
    EXPECT_EQ(order, std::vector<float>({1.0f, 1.0f, 2.0f, 1.0f, 2.0f}));
}

// A move speed effect given or taken within the frame step, by a view's own
// step or by the listeners of a ranged unit's change of state, shows in the
// walk of a unit stepped after it in that same pass, though a unit stepped
// before it read the rates as they were.
TEST_F(LaneMovementTest, AMoveSpeedChangedWithinTheStepShowsInTheWalksAfterIt) {
    StartLane();
    const auto first = SpawnEnemy(50001);
    const auto giver = Engine::GameObject::Create<Engine::RectTransform>("Giver")->AddComponent<CountingView>();
    const auto ranged = SpawnAlly(1002);
    const auto taker = SpawnEnemy(50001);
    Step();
    PlaceAt(ranged, BastionX() + 50.0f);
    for (const auto& enemy : {first, taker}) PlaceAt(enemy, 1000.0f);
    const auto up = std::make_shared<HeldEffect>(EffectType::MoveSpeedUp, 5000);
    auto changes = ranged->Individual()->OnChangeState().Subscribe([&](UnitState state) {
        if (state == UnitState::STATE_ATTACK_BEFORE) taker->Individual()->RemoveEffect(up);
    });
    const std::vector<StepCase> cases{
        {"as it was", [] {}, 1.0f},
        {"given by a view's own step", [&] { giver->onStep = [&] { taker->Individual()->AddEffect(up); }; }, 1.5f},
        {"held", [&] { giver->onStep = nullptr; }, 1.5f},
        // The ranged ally's attack test holds 100 ahead of the Bastion.
        {"taken at a change of state", [&] { PlaceAt(ranged, BastionX() + 150.0f); }, 1.0f},
    };
    ExpectSteps(taker, cases);
    EXPECT_EQ(ranged->Individual()->UnitState(), UnitState::STATE_ATTACK_BEFORE);
    EXPECT_NEAR(1000.0f - X(first), 4.0f, 1e-3f);
}

// A ranged view given a sheet anew takes the attack cycle of that sheet's
// side and of its rules state from the next frame on: a ranged enemy left
// without a rules state takes none, and given an ally's sheet, the ally's test.
TEST_F(LaneMovementTest, ARangedViewTakesTheAttackCycleOfWhatItIsGiven) {
    StartLane();
    const auto unit = SpawnEnemy(50002);
    const auto state = unit->Individual();
    Step();
    // Ahead of the Bastion by more than the ally's relative position, where
    // the enemy's test, against the Bastion, does not hold.
    PlaceAt(unit, BastionX() + 150.0f);
    Step();
    EXPECT_EQ(state->UnitState(), UnitState::STATE_WALK);
    View(unit)->Initialize(EnemySheet(50002), nullptr);
    Step(2);
    View(unit)->Initialize(AllySheet(1002), state);
    Step();
    EXPECT_EQ(state->UnitState(), UnitState::STATE_ATTACK_BEFORE);
}

TEST_F(LaneMovementTest, AKnockBackFliesTwiceItsDistanceAndLandsOnItsFeet) {
    StartLane();
    const auto enemy = SpawnEnemy(50001);
    Hold(enemy);
    PlaceAt(enemy, 1000.0f);
    Step();
    enemy->Individual()->ForceKnockBack(AttackType::Short);
    ASSERT_EQ(View(enemy)->ViewState(), UnitState::STATE_KNOCK_BACK);
    const double time = FlightTime([&] { return View(enemy)->ViewState() == UnitState::STATE_KNOCK_BACK; }, 1.0 / 6000);
    EXPECT_NEAR(time, 0.4, 0.002);
    EXPECT_NEAR(X(enemy) - 1000.0f, 600.0f, 3.0f);
    EXPECT_FLOAT_EQ(enemy->SelfRectTransform()->anchoredPosition().y, 135.0f);
    EXPECT_EQ(enemy->Individual()->UnitState(), UnitState::STATE_KNOCK_BACK_STIFFEN);
    Step();
    EXPECT_EQ(enemy->Individual()->UnitState(), UnitState::STATE_DASH);
}

TEST_F(LaneMovementTest, TheBastionFliesSixHundredAndWalksOnlyBeyondSevenHundred) {
    StartLane();
    const auto bastion = Lane()->AllyBastion();
    const float start = BastionX();
    bastion->ReceiveDamage(Hit(AttackType::Short));
    const double time =
        FlightTime([&] { return bastion->BastionModel()->UnitState() == UnitState::STATE_KNOCK_BACK; }, 1.0 / 6000);
    EXPECT_NEAR(time, 0.8, 0.002);
    EXPECT_NEAR(start - BastionX(), 600.0f, 3.0f);
    EXPECT_FLOAT_EQ(bastion->SelfRectTransform()->anchoredPosition().y, 135.0f);
    ASSERT_TRUE(StepUntil([&] { return bastion->BastionModel()->UnitState() == UnitState::STATE_WAIT; }, 400));

    const auto ally = SpawnAlly(1001);
    Hold(ally);
    PlaceAt(ally, BastionX() + 700.0f);
    Step();
    EXPECT_EQ(bastion->BastionModel()->UnitState(), UnitState::STATE_WAIT);
    PlaceAt(ally, BastionX() + 701.0f);
    Step();
    EXPECT_EQ(bastion->BastionModel()->UnitState(), UnitState::STATE_WALK);
    EXPECT_EQ(bastion->ViewState(), UnitState::STATE_WALK);
}

// The march's walk at the start, a hit's flight and landing, waiting, and
// walking behind an ally far ahead: every frame the view shows the Bastion's state, and the
// model's animation starts anew only at a change of state, never while the
// state is told again frame after frame.
TEST_F(LaneMovementTest, TheBastionsViewAndModelFollowEachChangeOfItsState) {
    StartLane();
    const auto bastion = Lane()->AllyBastion();
    const auto model = bastion->BastionModel();
    const auto graphic = bastion->GetComponentInChildren<Engine::SkeletonGraphic>(true);
    ASSERT_TRUE(graphic);
    ASSERT_NE(graphic->animationState(), nullptr);
    UnitState held = model->UnitState();
    auto entry = graphic->animationState()->GetCurrent(0);
    std::vector<UnitState> seen{held};
    int restarts = 0;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Step();
            EXPECT_EQ(bastion->ViewState(), model->UnitState()) << "frame " << i;
            const auto now = graphic->animationState()->GetCurrent(0);
            if (model->UnitState() == held) {
                EXPECT_EQ(now, entry) << "the animation started anew in a held state";
            } else {
                held = model->UnitState();
                seen.push_back(held);
                if (now != entry) ++restarts;
            }
            entry = now;
        }
    };
    frames(5);
    bastion->ReceiveDamage(Hit(AttackType::Short));
    EXPECT_EQ(bastion->ViewState(), UnitState::STATE_KNOCK_BACK);
    frames(300);
    EXPECT_EQ(model->UnitState(), UnitState::STATE_WAIT);
    const auto ally = SpawnAlly(1001);
    Hold(ally);
    PlaceAt(ally, BastionX() + 2000.0f);
    frames(5);
    EXPECT_EQ(model->UnitState(), UnitState::STATE_WALK);
    EXPECT_NE(std::find(seen.begin(), seen.end(), UnitState::STATE_KNOCK_BACK), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), UnitState::STATE_WAIT), seen.end());
    EXPECT_EQ(seen.back(), UnitState::STATE_WALK);
    EXPECT_GE(restarts, 2) << "the landing and the walk each play their own animation";
}

TEST_F(LaneMovementTest, AnAllyStopsFourHundredBehindTheBastion) {
    StartLane();
    const auto ally = SpawnAlly(1001);
    Hold(ally);
    PlaceAt(ally, BastionX() - 500.0f);
    Step();
    EXPECT_FLOAT_EQ(X(ally), BastionX() - 400.0f);
}

// An ally is held behind the front enemy, frame after frame, and behind the
// next one once the front enemy's rules state is dead.
TEST_F(LaneMovementTest, AnAllyIsHeldBehindTheFrontEnemyAndTheNextOnceItDies) {
    StartLane();
    const auto ally = SpawnAlly(1001);
    std::vector<UnitHandle> enemies;
    for (const float x : {1000.0f, 1200.0f}) {
        enemies.push_back(SpawnEnemy(50001));
        PlaceAt(enemies.back(), x);
    }
    HoldStill({ally, enemies[0], enemies[1]});
    for (int frame = 0; frame < 2; ++frame) {
        PlaceAt(ally, 1100.0f);
        Step();
        EXPECT_FLOAT_EQ(X(ally), 1000.0f) << frame;
    }
    enemies[0]->Individual()->ChangeUnitState(UnitState::STATE_DEAD);
    PlaceAt(ally, 1300.0f);
    Step();
    EXPECT_FLOAT_EQ(X(ally), 1200.0f);
}

// A view given a sheet of the other side after it started is held by the
// limit of its new side from the next late step on.
TEST_F(LaneMovementTest, AViewGivenASheetOfTheOtherSideIsHeldByThatSidesLimit) {
    StartLane();
    const auto unit = SpawnEnemy(50001);
    HoldStill({unit});
    Step();
    PlaceAt(unit, BastionX() - 500.0f);
    Step();
    EXPECT_FLOAT_EQ(X(unit), BastionX() - 500.0f);
    View(unit)->Initialize(AllySheet(1001), unit->Individual());
    Step();
    EXPECT_FLOAT_EQ(X(unit), BastionX() - 400.0f);
    View(unit)->Initialize(EnemySheet(50001), unit->Individual());
    PlaceAt(unit, BastionX() - 500.0f);
    Step();
    EXPECT_FLOAT_EQ(X(unit), BastionX() - 500.0f);
}

// A walking view given a sheet of the other side walks that side's way at
// that sheet's speed from the next frame on, and back again.
TEST_F(LaneMovementTest, AViewGivenASheetOfTheOtherSideWalksThatSidesWay) {
    StartLane();
    const auto unit = SpawnEnemy(50001);
    const auto enemySheet = EnemySheet(50001);
    const auto allySheet = AllySheet(1001);
    PlaceAt(unit, 1000.0f);
    Step();
    const float enemyStep = 1000.0f - X(unit);
    ASSERT_GT(enemyStep, 0.0f);
    const float allyStep = enemyStep * allySheet->MoveSpeed() / enemySheet->MoveSpeed();
    struct Case {
        const char* name;
        std::shared_ptr<AppBattle::IBattleUnitData> sheet;
        float step;
    };
    for (const Case& c : {Case{"an ally's", allySheet, allyStep}, Case{"an enemy's again", enemySheet, -enemyStep}}) {
        SCOPED_TRACE(c.name);
        View(unit)->Initialize(c.sheet, unit->Individual());
        for (int frame = 0; frame < 2; ++frame) {
            const float before = X(unit);
            Step();
            EXPECT_NEAR(X(unit) - before, c.step, 1e-3f) << frame;
        }
    }
}

TEST_F(LaneMovementTest, ARangedUnitWalksWaitsAttacksShootsAndWalksOn) {
    StartLane();
    const auto ranged = SpawnAlly(1002);
    std::vector<std::string> log;
    auto states = ranged->Individual()->OnChangeState().Subscribe(
        [&](UnitState state) { log.emplace_back(UnitStateName(state)); });
    auto shots = bus->OnUnitShot().Subscribe([&](const AppBattle::UnitShotDataPtr& shot) {
        const auto* data = dynamic_cast<const AppBattle::Units::UnitShotData*>(shot.get());
        log.push_back(data && data->UnitBase() == ranged && data->FireTransform() &&
                              data->FireTransform()->name() == "ArrowExit"
                          ? "shot"
                          : "foreign shot");
    });
    Step();
    ASSERT_EQ(log, (std::vector<std::string>{"STATE_WALK"}));
    ASSERT_TRUE(StepUntil([&] { return log.size() >= 5; }, 600));
    EXPECT_EQ(log,
              (std::vector<std::string>{"STATE_WALK", "STATE_ATTACK_BEFORE", "STATE_ATTACK", "shot", "STATE_WALK"}));
    // It began its attack its relative position ahead of the Bastion.
    EXPECT_GE(X(ranged), BastionX() + 100.0f);
}

// A ranged enemy's attack test reads the front ally where the frame step has
// just walked it, though another enemy's test found that ally earlier in the
// same pass.
TEST_F(LaneMovementTest, ARangedEnemyTestsTheFrontAllyWhereTheStepLeftIt) {
    StartLane();
    const auto finder = SpawnEnemy(50002);
    const auto ally = SpawnAlly(1002);
    const auto tester = SpawnEnemy(50002);
    Step();
    // Short of the ally's own reach, 100 ahead of the Bastion.
    const float start = BastionX() + 50.0f;
    PlaceAt(finder, start + 500.0f);
    PlaceAt(ally, start);
    // Each walks 1 a frame: the tester ends half a step past where the ally
    // started and half a step short of where it walked to.
    PlaceAt(tester, start + 1.5f);
    Step();
    EXPECT_EQ(ally->Individual()->UnitState(), UnitState::STATE_WALK);
    EXPECT_EQ(finder->Individual()->UnitState(), UnitState::STATE_WALK);
    EXPECT_EQ(tester->Individual()->UnitState(), UnitState::STATE_ATTACK_BEFORE);
}

// A front ally ended by a view's own step within the frame step is not read
// by a later ranged enemy's test, though an earlier one found it: the later
// test finds the front anew.
TEST_F(LaneMovementTest, ARangedEnemyFindsTheFrontAgainAfterAViewsOwnStep) {
    StartLane();
    const auto front = SpawnAlly(1001);
    const auto second = SpawnAlly(1003);
    const auto finder = SpawnEnemy(50002);
    const auto ender = Engine::GameObject::Create<Engine::RectTransform>("Ender")->AddComponent<CountingView>();
    const auto tester = SpawnEnemy(50002);
    Step();
    HoldStill({front, second});
    PlaceAt(front, 500.0f);
    PlaceAt(second, 100.0f);
    PlaceAt(finder, 900.0f);
    PlaceAt(tester, 300.0f);
    const auto ended = front->gameObject();
    ender->onStep = [&] {
        if (ended) Engine::Object::DestroyImmediate(ended);
    };
    Step();
    ASSERT_FALSE(ended);
    EXPECT_EQ(finder->Individual()->UnitState(), UnitState::STATE_WALK);
    // Behind the front that stood, ahead of the one that stands.
    EXPECT_EQ(tester->Individual()->UnitState(), UnitState::STATE_WALK);
}

TEST_F(LaneMovementTest, TheBastionLetsThroughOnlyHitsItMayTake) {
    StartLane();
    const auto bastion = Lane()->AllyBastion();
    const auto model = bastion->BastionModel();
    const auto ally = SpawnAlly(1001);
    Hold(ally);
    PlaceAt(ally, BastionX() + 100.0f);
    bastion->ReceiveDamage(Hit(AttackType::Long));
    EXPECT_EQ(model->NowHp(), 3);
    bastion->ReceiveDamage(Hit(AttackType::Short));
    EXPECT_EQ(model->NowHp(), 2);
    // Flying.
    bastion->ReceiveDamage(Hit(AttackType::Short));
    EXPECT_EQ(model->NowHp(), 2);
    ASSERT_TRUE(StepUntil([&] { return model->UnitState() == UnitState::STATE_WAIT; }, 400));
    // No ally: ranged hits land too.
    ally->Individual()->ReceiveDamage(ally->Individual()->Hp());
    bastion->ReceiveDamage(Hit(AttackType::Long));
    EXPECT_EQ(model->NowHp(), 1);
    ASSERT_TRUE(StepUntil([&] { return model->UnitState() == UnitState::STATE_WAIT; }, 400));
    bastion->ReceiveDamage(Hit(AttackType::Short));
    EXPECT_EQ(model->NowHp(), 0);
    // Dead (the battle is lost and its time stands still): a Bastion without hit
    // points takes no more, whatever its state shows.
    int dead = 0;
    auto watch = bus->OnDeadBastion().Subscribe([&](const AppBattle::BastionPtr&) { ++dead; });
    model->ChangeUnitState(UnitState::STATE_WAIT);
    bastion->ReceiveDamage(Hit(AttackType::Short));
    EXPECT_EQ(dead, 0);
    EXPECT_EQ(model->NowHp(), 0);
}

class LaneMeleeTest : public LaneFixture {
protected:
    ~LaneMeleeTest() override { BattleDataController::Instance().SetGameSpeed(1.0f); }

    // An ally and an enemy standing on each other, far from the Bastion.
    void Face() {
        StartLane();
        ally = SpawnAlly(1001);
        enemy = SpawnEnemy(50001);
        for (const auto& unit : {ally, enemy}) {
            Hold(unit);
            PlaceAt(unit, 600.0f);
            unit->Individual()->SetHp(100000);
            unit->Individual()
                ->OnDamage()
                .Subscribe([this, unit](const Quarn::Domain::Usecase::DamageResult&) { ++hits[unit == ally]; })
                .AddTo(*unit);
        }
        Step();
        hits[0] = hits[1] = 0;
        enemyHp = enemy->Individual()->Hp();
    }

    UnitHandle ally;
    UnitHandle enemy;
    int hits[2] = {0, 0}; // [0] taken by the enemy, [1] by the ally
    int enemyHp = 0;
};

TEST_F(LaneMeleeTest, OverlappingMeleeUnitsExchangeOneHitAPhysicsStep) {
    Face();
    Step(30);
    EXPECT_EQ(hits[0], 30);
    EXPECT_EQ(hits[1], 30);
    EXPECT_EQ(enemyHp - enemy->Individual()->Hp(), 300);
}

// A handler that ends the other object at once between the steps of a hit: the
// hit stops there, and what follows reads no unit that has gone.
TEST_F(LaneMeleeTest, AnObjectEndedAtOnceByThePreAttackTakesNoDamageAndTheHitIsLogged) {
    Face();
    const std::size_t errors = m_log.Count(Engine::LogType::Exception);
    const auto target = enemy->gameObject();
    auto ending = View(ally)->OnPreAttack().Subscribe([target](Rx::Unit) {
        if (target) Engine::Object::DestroyImmediate(target);
    });
    Step();
    EXPECT_FALSE(target);
    EXPECT_EQ(hits[0], 0);
    EXPECT_EQ(m_log.Count(Engine::LogType::Exception), errors + 1);
    ending.Dispose();
}

TEST_F(LaneMeleeTest, AnObjectEndedAtOnceByItsDamageIsNotPushed) {
    Face();
    const std::size_t errors = m_log.Count(Engine::LogType::Exception);
    const auto target = enemy->gameObject();
    int pushes = 0;
    View(enemy)
        ->OnReceiveKnockBackDamage()
        .Subscribe([&pushes](const AppBattle::Units::KnockBackDamageCalculator&) { ++pushes; })
        .AddTo(*enemy);
    enemy->Individual()
        ->OnDamage()
        .Subscribe([target](const Quarn::Domain::Usecase::DamageResult&) {
            if (target) Engine::Object::DestroyImmediate(target);
        })
        .AddTo(*enemy);
    Step();
    EXPECT_FALSE(target);
    EXPECT_EQ(hits[0], 1);
    EXPECT_EQ(pushes, 0);
    EXPECT_EQ(m_log.Count(Engine::LogType::Exception), errors);
}

// A hit dealt from inside another of the same unit's (here by a handler of
// the first hit's damage) is dealt whole, and the first goes on as it was:
// each damage and each push holds its own hit's exchange.
TEST_F(LaneMeleeTest, AHitDealtInsideAnotherLeavesTheFirstAsItWas) {
    Face();
    const auto attacker = Engine::HandleCast<Quarn::View::Chara::ShortRangeUnit>(View(ally));
    ASSERT_TRUE(attacker);
    const auto collider = View(enemy)->BoxCollider();
    int damages = 0;
    int withExchange = 0;
    View(enemy)
        ->OnReceiveDamage()
        .Subscribe([&](const AppBattle::Units::DamageCalculator& calculator) {
            ++damages;
            if (damages == 1) attacker->OnTriggerStay2D(*collider);
            if (calculator.PreDamageResult()) ++withExchange;
        })
        .AddTo(*enemy);
    int pushes = 0;
    int pushesWithExchange = 0;
    View(enemy)
        ->OnReceiveKnockBackDamage()
        .Subscribe([&](const AppBattle::Units::KnockBackDamageCalculator& calculator) {
            ++pushes;
            if (calculator.PreDamageResult()) ++pushesWithExchange;
        })
        .AddTo(*enemy);
    attacker->OnTriggerStay2D(*collider);
    EXPECT_EQ(damages, 2);
    EXPECT_EQ(withExchange, 2);
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(pushesWithExchange, 2);
    EXPECT_EQ(hits[0], 2);
    // The next contact is dealt as every one before.
    attacker->OnTriggerStay2D(*collider);
    EXPECT_EQ(damages, 3);
    EXPECT_EQ(withExchange, 3);
    EXPECT_EQ(pushesWithExchange, 3);
}

// What a melee hit is handed to in place of a unit's view: it counts what
// reaches it.
class CountingReceiver final : public Engine::Component,
                               public Quarn::Domain::Usecase::IAttackReceiveable,
                               public Quarn::Domain::Usecase::IKnockBackAttackReceiveable {
public:
    Quarn::Domain::Usecase::PreDamageResult
    ReceivePreDamage(std::shared_ptr<Quarn::Domain::Usecase::IPreDamageAttacker> attacker) override {
        return Quarn::Domain::Usecase::PreDamageResult(std::move(attacker), nullptr);
    }
    void ReceiveDamage(const AppBattle::Units::DamageCalculator&) override { ++damages; }
    void ReceiveKnockBackDamage(const AppBattle::Units::KnockBackDamageCalculator&) override { ++pushes; }

    int damages = 0;
    int pushes = 0;
};

// A melee unit's hits go to what the other object holds at each contact:
// nothing once its receiving component is gone, the new one once another comes.
TEST_F(LaneMeleeTest, HitsGoToWhatTheObjectHoldsAtEachContact) {
    Face();
    Step(2);
    EXPECT_EQ(hits[0], 2);
    const auto object = enemy->gameObject();
    Engine::Object::DestroyImmediate(View(enemy));
    hits[0] = 0;
    Step(2);
    EXPECT_EQ(hits[0], 0);
    const auto first = object->AddComponent<CountingReceiver>();
    Step(2);
    EXPECT_EQ(first->damages, 2);
    EXPECT_EQ(first->pushes, 2);
    Engine::Object::DestroyImmediate(first);
    const auto second = object->AddComponent<CountingReceiver>();
    Step(3);
    EXPECT_EQ(second->damages, 3);
    EXPECT_EQ(second->pushes, 3);
    EXPECT_EQ(hits[0], 0);
}

// What takes a melee hit's push alone, counting into `pushes`.
class CountingPusher final : public Engine::Component, public Quarn::Domain::Usecase::IKnockBackAttackReceiveable {
public:
    void ReceiveKnockBackDamage(const AppBattle::Units::KnockBackDamageCalculator&) override { ++*pushes; }

    int* pushes = nullptr;
};

// What takes a melee hit's damage alone: each damage ends the object's pusher
// at once and gives the object a new one, counting into the next counter.
class PusherSwappingReceiver final : public Engine::Component, public Quarn::Domain::Usecase::IAttackReceiveable {
public:
    Quarn::Domain::Usecase::PreDamageResult
    ReceivePreDamage(std::shared_ptr<Quarn::Domain::Usecase::IPreDamageAttacker> attacker) override {
        return Quarn::Domain::Usecase::PreDamageResult(std::move(attacker), nullptr);
    }
    void ReceiveDamage(const AppBattle::Units::DamageCalculator&) override {
        // The new one first, so that it does not take the old one's place.
        const auto old = gameObject()->GetComponent<CountingPusher>();
        gameObject()->AddComponent<CountingPusher>()->pushes = &pushes->at(++damages);
        if (old) Engine::Object::DestroyImmediate(old);
    }

    std::vector<int>* pushes = nullptr;
    int damages = 0;
};

// The push of a hit goes to the pusher the object holds after the damage,
// also when the damage replaced the one it held when the hit began, at every
// hit of a row.
TEST_F(LaneMeleeTest, APushGoesToThePusherTheDamageLeft) {
    Face();
    const auto object = enemy->gameObject();
    Engine::Object::DestroyImmediate(View(enemy));
    std::vector<int> pushes(5, 0);
    const auto receiver = object->AddComponent<PusherSwappingReceiver>();
    receiver->pushes = &pushes;
    object->AddComponent<CountingPusher>()->pushes = &pushes[0];
    Step(4);
    EXPECT_EQ(receiver->damages, 4);
    EXPECT_EQ(pushes, (std::vector<int>{0, 1, 1, 1, 1}));
}

// A melee unit meeting more objects at once than it keeps what it found on
// hits each of them every step.
TEST_F(LaneMeleeTest, HitsReachEveryObjectOfACrowd) {
    Face();
    std::vector<UnitHandle> enemies{enemy};
    for (int i = 0; i < 5; ++i) enemies.push_back(SpawnEnemy(50001));
    std::vector<int> taken(enemies.size(), 0);
    for (std::size_t i = 1; i < enemies.size(); ++i) {
        Hold(enemies[i]);
        PlaceAt(enemies[i], 600.0f);
        enemies[i]->Individual()->SetHp(100000);
        enemies[i]
            ->Individual()
            ->OnDamage()
            .Subscribe([&taken, i](const Quarn::Domain::Usecase::DamageResult&) { ++taken[i]; })
            .AddTo(*enemies[i]);
    }
    Step();
    std::fill(taken.begin(), taken.end(), 0);
    hits[0] = 0;
    Step(4);
    taken[0] = hits[0];
    EXPECT_EQ(taken, std::vector<int>(enemies.size(), 4));
}

TEST_F(LaneMeleeTest, UnitsOfOneSideDoNotHitEachOther) {
    StartLane();
    const auto first = SpawnAlly(1001);
    const auto second = SpawnAlly(1003);
    for (const auto& unit : {first, second}) {
        Hold(unit);
        PlaceAt(unit, 300.0f);
    }
    Step(10);
    EXPECT_EQ(first->Individual()->Hp(), 1000);
    EXPECT_EQ(second->Individual()->Hp(), 1000);
}

TEST_F(LaneMeleeTest, FastModeDoublesTheHitsARealSecondAndPauseStopsThem) {
    Face();
    BattleDataController::Instance().SetGameSpeed(2.0f);
    Step(30);
    EXPECT_EQ(hits[0], 60);
    EXPECT_EQ(hits[1], 60);
    manager->Pause();
    Step(30);
    EXPECT_EQ(hits[0], 60);
    manager->Resume();
    BattleDataController::Instance().SetGameSpeed(1.0f);
    Step(30);
    EXPECT_EQ(hits[0], 90);
}

} // namespace
} // namespace LaneTest
