/*
 * Drives a staged battle through its waves and records what the event bus reports on the way.
 * Tests set the enemy counts in the fixture's registry, then publish a unit removal, which makes
 * the assault flags be worked out anew; the phase follows on a later step. A cleared wave leads to
 * a march and then the next wave, while the last one leads to the breakthrough and the judge's
 * win. Begin must run first, since it starts the battle and fills the service pointers the tests
 * use.
 */
#include "src/Battle/Engine/Phase/PhaseProgress.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Phase/IAssaultSituation.h"
#include "src/Battle/Engine/Phase/IWave.h"
#include "tests/support/BattleSceneFixture.h"

#include "engine/rx/CompositeDisposable.h"

#include <gtest/gtest.h>

namespace {

using Quarn::Domain::MasterModel::VictoryCondition;

class PhaseProgressTest : public TestSupport::BattleSceneFixture {
protected:
    // The callbacks capture `this` and write to the members, so they are cut off before the
    // members and the base fixture's scene are torn down.
    ~PhaseProgressTest() override { subscriptions.Dispose(); }

    // Subscribes while the battle has not yet begun and enters the battle proper last. With the
    // order reversed, "WaveStart 1" would be over before anything listened.
    void Begin(int maxWave) {
        StartBattle(TestSupport::MakeStage(maxWave, VictoryCondition::Assault, 1, 600));
        const auto locator = BattleLocator();
        const auto bus = locator->Resolve<AppBattle::IEventBus>();
        phases = locator->Resolve<AppBattle::IPhaseProgress>();
        assault = locator->Resolve<AppBattle::IAssaultSituation>();
        wave = locator->Resolve<AppBattle::IWave>();
        subscriptions.Add(bus->OnWaveStart().Subscribe([this](int n) { Add("WaveStart " + std::to_string(n)); }));
        subscriptions.Add(bus->OnMarchStart().Subscribe([this](int n) { Add("MarchStart " + std::to_string(n)); }));
        subscriptions.Add(bus->OnMarching().Subscribe([this](float progress) {
            lastProgress = progress;
            Add("Marching");
        }));
        subscriptions.Add(bus->OnBrokenThroughAllWaves().Subscribe([this](bool) { Add("BrokenThroughAllWaves"); }));
        EXPECT_TRUE(phases->IsPrevBattle());
        ToBattleProper();
    }
    // Repeated Marching values count once.
    void Add(const std::string& name) {
        if (name == "Marching" && !events.empty() && events.back() == "Marching") return;
        events.push_back(name);
        times.push_back(Engine::Time::RealtimeSinceStartup());
    }
    void RemoveUnit() { BattleLocator()->Resolve<AppBattle::IEventObserver>()->RemoveUnitSubject().OnNext(Rx::Unit{}); }

    std::shared_ptr<AppBattle::IPhaseProgress> phases;
    std::shared_ptr<AppBattle::IAssaultSituation> assault;
    std::shared_ptr<AppBattle::IWave> wave;
    std::vector<std::string> events;
    std::vector<double> times;
    float lastProgress = -1.0f;
    Rx::CompositeDisposable subscriptions;
};

TEST_F(PhaseProgressTest, AThreeWaveStageMarchesTwiceAndBreaksThroughAfterItsLastWave) {
    Begin(3);
    EXPECT_TRUE(phases->IsInBattle());
    registry.enemies = 1;
    // The removal alone is not enough to start a march: one enemy is still counted, so 30 steps
    // later the first wave is still the last event.
    RemoveUnit();
    Step(30);
    EXPECT_EQ(events, std::vector<std::string>{"WaveStart 1"}) << "enemies are left";

    for (int cleared = 1; cleared <= 2; ++cleared) {
        registry.enemies = 0;
        RemoveUnit();
        EXPECT_TRUE(assault->IsAssaultAllInWave());
        // The flag changes as soon as the removal is published, but the phase moves on with the
        // next step.
        Step();
        EXPECT_TRUE(phases->IsMarching());
        // Stamp of the latest event at the start of the march. After the wait below, times.back()
        // is the stamp of the next WaveStart, so the difference is the march's length.
        const double marchStart = times.back();
        ASSERT_TRUE(StepUntil([&] { return phases->IsInBattle(); }));
        // A 6 s march ends after about 3 s of battle time.
        EXPECT_NEAR(times.back() - marchStart, 3.0, 2 * Frame);
        EXPECT_GT(lastProgress, 0.95f);
        EXPECT_LE(lastProgress, 1.0f + 1e-4f);
        EXPECT_FALSE(assault->IsAssaultAllInWave()) << "the flags clear at each wave start";
        EXPECT_EQ(wave->NowWave(), cleared + 1);
    }
    EXPECT_TRUE(wave->IsFinalWave());
    // The enemy count is still 0 from the loop's last pass, so this removal clears the third wave.
    RemoveUnit();
    Step();
    EXPECT_TRUE(phases->IsBrokenThroughAllWaves());
    EXPECT_EQ(events, (std::vector<std::string>{"WaveStart 1", "MarchStart 1", "Marching", "WaveStart 2",
                                                "MarchStart 2", "Marching", "WaveStart 3", "BrokenThroughAllWaves"}));
    // The win is read one step after the breakthrough, giving the judge a step to take it in.
    Step();
    EXPECT_TRUE(BattleLocator()->Resolve<AppBattle::IBattleJudge>()->IsWin());
    EXPECT_EQ(wave->NowWave(), 3);
}

// An unlimited row blocks the assault flag even though the enemies are not counted as left. Once
// it is lifted, a further removal is needed to have the flags worked out again.
TEST_F(PhaseProgressTest, AWaveWithAnUnlimitedRowNeverMarchesAndNoTimeMeansNoMarch) {
    Begin(2);
    registry.unlimited = true;
    RemoveUnit();
    Step(120);
    EXPECT_EQ(events, std::vector<std::string>{"WaveStart 1"});
    EXPECT_FALSE(assault->IsAssaultAllInWave());

    registry.unlimited = false;
    RemoveUnit();
    Step();
    ASSERT_TRUE(phases->IsMarching());
    modal->anyOpen = true;
    // These 600 steps are three times the 200 allowed below for the march to finish, so a march
    // that ran on behind the dialog would be over by now.
    Step(600);
    EXPECT_TRUE(phases->IsMarching()) << "a dialog stops battle time, and the march with it";
    modal->anyOpen = false;
    ASSERT_TRUE(StepUntil([&] { return phases->IsInBattle(); }, 200));
}

TEST_F(PhaseProgressTest, BossFlagsFollowTheBossesOnly) {
    Begin(1);
    // Two ordinary enemies and no boss: the boss flag is set while the flag for the whole wave is
    // not.
    registry.enemies = 2;
    registry.bosses = 0;
    RemoveUnit();
    EXPECT_TRUE(assault->IsAssaultBossesInWave());
    EXPECT_FALSE(assault->IsAssaultAllInWave());
    // An unlimited boss row takes back a flag that was already set, so the flags are computed
    // afresh at each removal and do not latch.
    registry.unlimitedBoss = true;
    RemoveUnit();
    EXPECT_FALSE(assault->IsAssaultBossesInWave());
}

} // namespace
