/*
 * Drives the time-based stream sources by hand and checks at which pump each one publishes,
 * completes, fails or is dropped. A source subscribes through Rx::FrameClock to the timeline bound
 * at that moment, and nothing moves until a test calls Pump with a scaled and an unscaled delta.
 * Recorders or local vectors collect what arrives, and the assertions compare it with pump or
 * frame numbers. Binding is shared global state, so a timeline must be bound before a source is
 * subscribed. The pump that ends the subscription's own frame does not count for timers, intervals
 * and EveryUpdate, so expected numbers often start one pump later than the durations suggest.
 */
#include "engine/base/Exceptions.h"
#include "engine/rx/FrameClock.h"
#include "engine/rx/FrameTimeline.h"
#include "engine/rx/Subject.h"

#include "tests/engine/rx/Recorder.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using RxTest::Recorder;
using ::testing::HasSubstr;

namespace {

// Each test binds a timeline of its own and pumps it by hand; it unbinds
// itself when the fixture ends.
class FrameSources : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the address bound here is that of a
    // finished timeline.
    FrameSources() { Rx::FrameClock::Bind(&timeline); }

    void Pump(float deltaTime, float unscaledDeltaTime) { timeline.Pump(deltaTime, unscaledDeltaTime); }

    Rx::FrameTimeline timeline;
};

// The two arguments of one Pump call, in the same order: scaled time first, then real time.
struct Frame {
    float delta;
    float unscaled;
};

struct TimerCase {
    const char* name;
    double seconds;
    bool ignoreTimeScale;
    std::vector<Frame> frames;
    // Counts entries of `frames` only, so 1 means frames[0]. The pump that the test makes before
    // the list is left out.
    int firesAtPump; // 1-based; 0 for never
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TimerFires : public FrameSources, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFires, AtTheFirstPumpThatReachesItsDuration) {
    const auto& c = GetParam();
    Recorder<long> recorder;
    auto r = recorder.SubscribeTo(Rx::Observable<>::Timer(c.seconds, c.ignoreTimeScale));
    Pump(9.0f, 9.0f); // ends the frame of the subscription: not counted
    ASSERT_TRUE(recorder.values.empty());
    // Stays 0 if the timer never fires, which is the value a never-firing case expects.
    int firedAt = 0;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        Pump(c.frames[i].delta, c.frames[i].unscaled);
        // Only the first pump with a value is noted. The remaining frames still run, so a timer
        // that fired again would show up as extra values below.
        if (firedAt == 0 && !recorder.values.empty()) {
            firedAt = static_cast<int>(i) + 1;
        }
    }
    EXPECT_EQ(firedAt, c.firesAtPump);
    if (c.firesAtPump != 0) {
        // The whole list is compared: exactly one value, 0, even in cases such as Scaled, where
        // two more pumps follow the firing one.
        EXPECT_EQ(recorder.values, std::vector<long>{0});
        EXPECT_EQ(recorder.completions, 1);
    }
}

std::vector<Frame> Repeat(Frame frame, int count) { return std::vector<Frame>(static_cast<std::size_t>(count), frame); }

