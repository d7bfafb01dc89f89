// The player's deploy slots on the lane: the deck's six cells, the tap's one
// action (deploy, reinforce, heal) and its readiness, the re-deploy cool time
// from the unit's death, the judge's continue, and a deck of the wrong size.

#include "src/Battle/Engine/Team/Team.h"
#include "src/Battle/Engine/CharaSkill/BattleCharaSkill.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Skill/IGroup.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/SortieCost/ITutorialSortieCost.h"
#include "src/Battle/Engine/Team/TeamUnit.h"
#include "src/Battle/Engine/UnitData/UnitDataProvider.h"
#include "src/Data/Unit/UnitData.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"
#include "tests/support/BattleQuestDoubles.h"

#include "src/App/Sound/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using AppBattle::Units::TeamUnit;
using Quarn::Domain::Units::Affiliation;
using SortieState = TeamUnit::SortieState;
using Cells = std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>;

// Each call builds a new unit, so two cells with the same id do not share an object.
std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel> CellOf(int unitId, int rarity) {
    return std::make_shared<TestSupport::FakeUnitCell>(
        Quarn::Domain::Chara::UnitDataFactory::GetUnit(unitId, 1, rarity, 1, false));
}

// What one slot publishes.
struct SlotRecord {
    std::vector<SortieState> states;
    // The slot's answer for its current action, whichever of deploy, reinforce or heal that is.
    std::vector<bool> readiness;
    std::vector<bool> sortied;
    std::vector<bool> overCoolTime;
    std::vector<float> progress;
    // Counts completed taps of every kind: deploys, reinforces and heals.
    int succeeded = 0;
    // Counts the publications of the deploy readiness, whatever their value.
    int canSortie = 0;
};

// Slots 1 (1001, rarity 5) and 3 (1003) filled, the others empty; a pool of
// 100 points at level 1.
class TeamTest : public LaneTest::LaneFixture {
protected:
    // Tables and deck are set in the constructor because StartLane builds the pool, the unit
    // sheets and the slots from them.
    TeamTest() {
        Load("BattleBases", R"([{"Level":1,"ChargePoint":10,"MaxPoint":100,"CostPoint":0},
                                {"Level":2,"ChargePoint":15,"MaxPoint":150,"CostPoint":60}])");
        // Rates are in ten-thousandths, so 10000 leaves the charge and the maximum as the rows
        // above give them.
        Load("BattleBaseChargePointRates", R"([{"Level":0,"ChargePointRate":10000}])");
        Load("BattleBaseMaxPointRates", R"([{"Level":0,"MaxPointRate":10000}])");
        // The middle cell exists but holds no unit, which makes slot 2 empty. The helper adds
        // empty cells up to six.
        BattleDataController::Instance().SetTeam(TestSupport::SixCellDeck(
            {CellOf(1001, 5), std::make_shared<TestSupport::FakeUnitCell>(nullptr), CellOf(1003, 3)}));
    }
    ~TeamTest() override {
        // The subscriptions write into records and belong to this fixture, so they end before
        // anything else is taken down.
        owner.Dispose();
        BattleDataController::Instance().SetTeam(nullptr);
        for (const char* table : {"BattleBases", "BattleBaseChargePointRates", "BattleBaseMaxPointRates", "Skills",
                                  "SkillUnlockRankSettings"}) {
            App::MasterTableRegistry::Find(table)->DeleteData();
        }
    }

    void Start(bool toBattleProper = true) {
        StartLane(Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, false);
        team = BattleLocator()->Resolve<AppBattle::Units::ITeam>(Affiliation::Ally);
        ASSERT_TRUE(team);
        ASSERT_EQ(team->Slots().size(), 6u);
        // Subscribing before the battle proper catches what the slots publish at the end of the
        // opening.
        for (int i = 0; i < 6; ++i) Record(i);
        if (toBattleProper) ToBattleProper();
    }

    // Tests count the slots from 1 as the game does, while the list starts at 0.
    TeamUnit& Slot(int number) const { return *team->Slots().at(static_cast<std::size_t>(number - 1)); }
    SlotRecord& Recorded(int number) { return records[static_cast<std::size_t>(number - 1)]; }

    // The pool holds exactly `points` (the limit does not apply).
    void SetPoints(int points) {
        BattleLocator()->Resolve<AppBattle::ITutorialSortieCost>(Affiliation::Ally)->ForceSetCost(points, false);
    }
    int Points() const {
        return BattleLocator()->Resolve<AppBattle::ISortieCost>(Affiliation::Ally)->Points().costPoint();
    }
    // The living ally unit holding the slot's sheet.
    UnitHandle UnitOf(int number) const {
        for (const auto& unit : Lane()->Allies())
            if (unit && unit->unitData() == Slot(number).UnitData()) return unit;
        return {};
    }
    // Deploys the unit of slot `number`, lets it fall and steps until the lane
    // has let it go: the slot's cool time then runs from empty.
    void DeployAndLoseItsUnit(int number) {
        SetPoints(1000);
        ASSERT_TRUE(Slot(number).TrySortieOrReinforce());
        UnitOf(number)->ChangeUnitState(UnitState::STATE_DEAD);
        for (int frame = 0; frame < 600 && UnitOf(number); ++frame) Step(1);
        ASSERT_FALSE(UnitOf(number)) << "the fallen unit was not removed";
    }
    int ReinforceSounds() const {
        const auto names = calls.Names();
        return static_cast<int>(std::count(names.begin(), names.end(), "se.Reinforce"));
    }

    std::shared_ptr<AppBattle::Units::ITeam> team;
    // Sized once and never resized: the subscriptions hold references to the elements, which a
    // reallocation would leave dangling. A test may assign an empty record to an element, because
    // that keeps its address.
    std::vector<SlotRecord> records = std::vector<SlotRecord>(6);
    Rx::CompositeDisposable owner;

