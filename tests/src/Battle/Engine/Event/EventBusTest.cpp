/*
 * Pins down how EventBus delivers: within the send, in subscription order, nested when a handler
 * sends again, and with nothing kept for those who subscribe later. Each test has its own bus, and
 * its handlers write to local variables, so the order or content of those shows what was delivered
 * and when.
 */
#include "src/Battle/Engine/Event/EventBus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AppBattle::EventBus;

TEST(EventBusTest, DeliversInSubscriptionOrderWithinTheSend) {
    EventBus bus;
    std::vector<std::string> heard;
    auto first = bus.OnWaveStart().Subscribe([&](int wave) { heard.push_back("first " + std::to_string(wave)); });
    auto second = bus.OnWaveStart().Subscribe([&](int wave) { heard.push_back("second " + std::to_string(wave)); });
    bus.WaveStartSubject().OnNext(1);
    // Added once OnNext has returned. If delivery were queued, this entry would come ahead of the
    // handlers' entries.
    heard.push_back("after send");
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "after send"}));
}

TEST(EventBusTest, ASendFromAHandlerIsDeliveredBeforeTheOuterEventGoesOn) {
    EventBus bus;
    std::vector<std::string> heard;
    auto starter = bus.OnMarchStart().Subscribe([&](int wave) {
        heard.push_back("march " + std::to_string(wave));
        // This send runs inside the MarchStart delivery. Its handler finishes before the second
        // MarchStart handler is called, so "wave 2" (1 + 1) lands between "march 1" and "late
        // march 1".
        bus.WaveStartSubject().OnNext(wave + 1);
    });
    auto waves = bus.OnWaveStart().Subscribe([&](int wave) { heard.push_back("wave " + std::to_string(wave)); });
    auto later = bus.OnMarchStart().Subscribe([&](int wave) { heard.push_back("late march " + std::to_string(wave)); });
    bus.MarchStartSubject().OnNext(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"march 1", "wave 2", "late march 1"}));
}

TEST(EventBusTest, ALateSubscriberMissesWhatWasSentBefore) {
    EventBus bus;
    bus.WaveStartSubject().OnNext(1);
    std::vector<int> heard;
    auto late = bus.OnWaveStart().Subscribe([&](int wave) { heard.push_back(wave); });
    bus.WaveStartSubject().OnNext(2);
    EXPECT_EQ(heard, std::vector<int>{2});
}

TEST(EventBusTest, EachEventHasItsOwnStream) {
    EventBus bus;
    int starts = 0;
    int wins = 0;
    std::vector<float> speeds;
    auto a = bus.OnBattleStart().Subscribe([&](Rx::Unit) { ++starts; });
    auto b = bus.OnGameWin().Subscribe([&](Rx::Unit) { ++wins; });
    auto c = bus.OnChangedGameSpeed().Subscribe([&](float speed) { speeds.push_back(speed); });
    // Both speed handlers share one list, so this one negates its value: a 2 that reached the
    // wrong stream would show up as an extra -2.
    auto d = bus.OnChangedPlayingGameSpeed().Subscribe([&](float speed) { speeds.push_back(-speed); });
    bus.BattleStartSubject().OnNext();
    bus.ChangedGameSpeedSubject().OnNext(2.0f);
    bus.ChangedPlayingGameSpeedSubject().OnNext(0.0f);
    // Has no subscriber here. The send must pass quietly and add no 12 to the speeds.
    bus.UpdateBattleBgWidthSubject().OnNext(12.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(speeds, (std::vector<float>{2.0f, -0.0f}));
}

} // namespace