// Expected pumps come from summing the chosen delta. ScaledIgnoresRealTime has 2 s of real time
// after two pumps but reaches 1 s of scaled time only at the third. RealTimeIgnoresTimeScale sums
// 0.6 + 0.6 = 1.2 and fires at the second. The sixtieths list has one frame more than needed, so a
// timer made late by rounding would be reported as firing at 61 instead of not at all.
INSTANTIATE_TEST_SUITE_P(FrameSources, TimerFires,
                         ::testing::Values(TimerCase{"Scaled", 1.0, false, Repeat({0.5f, 0.5f}, 4), 2},
                                           TimerCase{"ScaledIgnoresRealTime", 1.0, false, {{0, 1}, {0, 1}, {1, 0}}, 3},
                                           TimerCase{"RealTimeIgnoresTimeScale", 1.0, true, {{0, 0.6f}, {0, 0.6f}}, 2},
                                           TimerCase{"StoppedTimeNeverFires", 1.0, false, Repeat({0, 1}, 5), 0},
                                           TimerCase{"ZeroAtTheNextPump", 0.0, false, {{0, 0}}, 1},
                                           TimerCase{"NegativeAtTheNextPump", -3.0, false, {{0, 0}}, 1},
                                           TimerCase{"SixtiethsAddUpToOneSecond", 1.0, false,
                                                     Repeat({1 / 60.0f, 1 / 60.0f}, 61), 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The timer is born inside the 5 s pump, and none of those 5 s may count. It then needs both
// half-second pumps to reach 1.0. The starter itself is a plain clock callback, which is already
// called at the first pump after it subscribes.
TEST_F(FrameSources, SubscriptionMadeDuringAPumpCountsFromTheNextPump) {
    Recorder<long> recorder;
    Rx::Disposable timer;
    auto starter = Rx::FrameClock::Subscribe([&] {
        // The starter runs at every pump, while a default-made handle is inactive. The check
        // therefore lets only the first run subscribe; without it each pump would start another
        // timer.
        if (!timer.IsActive()) {
            timer = recorder.SubscribeTo(Rx::Observable<>::Timer(1.0));
        }
    });
    Pump(5.0f, 5.0f); // made during this Pump
    Pump(0.5f, 0.5f);
    EXPECT_TRUE(recorder.values.empty());
    Pump(0.5f, 0.5f);
    EXPECT_EQ(recorder.values, std::vector<long>{0});
}

TEST_F(FrameSources, DisposedTimerNeverFires) {
    Recorder<long> recorder;
    auto r = recorder.SubscribeTo(Rx::Observable<>::Timer(1.0));
    Pump(0.5f, 0.5f);
    // Half of the duration has run by now. The next pump would bring the total to 1.5 s, so only
    // the disposal can keep the timer silent.
    r.Dispose();
    Pump(1.0f, 1.0f);
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_EQ(recorder.completions, 0);
}

// Values number the ticks delivered, not the periods elapsed: the 3.5 s frame holds three whole
// periods but yields the single value 1, and the next tick is 2. The last pump leaves the interval
// half a period in, so it adds nothing.
TEST_F(FrameSources, IntervalTicksOncePerPeriodAndALongFrameDoesNotBurst) {
    std::vector<std::pair<int, long>> ticks; // (pump, value)
    int pump = 0;
    auto r = Rx::Observable<>::Interval(1.0).Subscribe([&](const long& v) { ticks.emplace_back(pump, v); });
    for (float delta : {7.0f, 0.5f, 0.5f, 3.5f, 0.5f, 0.5f}) {
        // Raised before Pump because the handler runs inside it and must record the pump it is in,
        // counted from 1.
        ++pump;
        Pump(delta, delta);
    }
    // After the 3.5 s frame the two skipped periods are dropped and the phase
    // kept: 0.5 s left over, so the next tick comes one 0.5 s frame later.
    // The first Pump ends the frame of the subscription and does not count.
    EXPECT_EQ(ticks, (std::vector<std::pair<int, long>>{{3, 0}, {4, 1}, {5, 2}}));
}

TEST_F(FrameSources, TimerFrameFiresInTheNthFrameAfterThisOne) {
    // Subscribed before Pump 1, that is during frame 1.
    for (auto [frames, expected] : std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {0, 2}}) {
        // Each round subscribes anew on the same timeline, which has already been pumped five
        // times per earlier round. The expected numbers are therefore relative to this round's own
        // pumps. Asking for 0 frames gives the same result as 1.
        Recorder<long> recorder;
        auto r = recorder.SubscribeTo(Rx::Observable<>::TimerFrame(frames));
        int firedAt = 0;
        for (int i = 1; i <= 5; ++i) {
            // Zero deltas show that frames are counted by pumps, not by elapsed time.
            Pump(0, 0);
            if (firedAt == 0 && !recorder.values.empty()) {
                firedAt = i;
            }
        }
        EXPECT_EQ(firedAt, expected) << "TimerFrame(" << frames << ")";
        EXPECT_EQ(recorder.values.size(), 1u);
        EXPECT_EQ(recorder.completions, 1);
    }
}

TEST_F(FrameSources, EveryUpdatePublishesTheFrameCountFromTheNextFrameOn) {
    std::vector<long> first;
    std::vector<long> second;
    Rx::Disposable secondSubscription;
    auto f = Rx::Observable<>::EveryUpdate().Subscribe([&](const long& frame) {
        first.push_back(frame);
        // Subscribes the second stream once, at the first value, which arrives in the pump of
        // frame 2. That pump is not counted for the newcomer, so its values start at 3.
        if (!secondSubscription.IsActive()) {
            secondSubscription =
                Rx::Observable<>::EveryUpdate().Subscribe([&](const long& frame2) { second.push_back(frame2); });
        }
    });
    // The current frame is one ahead of the count of pumps: 1 before any pump, and 5 after four of
    // them.
    EXPECT_EQ(Rx::FrameClock::CurrentFrame(), 1);
    for (int i = 0; i < 4; ++i) {
        Pump(0.1f, 0.1f);
    }
    // `first` was made during frame 1, `second` during the Pump of frame 2.
    EXPECT_EQ(first, (std::vector<long>{2, 3, 4}));
    EXPECT_EQ(second, (std::vector<long>{3, 4}));
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 4);
    EXPECT_EQ(Rx::FrameClock::CurrentFrame(), 5);
    // 0.1f is not exactly 0.1, so the sum of four deltas is compared with a tolerance.
    EXPECT_NEAR(Rx::FrameClock::Time(), 0.4, 1e-6);
}

// The value 2 is overwritten before any pump and is never seen. 3 appears once although two pumps
// follow it, and the return to 1 is published because a reading is compared with the last one, not
// with all earlier ones.
TEST_F(FrameSources, ObserveEveryValueChangedPublishesAtOnceThenChangesAtPumps) {
    int watched = 1;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(Rx::Observable<>::ObserveEveryValueChanged([&] { return watched; }));
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    watched = 2;
    watched = 3;
    EXPECT_EQ(recorder.values, std::vector<int>{1}) << "read only once per frame";
    Pump(0, 0);
    Pump(0, 0);
    watched = 1;
    Pump(0, 0);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 3, 1}));
}