private:
    void Record(int i) {
        TeamUnit& slot = *team->Slots()[static_cast<std::size_t>(i)];
        SlotRecord& record = records[static_cast<std::size_t>(i)];
        owner.Add(
            slot.OnChangeSortieState().Subscribe([&record](const SortieState& s) { record.states.push_back(s); }));
        owner.Add(slot.OnChangeStateCanSortieOrReinforce().Subscribe(
            [&record](const bool& ready) { record.readiness.push_back(ready); }));
        owner.Add(slot.OnChangeSortiedFlag().Subscribe([&record](const bool& on) { record.sortied.push_back(on); }));
        owner.Add(slot.OnSucceedSortieOrReinforce().Subscribe([&record](const Rx::Unit&) { ++record.succeeded; }));
        owner.Add(slot.Sortie().OnChangeStateOverCoolTime().Subscribe(
            [&record](const bool& over) { record.overCoolTime.push_back(over); }));
        owner.Add(slot.Sortie().OnUpdateCoolTimeProgress().Subscribe(
            [&record](const float& progress) { record.progress.push_back(progress); }));
        owner.Add(slot.Sortie().OnChangeStateCanSortie().Subscribe([&record](const bool&) { ++record.canSortie; }));
    }
};

TEST_F(TeamTest, SlotsFollowTheDeckAndAnEmptyCellNeverActs) {
    Start();
    for (int number = 1; number <= 6; ++number) {
        EXPECT_EQ(Slot(number).Index(), number);
        EXPECT_EQ(Slot(number).Sortie().SlotNo(), number);
        EXPECT_EQ(Slot(number).Affiliation(), Affiliation::Ally);
    }
    const auto provider = BattleLocator()->Resolve<AppBattle::IUnitDataProvider>();
    // The very same object, not an equal one: a reinforce made through the slot is thereby seen by
    // everyone who asks the provider.
    EXPECT_EQ(Slot(1).UnitData(), provider->GetAlly(1001));
    EXPECT_EQ(Slot(3).UnitData(), provider->GetAlly(1003));
    EXPECT_TRUE(Slot(1).Skills().empty()); // no skill group

    // The opening's end published every slot's state, forced (an empty slot's
    // only publication); a filled slot then publishes on every charging frame.
    EXPECT_EQ(Recorded(1).states.back(), SortieState::CanSortie);
    EXPECT_EQ(Recorded(1).readiness, std::vector<bool>{true});

    // With points to spare, a refusal below can only come from the missing unit.
    SetPoints(1000);
    Step(30);
    for (int number : {2, 4, 5, 6}) {
        TeamUnit& empty = Slot(number);
        EXPECT_EQ(empty.UnitData(), nullptr);
        EXPECT_FALSE(empty.TrySortieOrReinforce());
        EXPECT_FALSE(empty.IsNowReadyCost());
        EXPECT_FALSE(empty.Sortie().IsReadyCost());
        EXPECT_FALSE(empty.Reinforce().IsReadyCost());
        EXPECT_FALSE(empty.Heal().IsReadyCost());
        const SlotRecord& record = Recorded(number);
        EXPECT_TRUE(record.overCoolTime.empty());
        EXPECT_TRUE(record.progress.empty());
        EXPECT_EQ(record.canSortie, 0);
        EXPECT_EQ(record.states, std::vector<SortieState>{SortieState::DontSortie});
    }
    EXPECT_TRUE(Lane()->Allies().empty());
    // A filled slot charges (full from the start) on every game-time frame.
    EXPECT_GE(Recorded(1).canSortie, 30);
    // The cool time was full from the beginning, so there was no progress to publish even though
    // the readiness went out on each frame.
    EXPECT_TRUE(Recorded(1).progress.empty());
}

