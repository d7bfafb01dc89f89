#pragma once
// A live runtime on a manual clock for the game-time tests, and a test double of
// an updater that publishes what the test tells it.

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Time/IUpdater.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

namespace GameTimeTests {

class FakeUpdater final : public AppBattle::IUpdater {
public:
    Rx::Observable<float> OnUpdate() const override { return update; }
    Rx::Observable<float> OnLateStep() const override { return lateStep; }
    bool IsActive() const override { return active; }

    Rx::Subject<float> update;
    Rx::Subject<float> lateStep;
    bool active = true;
};

class GameTimeTest : public ::testing::Test {
protected:
    ~GameTimeTest() override {
        BattleDataController::Instance().SetGameSpeed(1.0f);
        BattleDataController::Instance().slowMode = false;
    }

    // `frames` frames of `seconds` of real time each.
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(seconds);
            runtime.Tick();
        }
    }

    Engine::ManualClock clock;
    Engine::Runtime runtime{clock};
};

} // namespace GameTimeTests