TEST_F(FrameSources, ThrowingGetterEndsTheWatchWithItsError) {
    // Starts false because subscribing already reads the getter once; the failure has to come from
    // a later read, inside a pump.
    bool fail = false;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(Rx::Observable<>::ObserveEveryValueChanged([&]() -> int {
        if (fail) {
            throw std::runtime_error("getter");
        }
        return 1;
    }));
    fail = true;
    // The getter's exception must not leave Pump. It goes to the observer as the stream's error,
    // and the recorder keeps its message.
    EXPECT_NO_THROW(Pump(0, 0));
    EXPECT_NO_THROW(Pump(0, 0));
    EXPECT_EQ(recorder.ErrorMessage(), "getter");
}

TEST_F(FrameSources, DestroyedTimelineDropsItsPendingSubscriptionsWithoutCallingThem) {
    Recorder<long> timer;
    int frames = 0;
    // Both handles are declared outside the block so that they outlive the timeline they came from
    // and can be disposed after it is gone.
    Rx::Disposable t;
    Rx::Disposable f;
    {
        Rx::FrameTimeline other;
        // Takes the place of the fixture's timeline, so the two subscriptions below belong to
        // `other`.
        Rx::FrameClock::Bind(&other);
        t = timer.SubscribeTo(Rx::Observable<>::Timer(1.0));
        f = Rx::FrameClock::Subscribe([&] { ++frames; });
        other.Pump(0.5f, 0.5f);
        EXPECT_EQ(frames, 1);
    }
    EXPECT_EQ(Rx::FrameClock::Bound(), nullptr) << "a destroyed timeline unbinds itself";
    EXPECT_TRUE(timer.values.empty());
    EXPECT_EQ(timer.completions, 0);
    t.Dispose(); // the handles of a destroyed timeline do nothing
    f.Dispose();

    // Destroying `other` left nothing bound rather than bringing back the timeline bound before
    // it, so the fixture's must be bound again before subscribing.
    Rx::FrameClock::Bind(&timeline);
    auto again = Rx::FrameClock::Subscribe([&] { ++frames; });
    Pump(1.0f, 1.0f);
    EXPECT_EQ(frames, 2) << "only the new subscription, on the fixture's timeline";
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 1) << "the frames of a timeline are its own";
}

// The stream is subscribed before `other` is bound. If it took its frame number from whichever
// timeline is bound, it would publish 3, since `other` has been pumped twice; its own timeline
// gives 2.
TEST_F(FrameSources, SourcesStayWithTheTimelineTheySubscribedOn) {
    Recorder<long> frames;
    auto r = frames.SubscribeTo(Rx::Observable<>::EveryUpdate());
    Rx::FrameTimeline other;
    Rx::FrameClock::Bind(&other);
    other.Pump(0, 0);
    other.Pump(0, 0);
    Pump(0, 0);
    Pump(0, 0);
    EXPECT_EQ(frames.values, std::vector<long>{2}) << "pumped and counted by the fixture's timeline only";
}