TEST_F(TeamTest, DeployNeedsAtLeastTheSortieCost) {
    Start();
    TeamUnit& slot = Slot(1);
    const int cost = slot.UnitData()->SortieCost();
    ASSERT_GT(cost, 0);

    // One point short, then the exact price further down: the two sides of the limit.
    SetPoints(cost - 1);
    EXPECT_FALSE(slot.IsNowReadyCost());
    EXPECT_FALSE(slot.TrySortieOrReinforce());
    EXPECT_FALSE(UnitOf(1));

    // The sound manager as the game places it, to hear the deploy's sound.
    Sound::SoundManager::RegisterTemplate();
    const auto sound = Engine::Instantiate(Engine::Templates::Find(Sound::SoundManager::TemplatePath));
    SetPoints(cost);
    // No frame has been stepped since the points changed, so the slot follows the pool at once and
    // not on the next tick.
    EXPECT_TRUE(slot.Sortie().CanSortie());
    EXPECT_TRUE(slot.TrySortieOrReinforce());
    // YesOk's clip on a source, or, where the run has no sound files, the
    // warning that names it.
    const auto sources = sound->GetComponents<Engine::AudioSource>();
    EXPECT_TRUE(std::any_of(sources.begin(), sources.end(),
                            [](const Engine::Handle<Engine::AudioSource>& source) {
                                return source->clip() && source->clip()->name() == "SE_3";
                            }) ||
                m_log.Contains(Engine::LogType::Warning, "FileName:Sounds/SE/SE_3"))
        << "YesOk was not played";
    ASSERT_TRUE(UnitOf(1));
    EXPECT_EQ(Points(), 0);
    EXPECT_TRUE(slot.IsSortied());
    EXPECT_TRUE(slot.Sortie().AlreadySortied());
    EXPECT_EQ(Recorded(1).sortied, std::vector<bool>{true});
    // The refused tap before it was not counted.
    EXPECT_EQ(Recorded(1).succeeded, 1);
    // On the field: the state speaks of the reinforce, which 0 points cannot pay.
    EXPECT_EQ(Recorded(1).states.back(), SortieState::DontReinforce);
    EXPECT_FALSE(slot.IsReadyCost());
    // Deploying is not possible a second time while the unit lives.
    EXPECT_FALSE(slot.Sortie().CanSortie());
}

