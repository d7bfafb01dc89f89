/*
 * Drives an updater with a manual clock, one step per frame, and records what its two streams
 * deliver to plain counters and logs. On a frame where the updater's condition holds, the update
 * stream fires first, the components' own updates follow, and the late stream comes last. Both
 * streams go quiet once the condition fails or the updater is destroyed. The value sent is the
 * frame's real time scaled by the game speed held in the shared battle data, which the fixture
 * puts back after a test.
 */
#include "src/Battle/Engine/Time/Updater.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "tests/src/Battle/Engine/Time/GameTimeFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using AppBattle::Updater;

class UpdaterTest : public GameTimeTests::GameTimeTest {};

// A component of the frame's per-frame work, made after the updater.
class Worker final : public Engine::Component {
public:
    // Keeps a reference to the caller's log, so the log has to outlive the component.
    explicit Worker(std::vector<std::string>& log) : m_log(log) {}

protected:
    void Update() override { m_log.push_back("worker update"); }

private:
    std::vector<std::string>& m_log;
};

TEST_F(UpdaterTest, PublishesOnlyWhileItsConditionHolds) {
    bool running = false;
    // The condition captures the flag by reference, so flipping it later takes effect on the next
    // frame without telling the updater.
    Updater updater([&] { return running; });
    int updates = 0;
    int lateSteps = 0;
    auto a = updater.OnUpdate().Subscribe([&](float) { ++updates; });
    auto b = updater.OnLateStep().Subscribe([&](float) { ++lateSteps; });

    Step(0.02, 3);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(updater.IsActive());

    running = true;
    // Asked before another frame has run: the answer comes from the condition itself, not from the
    // last tick.
    EXPECT_TRUE(updater.IsActive());
    Step(0.02, 4);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(lateSteps, 4);

    running = false;
    Step(0.02, 2);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(lateSteps, 4);
}

TEST_F(UpdaterTest, ItsLateStreamComesAfterEveryUpdateOfTheFrame) {
    std::vector<std::string> log;
    Updater updater([] { return true; });
    // Created after the updater, which is why its entry is expected behind "update" in the log.
    auto worker = Engine::GameObject::Create("Worker");
    worker->AddComponent<Worker>(log);
    auto a = updater.OnUpdate().Subscribe([&](float) { log.push_back("update"); });
    auto b = updater.OnLateStep().Subscribe([&](float) { log.push_back("late"); });
    Step(0.02, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "worker update", "late", "update", "worker update", "late"}));
}

TEST_F(UpdaterTest, PublishesTheFrameTimeTimesTheGameSpeed) {
    Updater updater([] { return true; });
    std::vector<float> values;
    auto a = updater.OnUpdate().Subscribe([&](float value) { values.push_back(value); });
    Step(0.02);
    BattleDataController::Instance().SetGameSpeed(2.0f);
    Step(0.02);
    // Slow mode replaces the speed of 2 set above instead of multiplying it: 0.02 * 0.1 gives
    // 0.002, not 0.004.
    BattleDataController::Instance().slowMode = true;
    Step(0.02);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.02f, 1e-6f);
    EXPECT_NEAR(values[1], 0.04f, 1e-6f);
    EXPECT_NEAR(values[2], 0.002f, 1e-6f);
}

// A handler that drops the updater, and with it the updater's own handles to
// its streams, does not cut the frame's delivery short: the listeners after
// it still hear the value, and no frame after it publishes.
TEST_F(UpdaterTest, AHandlerMayDropTheUpdaterWhileItPublishes) {
    // Held by pointer so that a handler can destroy it in the middle of its own delivery.
    auto updater = std::make_unique<Updater>([] { return true; });
    std::vector<std::string> log;
    auto dropping = updater->OnUpdate().Subscribe([&](float) {
        log.push_back("update drops");
        updater.reset();
    });
    auto after = updater->OnUpdate().Subscribe([&](float) { log.push_back("update after"); });
    auto late = updater->OnLateStep().Subscribe([&](float) { log.push_back("late"); });
    Step(0.02);
    EXPECT_EQ(updater, nullptr);
    // No "late" entry: the updater was gone before that frame reached its late step.
    EXPECT_EQ(log, (std::vector<std::string>{"update drops", "update after"}));
    Step(0.02, 2);
    EXPECT_EQ(log.size(), 2u);

    auto lateDropped = std::make_unique<Updater>([] { return true; });
    log.clear();
    auto lateDropping = lateDropped->OnLateStep().Subscribe([&](float) {
        log.push_back("late drops");
        lateDropped.reset();
    });
    auto lateAfter = lateDropped->OnLateStep().Subscribe([&](float) { log.push_back("late after"); });
    // The first frame delivers to both listeners, the second adds nothing.
    Step(0.02, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"late drops", "late after"}));
}

TEST_F(UpdaterTest, WithoutAConditionItNeverRuns) {
    // An empty std::function would throw if called, so a missing condition has to read as
    // inactive.
    Updater updater(nullptr);
    int updates = 0;
    auto a = updater.OnUpdate().Subscribe([&](float) { ++updates; });
    Step(0.02, 2);
    EXPECT_FALSE(updater.IsActive());
    EXPECT_EQ(updates, 0);
}

} // namespace