// No fixture: nothing is bound.
TEST(FrameClockUnbound, FrameSourcesThrowAndReadsAnswerAsANeverPumpedTimeline) {
    // Relies on each earlier timeline having unbound itself when destroyed. One left bound would
    // make the checks below meaningless.
    ASSERT_EQ(Rx::FrameClock::Bound(), nullptr);
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 0);
    EXPECT_EQ(Rx::FrameClock::CurrentFrame(), 1);
    EXPECT_EQ(Rx::FrameClock::Time(), 0.0);
    EXPECT_EQ(Rx::FrameClock::UnscaledTime(), 0.0);
    EXPECT_EQ(Rx::FrameClock::DeltaTime(), 0.0f);
    EXPECT_EQ(Rx::FrameClock::UnscaledDeltaTime(), 0.0f);
    try {
        auto never = Rx::FrameClock::Subscribe([] {});
        FAIL() << "no exception";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Rx::FrameClock::Subscribe needs a frame timeline, and none is bound"));
    }
    EXPECT_THROW(auto d = Rx::Observable<>::Timer(1.0).Subscribe(), Engine::InvalidOperationException);
    EXPECT_THROW(auto d = Rx::Observable<>::Interval(1.0).Subscribe(), Engine::InvalidOperationException);
    EXPECT_THROW(auto d = Rx::Observable<>::TimerFrame(1).Subscribe(), Engine::InvalidOperationException);
    EXPECT_THROW(auto d = Rx::Observable<>::EveryUpdate().Subscribe(), Engine::InvalidOperationException);
    // Subscribing to this source normally reads and publishes at once, so the count shows that the
    // missing timeline is noticed before the first read.
    int reads = 0;
    Recorder<int> watch;
    EXPECT_THROW(auto d = watch.SubscribeTo(Rx::Observable<>::ObserveEveryValueChanged([&] { return ++reads; })),
                 Engine::InvalidOperationException);
    EXPECT_EQ(reads, 0) << "nothing read or published without a timeline";
    EXPECT_TRUE(watch.values.empty());
}

// Two routes for an exception: a plain clock callback has no error handler, so its throw is logged
// and the callback detached, while a throwing stream handler has the exception passed to the error
// handler of the same subscription.
TEST_F(FrameSources, ThrowingFrameCallbacksNeverUnwindThroughPump) {
    TestSupport::LogCapture logs;
    int raw = 0;
    auto a = Rx::FrameClock::Subscribe([&] {
        ++raw;
        throw std::runtime_error("frame callback");
    });
    int handled = 0;
    std::exception_ptr error;
    auto b = Rx::Observable<>::EveryUpdate().Subscribe(
        [&](const long&) {
            ++handled;
            throw std::runtime_error("stream handler");
        },
        [&](std::exception_ptr e) { error = e; });
    EXPECT_NO_THROW(Pump(0, 0));
    // The second pump is needed for both halves: it would call the plain callback again if it were
    // still attached, and it is the first at which EveryUpdate publishes.
    EXPECT_NO_THROW(Pump(0, 0));
    EXPECT_EQ(raw, 1);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(error);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "frame callback"));
}

// Whichever frame callbacks throw, in timelines of odd and even length, those
// alone are detached (each throw logged), and the rest are called at every
// pump in subscription order.
TEST(FrameTimelinePump, CallbacksThrowingAtAnyPlacesAreDetachedAloneWhileTheRestRunInOrder) {
    for (int count = 1; count <= 5; ++count) {
        // Bit i of the mask decides whether callback i throws, so the loop covers every subset for
        // each length. With count 3 and throwers 5 (binary 101), the first pump calls 0, 1, 2 and
        // the second only 1; two throws are logged and one subscription is left.
        for (unsigned throwers = 0; throwers < (1u << count); ++throwers) {
            // Made anew for each combination so that the count of logged exceptions starts from
            // zero.
            TestSupport::LogCapture logs;
            Rx::FrameTimeline timeline;
            std::vector<int> called;
            std::vector<Rx::Disposable> subscriptions;
            for (int i = 0; i < count; ++i) {
                // `i` is captured by value because the loop variable is gone by the time the pumps
                // call this; the rest outlives the pumps and is captured by reference.
                subscriptions.push_back(timeline.Subscribe([&, i] {
                    // Noted before the throw, so a throwing callback still appears in the first
                    // pump's calls.
                    called.push_back(i);
                    if ((throwers >> i) & 1u) throw std::runtime_error("frame callback");
                }));
            }
            timeline.Pump(0.1f, 0.1f);
            timeline.Pump(0.1f, 0.1f);
            std::vector<int> expected;
            for (int i = 0; i < count; ++i) expected.push_back(i);
            for (int i = 0; i < count; ++i) {
                if (!((throwers >> i) & 1u)) expected.push_back(i);
            }
            EXPECT_EQ(called, expected) << count << " callbacks, throwers " << throwers;
            EXPECT_EQ(logs.Count(Engine::LogType::Exception), static_cast<std::size_t>(std::popcount(throwers)));
            EXPECT_EQ(timeline.SubscriptionCount(), static_cast<std::size_t>(count - std::popcount(throwers)));
        }
    }
}