TEST_F(TeamTest, CoolTimeRunsFromTheDeathAndIsShortenedByTheRate) {
    Start();
    TeamUnit& slot = Slot(1);
    // Points for everything that follows, so that the cool time alone decides.
    SetPoints(1000);
    ASSERT_TRUE(slot.TrySortieOrReinforce());
    // Deployment leaves the cool time full.
    EXPECT_TRUE(slot.Sortie().IsReadyCoolTime());

    // The death empties the cool time at once, within this call.
    UnitOf(1)->ChangeUnitState(UnitState::STATE_DEAD);
    EXPECT_FLOAT_EQ(slot.Sortie().CurrentCoolTime(), 0.0f);
    EXPECT_FALSE(slot.IsSortied());
    EXPECT_EQ(Recorded(1).sortied, (std::vector<bool>{true, false}));
    EXPECT_EQ(Recorded(1).states.back(), SortieState::Dead);
    EXPECT_FALSE(slot.IsNowReadyCost());

    // 2000 ten-thousandths take off a fifth: 15 seconds become 12.
    slot.Sortie().ReduceCoolTime(PartRate(PartRate::Part::TenThousand, 2000.0f));
    EXPECT_FLOAT_EQ(slot.Sortie().CoolTimeLength(), 12.0f);
    // Drops what was recorded so far. The subscriptions keep writing into this same element.
    Recorded(1) = {};
    slot.Sortie().UpdateSortieCharge(3.0f);
    // 3 of 12 seconds.
    EXPECT_FLOAT_EQ(slot.Sortie().CoolTimeProgress(), 0.25f);
    slot.Sortie().UpdateSortieCharge(10.0f); // the tick that fills it, capped at 12
    EXPECT_FLOAT_EQ(slot.Sortie().CurrentCoolTime(), 12.0f);
    slot.Sortie().UpdateSortieCharge(0.01f);
    slot.Sortie().UpdateSortieCharge(0.01f);
    const SlotRecord& record = Recorded(1);
    // Four ticks but two entries: 3 / 12 and the filling one. Once full, the cool time has no more
    // progress to tell.
    EXPECT_EQ(record.progress, (std::vector<float>{0.25f, 1.0f}));
    // The tick that fills the cool time still reports false here, and the change shows one tick
    // later. Whoever needs the readiness of the filling tick itself has to use the stream of the
    // deploy readiness.
    EXPECT_EQ(record.overCoolTime, (std::vector<bool>{false, false, true, true}));
    // While charging the slot cannot deploy; once full it can again.
    EXPECT_EQ(record.states.front(), SortieState::DontSortie);
    EXPECT_EQ(record.states.back(), SortieState::CanSortie);
    EXPECT_TRUE(slot.TrySortieOrReinforce());
}

TEST_F(TeamTest, TheSlotTakesItsDeployReadinessBeforeTheStreamsSubscribersHearIt) {
    Start();
    TeamUnit& slot = Slot(1);
    ASSERT_NO_FATAL_FAILURE(DeployAndLoseItsUnit(1));
    ASSERT_FALSE(slot.Sortie().IsReadyCoolTime());
    // Only the cool time changes from here: nothing but the charging frame
    // tells the slot.
    std::vector<std::pair<bool, bool>> heard; // the value, and the slot's readiness then
    owner.Add(slot.Sortie().OnChangeStateCanSortie().Subscribe(
        [&](const bool& canSortie) { heard.emplace_back(canSortie, slot.IsReadyCost()); }));
    slot.Sortie().UpdateSortieCharge(0.01f);
    slot.Sortie().UpdateSortieCharge(20.0f);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}));
    EXPECT_EQ(Recorded(1).states.back(), SortieState::CanSortie);
}

TEST_F(TeamTest, AChargingFrameTellsTheReadinessWhileNobodyHearsTheState) {
    Start();
    TeamUnit& slot = Slot(1);
    ASSERT_NO_FATAL_FAILURE(DeployAndLoseItsUnit(1));
    ASSERT_FALSE(slot.IsReadyCost());
    // Nobody hears the slot's state from here, only its readiness.
    owner.Dispose();
    std::vector<bool> readiness;
    Rx::CompositeDisposable heard;
    heard.Add(slot.OnChangeStateCanSortieOrReinforce().Subscribe(
        [&readiness](const bool& ready) { readiness.push_back(ready); }));
    slot.Sortie().UpdateSortieCharge(0.01f);
    EXPECT_TRUE(readiness.empty());
    slot.Sortie().UpdateSortieCharge(20.0f);
    EXPECT_EQ(readiness, std::vector<bool>{true});
    EXPECT_TRUE(slot.IsReadyCost());
    slot.Sortie().UpdateSortieCharge(0.01f);
    EXPECT_EQ(readiness, std::vector<bool>{true});
    // Points below the deploy's cost end the readiness at the next frame.
    SetPoints(0);
    slot.Sortie().UpdateSortieCharge(0.01f);
    EXPECT_EQ(readiness, (std::vector<bool>{true, false}));
    EXPECT_FALSE(slot.IsReadyCost());
    heard.Dispose();
}

TEST_F(TeamTest, TopReinforceLevelTurnsTheTapIntoAHealPricedByHealCost) {
    Start();
    TeamUnit& slot = Slot(1);
    const auto sheet = slot.UnitData();
    SetPoints(1000);
    ASSERT_TRUE(slot.TrySortieOrReinforce());
    int steps = 0;
    while (!sheet->ReinforceLevel().IsMaxLevel()) {
        // Refilled on each pass, so the price of a step cannot stop the climb.
        SetPoints(1000);
        ASSERT_TRUE(slot.TrySortieOrReinforce());
        ++steps;
    }
    EXPECT_EQ(sheet->ReinforceLevel().Level, 5);
    // Levels 1 to 5 take four steps.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(ReinforceSounds(), 4);
    // One deploy and four reinforces.
    EXPECT_EQ(Recorded(1).succeeded, 5);

    const int healCost = sheet->HealCost();
    ASSERT_GT(healCost, 0);
    SetPoints(healCost - 1);
    EXPECT_FALSE(slot.IsNowReadyCost());
    EXPECT_FALSE(slot.IsReadyCost());
    EXPECT_EQ(Recorded(1).readiness.back(), false);
    // The heal has no states of its own and speaks through those of the reinforce.
    EXPECT_EQ(Recorded(1).states.back(), SortieState::DontReinforce);
    EXPECT_FALSE(slot.TrySortieOrReinforce());

    SetPoints(healCost);
    EXPECT_TRUE(slot.IsReadyCost());
    // The new points alone turned the answer, without a frame in between.
    EXPECT_EQ(Recorded(1).readiness.back(), true);
    EXPECT_EQ(Recorded(1).states.back(), SortieState::CanReinforce);
    int healed = 0;
    owner.Add(sheet->OnHealed().Subscribe([&](const Rx::Unit&) { ++healed; }));
    EXPECT_TRUE(slot.TrySortieOrReinforce());
    EXPECT_EQ(healed, 1);
    EXPECT_EQ(Points(), 0);
    // The heal leaves the level where it is, yet it plays the reinforce sound and counts as a
    // success like the other actions.
    EXPECT_EQ(sheet->ReinforceLevel().Level, 5);
    EXPECT_EQ(ReinforceSounds(), 5);
    EXPECT_EQ(Recorded(1).succeeded, 6);
}

TEST_F(TeamTest, ReadinessFollowsThePointsAcrossEachCostOfTheCurrentReinforceLevel) {
    Start();
    TeamUnit& slot = Slot(1);
    const auto sheet = slot.UnitData();
    SetPoints(1000);
    ASSERT_TRUE(slot.TrySortieOrReinforce());
    const int firstStep = sheet->ReinforceLevel().LevelUpCost();
    ASSERT_GT(firstStep, 0);

    // Just below the step, at it, and at twice it.
    SetPoints(firstStep - 1);
    EXPECT_FALSE(slot.Reinforce().IsReadyCost());
    SetPoints(firstStep);
    EXPECT_TRUE(slot.Reinforce().IsReadyCost());
    SetPoints(2 * firstStep);
    EXPECT_TRUE(slot.Reinforce().IsReadyCost());
    EXPECT_EQ(Recorded(1).readiness, (std::vector<bool>{true, false, true}));

    // The step leaves points that reached the old step's cost but not the new
    // level's dearer one.
    ASSERT_TRUE(slot.TrySortieOrReinforce());
    EXPECT_EQ(Points(), firstStep);
    const int secondStep = sheet->ReinforceLevel().LevelUpCost();
    ASSERT_GT(secondStep, firstStep);
    EXPECT_FALSE(slot.Reinforce().IsReadyCost());
    EXPECT_FALSE(slot.IsReadyCost());
    EXPECT_EQ(Recorded(1).readiness.back(), false);

    // The pool's frames at the same points tell nothing new.
    const std::size_t told = Recorded(1).readiness.size();
    SetPoints(firstStep);
    SetPoints(firstStep);
    EXPECT_EQ(Recorded(1).readiness.size(), told);
    SetPoints(secondStep);
    EXPECT_TRUE(slot.Reinforce().IsReadyCost());
    EXPECT_TRUE(slot.IsReadyCost());
    EXPECT_EQ(Recorded(1).readiness.back(), true);
    EXPECT_EQ(Recorded(1).readiness.size(), told + 1);
}