// One frame length is repeated for the whole run, and the expected list holds frame numbers, not
// times.
struct ThrottleCase {
    const char* name;
    bool ignoreTimeScale;
    Frame frame;
    std::vector<long> passedFrames;
};

class ThrottleFirstWindows : public FrameSources, public ::testing::WithParamInterface<ThrottleCase> {};

// A value each frame from frame 2 to 130: the first passes, then one more
// each time the window has run out on the chosen clock.
TEST_P(ThrottleFirstWindows, PassOneValuePerWindow) {
    const auto& c = GetParam();
    Recorder<long> recorder;
    // EveryUpdate publishes the frame number itself, so the recorded values say directly which
    // frames got through.
    auto r = recorder.SubscribeTo(Rx::Observable<>::EveryUpdate().ThrottleFirst(1.0, c.ignoreTimeScale));
    for (int i = 0; i < 130; ++i) {
        Pump(c.frame.delta, c.frame.unscaled);
    }
    EXPECT_EQ(recorder.values, c.passedFrames);
}

// At sixty frames a second the window opened by frame 2 runs out 60 frames later, giving 62 and
// 122; the next would be 182, past the end. With half-second frames it lasts two frames, so every
// even frame passes. With scaled time stopped the window never runs out, and only frame 2 passes.
INSTANTIATE_TEST_SUITE_P(
    FrameSources, ThrottleFirstWindows,
    ::testing::Values(ThrottleCase{"SixtyFramesASecond", false, {1 / 60.0f, 1 / 60.0f}, {2, 62, 122}},
                      ThrottleCase{"HalfSecondFrames",
                                   false,
                                   {0.5f, 0.5f},
                                   [] {
                                       std::vector<long> even;
                                       for (long f = 2; f <= 130; f += 2) even.push_back(f);
                                       return even;
                                   }()},
                      ThrottleCase{"StoppedTimeKeepsTheWindowShut", false, {0, 1 / 60.0f}, {2}},
                      ThrottleCase{"RealTimeIgnoresTheStop", true, {0, 1 / 60.0f}, {2, 62, 122}}),
    [](const auto& info) { return std::string(info.param.name); });

// If the dropped value 2 restarted the window, it would stay shut until t = 1.9 and 3 would be
// lost. Unlike a timer, the throttle counts the first pump after the value in full. Time moves
// only in Pump, so 3 and 4 share one instant.
TEST_F(FrameSources, ThrottleFirstMeasuresFromThePassedValueNotTheDroppedOnes) {
    Rx::Subject<int> subject;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(subject.ThrottleFirst(1.0));
    subject.OnNext(1); // t = 0: passes
    Pump(0.9f, 0.9f);
    subject.OnNext(2); // t = 0.9: dropped, does not restart the window
    Pump(0.1f, 0.1f);
    subject.OnNext(3); // t = 1.0: passes
    subject.OnNext(4); // same instant: dropped
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 3}));
}

} // namespace

namespace {

// Five half-second pumps, the first not counted by the timer and the interval. The timer reaches
// 1.5 s at the fourth pump; the interval reaches 1 s at the third and 2 s at the fifth, hence two
// ticks.
TEST_F(FrameSources, DurationsAsTimeSpans) {
    Recorder<long> timer;
    auto t = timer.SubscribeTo(Rx::Observable<>::Timer(Engine::TimeSpan::FromMilliseconds(1500)));
    Recorder<long> interval;
    auto i = interval.SubscribeTo(Rx::Observable<>::Interval(Engine::TimeSpan::FromSeconds(1), true));
    Rx::Subject<int> subject;
    Recorder<int> throttled;
    auto th = throttled.SubscribeTo(subject.ThrottleFirst(Engine::TimeSpan::FromSeconds(1)));
    for (int pump = 0; pump < 5; ++pump) {
        // Published before the pump, so the values fall at t = 0, 0.5, 1, 1.5 and 2, and the
        // one-second window lets 0, 2 and 4 through.
        subject.OnNext(pump);
        Pump(0.5f, 0.5f);
    }
    EXPECT_EQ(timer.values, std::vector<long>{0});
    EXPECT_EQ(interval.values, (std::vector<long>{0, 1}));
    EXPECT_EQ(throttled.values, (std::vector<int>{0, 2, 4}));
}

} // namespace