// Values up and down around each of the three costs, each one twice in a row
// (the second changes nothing), at one level and at the next.
TEST_F(TeamTest, EachHandlersReadinessFollowsValuesUpAndDownAcrossItsCost) {
    Start();
    TeamUnit& slot = Slot(1);
    const auto sheet = slot.UnitData();
    const auto checkAround = [&](const char* level) {
        const int costs[] = {sheet->SortieCost(), sheet->ReinforceLevel().LevelUpCost(), sheet->HealCost()};
        std::vector<int> values{0, 100000};
        for (const int cost : costs) {
            for (const int value : {cost - 1, cost, cost + 1}) values.push_back(value);
        }
        const std::vector<int> upward = values;
        values.insert(values.end(), upward.rbegin(), upward.rend());
        for (const int value : values) {
            for (int again = 0; again < 2; ++again) {
                SetPoints(value);
                EXPECT_EQ(slot.Sortie().IsReadyCost(), value >= costs[0]) << level << " at " << value;
                EXPECT_EQ(slot.Reinforce().IsReadyCost(), value >= costs[1]) << level << " at " << value;
                EXPECT_EQ(slot.Heal().IsReadyCost(), value >= costs[2]) << level << " at " << value;
            }
        }
    };
    checkAround("level 1");
    SetPoints(1000);
    ASSERT_TRUE(slot.TrySortieOrReinforce());
    SetPoints(1000);
    ASSERT_TRUE(slot.TrySortieOrReinforce());
    ASSERT_EQ(sheet->ReinforceLevel().Level, 2);
    checkAround("level 2");

    // A listener that empties the pool as the reinforce handler turns ready:
    // the value it publishes meanwhile reaches the handlers, and the heal,
    // told after it, reads the points as they are then.
    const int step = sheet->ReinforceLevel().LevelUpCost();
    SetPoints(0);
    bool emptied = false;
    owner.Add(slot.Reinforce().OnChangeStateCanReinforce().Subscribe([&](const bool& ready) {
        if (!ready || emptied) return;
        emptied = true;
        SetPoints(0);
    }));
    SetPoints(std::max(step, sheet->HealCost()));
    EXPECT_TRUE(emptied);
    EXPECT_EQ(Points(), 0);
    EXPECT_FALSE(slot.Reinforce().IsReadyCost());
    EXPECT_FALSE(slot.Heal().IsReadyCost());
    SetPoints(step);
    EXPECT_TRUE(slot.Reinforce().IsReadyCost());
    EXPECT_EQ(slot.Heal().IsReadyCost(), step >= sheet->HealCost());
}

TEST_F(TeamTest, JudgesContinueRefillsEverySlot) {
    Start();
    SetPoints(1000);
    ASSERT_TRUE(Slot(1).TrySortieOrReinforce());
    ASSERT_TRUE(Slot(3).TrySortieOrReinforce());
    // Both units fall before the continue, so that more than one slot has something to refill.
    UnitOf(1)->ChangeUnitState(UnitState::STATE_DEAD);
    UnitOf(3)->ChangeUnitState(UnitState::STATE_DEAD);
    // The game-time frames charge the cool time again.
    Step(6);
    // Six frames of a sixtieth of a second make 0.1. The tolerance is a little more than one
    // frame.
    EXPECT_NEAR(Slot(1).Sortie().CurrentCoolTime(), 0.1f, 0.02f);

    BattleLocator()->Resolve<AppBattle::IBattleJudge>()->Continue();
    for (int number : {1, 3}) {
        EXPECT_TRUE(Slot(number).Sortie().IsReadyCoolTime());
        // The full length and not merely a value that counts as ready.
        EXPECT_FLOAT_EQ(Slot(number).Sortie().CurrentCoolTime(), AppBattle::BattleCharaSortie::COOL_TIME);
    }
}

// Two skills of unit 1003: slot 2 waits for rank 3, slot 3 has no unlock row.
class TwoSkills final : public Quarn::Domain::Skill::IGroup {
public:
    TwoSkills() {
        // The second number is the skill's id and the third its slot, matching SkillId and
        // SkillNumber in the rows the test loads.
        skills.emplace_back(1003, 12, 2, 1, Affiliation::Ally, 1);
        skills.emplace_back(1003, 13, 3, 1, Affiliation::Ally, 1);
    }
    const std::vector<Quarn::Domain::Skill::Skill>& Skills() const override { return skills; }

private:
    std::vector<Quarn::Domain::Skill::Skill> skills;
};

TEST_F(TeamTest, OneSkillRunnerPerReleasedSkill) {
    Load("Skills", R"([{"Id": 1, "SkillId": 12, "EffectGroupId": 0, "Name": "S12", "CoolTime": 5000},
                       {"Id": 2, "SkillId": 13, "EffectGroupId": 0, "Name": "S13", "CoolTime": 3000}])");
    Load("SkillUnlockRankSettings", R"([{"SkillNumber": 2, "UnlockRank": 3}])");
    // The skill group is handed in directly, so the skills do not depend on the unit's master row.
    const auto unit = std::make_shared<Quarn::Domain::Chara::UnitData>(Quarn::Domain::MasterModel::Units::Get(1003), 1,
                                                                       1, 3, 1, false, std::make_shared<TwoSkills>());
    // Replaces the constructor's deck, which must happen before Start builds the slots.
    BattleDataController::Instance().SetTeam(
        TestSupport::SixCellDeck({std::make_shared<TestSupport::FakeUnitCell>(unit)}));
    // The runners exist as soon as the slots do, so the opening need not be played.
    Start(false);

    const auto& runners = Slot(1).Skills();
    // Skill 12 is held back by its unlock rank of 3. Skill 13 has no row and counts as released,
    // so a missing row means no condition.
    ASSERT_EQ(runners.size(), 1u);
    EXPECT_EQ(runners[0]->Skill()->Name(), "S13");
    // The runner's skill belongs to the slot's own sheet, the same object and not a copy.
    EXPECT_EQ(runners[0]->Skill()->Owner(), Slot(1).UnitData());
    EXPECT_TRUE(Slot(2).Skills().empty());
}

TEST_F(TeamTest, DeckWithoutSixCellsIsRefusedNamingItsCount) {
    // Built without the helper, which would fill the deck up to six. Empty cells count as well:
    // three units and two empty cells make five.
    BattleDataController::Instance().SetTeam(std::make_shared<TestSupport::FakeTeamDeck>(
        Cells{CellOf(1001, 5), CellOf(1002, 4), CellOf(1003, 3), std::make_shared<TestSupport::FakeUnitCell>(nullptr),
              std::make_shared<TestSupport::FakeUnitCell>(nullptr)}));
    // Made outside the try block: the provider has to accept this deck, and the exception must
    // come from the team.
    const AppBattle::UnitDataProvider provider;
    try {
        AppBattle::Units::Team refused(provider);
        // Reached when the constructor returns normally. Without it a team that took the deck
        // would pass unnoticed.
        FAIL() << "a deck of five cells was taken";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_NE(std::string(error.what()).find("5 cells"), std::string::npos) << error.what();
    }
}

} // namespace
