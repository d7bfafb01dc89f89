/*
 * Steps tweens through a manual clock and checks the values they write to transforms, renderers
 * and plain structs. A tween is added to an object with a duration, delay and loop mode, then
 * receives entries that each interpolate one target; the tests follow it through delay, play, loop
 * or return, and finish. Member tweens look up fields and properties by name in a registry that
 * the fixture fills, and several of these tests update the entries directly, without the clock.
 * The last test checks the easing functions alone.
 */
#include "src/Common/Tween/MyTween.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Members.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ColorMember.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Vector3;

// Names for a type that can be registered but not interpolated. The full name is the one that
// appears in the error text for "label".
struct LabelNames {
    static constexpr std::string_view kTypeName = "string";
    static constexpr std::string_view kFullName = "std::string";
};

} // namespace

// A template must be specialised in a namespace enclosing its own, so the unnamed namespace is
// closed around this. It also has to come before RegisterGauges, whose AddField for the string
// needs it.
template <>
struct Engine::MemberCodec<std::string> : Engine::OpaqueMemberCodec<std::string, LabelNames> {};

namespace {

// One field for each value type the tweens handle, plus a string they must refuse.
struct Gauge {
    virtual ~Gauge() = default;
    float speed = 0.0f;
    std::int32_t count = 0;
    double weight = 0.0;
    Vector3 offset;
    Engine::Color tint{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Quaternion turn;
    std::string label;
};

struct BigGauge : Gauge {
    float level() const { return m_level; }
    void setLevel(float value) { m_level = value; }
    // Starts at 2 so that a tween to 4 also proves that the start is read through the getter: at
    // 0.55 it gives 3.1 and not 2.2.
    float m_level = 2.0f;
    // Stands behind the "speed" property, apart from the field of that name, so a test can see
    // which of the two was written.
    float m_speedProperty = 0.0f;
};

// Called for each test, so one process may register the same members several times.
void RegisterGauges() {
    using Engine::MemberRegistry;
    MemberRegistry::AddField("speed", &Gauge::speed);
    MemberRegistry::AddField("count", &Gauge::count);
    MemberRegistry::AddField("weight", &Gauge::weight);
    MemberRegistry::AddField("offset", &Gauge::offset);
    MemberRegistry::AddField("tint", &Gauge::tint);
    MemberRegistry::AddField("turn", &Gauge::turn);
    MemberRegistry::AddField("label", &Gauge::label);
    MemberRegistry::AddProperty<BigGauge, float>(
        "level", [](const BigGauge& gauge) { return gauge.level(); },
        [](BigGauge& gauge, float value) { gauge.setLevel(value); });
    // A property of the same name as a base field: the field is found first.
    MemberRegistry::AddProperty<BigGauge, float>(
        "speed", [](const BigGauge& gauge) { return gauge.m_speedProperty; },
        [](BigGauge& gauge, float value) { gauge.m_speedProperty = value; });
    // Lets a lookup on the derived type reach the base's fields. It does not work the other way:
    // "level" is not found on a Gauge.
    MemberRegistry::AddBase<BigGauge, Gauge>();
}

class MyTweenTest : public ::testing::Test {
protected:
    MyTweenTest() : m_runtime(m_clock) {
        RegisterGauges();
        Frame(0.0);
        m_object = GameObject::Create("tweened");
    }

    void Frame(double seconds) {
        m_clock.Advance(seconds);
        m_runtime.Tick();
    }

    Vector3 Position() const { return m_object->transform()->localPosition(); }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Handle<GameObject> m_object;
};

TEST_F(MyTweenTest, FadeOutWaitsItsDelayThenFallsLinearlyAndFinishes) {
    auto renderer = m_object->AddComponent<Engine::CanvasRenderer>();
    renderer->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    auto tween = MyTween::Add(m_object, 0.2f, 1.0f, MyTween::Loop::ONCE);
    int finished = 0;
    tween->OnFinish = [&finished] { ++finished; };
    tween->FadeOut();
    // The delay is used up exactly in the 16th frame, with nothing left over to count as played
    // time.
    for (int frame = 0; frame < 16; ++frame) { // 16 × 1/16 s of delay
        Frame(0.0625);
        EXPECT_FLOAT_EQ(1.0f, renderer->GetColor().a);
    }
    // Each frame is 0.0625 / 0.2 = 0.3125 of the duration, so alpha goes 1, 0.6875, 0.375, 0.0625.
    // The fourth frame would pass the end and is held at 0.
    for (float expected : {0.6875f, 0.375f, 0.0625f}) {
        Frame(0.0625);
        EXPECT_NEAR(expected, renderer->GetColor().a, 1e-5f);
        EXPECT_TRUE(tween->enabled());
    }
    Frame(0.0625);
    EXPECT_FLOAT_EQ(0.0f, renderer->GetColor().a);
    EXPECT_FLOAT_EQ(1.0f, renderer->GetColor().r);
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(1, finished);
    // The callback is dropped once it has run, so a tween reused later does not call it again.
    EXPECT_FALSE(tween->OnFinish);
    Frame(0.0625);
    EXPECT_EQ(1, finished);
}

TEST_F(MyTweenTest, TheFrameBeyondTheDelayCountsAsPlayedTime) {
    auto tween = MyTween::Add(m_object, 1.0f, 0.1f, MyTween::Loop::ONCE);
    int started = 0;
    tween->OnStart = [&started] { ++started; };
    tween->Move(Vector3{10.0f, 0.0f, 0.0f}, &MyTween::EaseLiner);
    Frame(0.3);
    // The frame of 0.3 s uses up the delay of 0.1 and carries the other 0.2 over. The next frame
    // brings the time to 0.3 of a second, so x is 3 and not 1.
    EXPECT_NEAR(0.2f, tween->time, 1e-6f);
    EXPECT_FLOAT_EQ(0.0f, tween->delay);
    EXPECT_EQ(0, started);
    EXPECT_FLOAT_EQ(0.0f, Position().x); // nothing written in that frame
    Frame(0.1);
    EXPECT_NEAR(3.0f, Position().x, 1e-4f);
    // OnStart comes with the first frame that writes a value, not with the end of the delay.
    EXPECT_EQ(1, started);
    Frame(0.1);
    EXPECT_EQ(1, started);
}

TEST_F(MyTweenTest, DefaultMoveStopsShortOnChangingAxesOnly) {
    m_object->transform()->SetLocalPosition(Vector3{0.0f, 5.0f, 0.0f});
    auto tween = MyTween::Move(m_object, Vector3{10.0f, 5.0f, -4.0f}, 0.25f, 0.0f);
    Frame(0.125);
    Frame(0.125);
    EXPECT_FALSE(tween->enabled());
    // The default easing is the exponential one, which reaches 1 - 2^-10 at full time. The tween
    // finishes without snapping to the end, so x rests at about 9.99.
    EXPECT_FLOAT_EQ(10.0f * (1.0f - 1.0f / 1024.0f), Position().x);
    // Start and end are both 5 on this axis, so the shortfall does not touch it and the comparison
    // can be exact.
    EXPECT_EQ(5.0f, Position().y);
    EXPECT_FLOAT_EQ(-4.0f * (1.0f - 1.0f / 1024.0f), Position().z);
}

TEST_F(MyTweenTest, LoopRestsAtTheEndForItsLoopDelay) {
    auto tween = MyTween::Add(m_object, 0.25f, 0.0f, MyTween::Loop::LOOP);
    tween->LoopDelay(0.5f);
    tween->Move(Vector3{1.0f, 0.0f, 0.0f}, &MyTween::EaseLiner);
    Frame(0.125);
    EXPECT_FLOAT_EQ(0.5f, Position().x);
    Frame(0.125);
    EXPECT_FLOAT_EQ(1.0f, Position().x);
    // The loop delay of 0.5 s is four frames of 0.125. The value stays at the end for all of them,
    // and the next frame is already halfway through a new pass from the start.
    for (int frame = 0; frame < 4; ++frame) {
        Frame(0.125);
        EXPECT_FLOAT_EQ(1.0f, Position().x);
    }
    Frame(0.125);
    EXPECT_FLOAT_EQ(0.5f, Position().x);
    EXPECT_TRUE(tween->enabled());
}

TEST_F(MyTweenTest, PingPongOnceGoesThereAndBackAndFinishesOnce) {
    auto tween = MyTween::Add(m_object, 0.25f, 0.0f, MyTween::Loop::PING_PONG_ONCE);
    int finished = 0;
    tween->OnFinish = [&finished] { ++finished; };
    tween->Move(Vector3{1.0f, 0.0f, 0.0f}, &MyTween::EaseLiner);
    // Two frames each way. Finishing is held back until the return is complete, and the direction
    // flag is then cleared.
    for (float expected : {0.5f, 1.0f, 0.5f, 0.0f}) {
        Frame(0.125);
        EXPECT_FLOAT_EQ(expected, Position().x);
    }
    EXPECT_FALSE(tween->enabled());
    EXPECT_FALSE(tween->inverse);
    EXPECT_EQ(1, finished);
}

TEST_F(MyTweenTest, StopKeepsTheTargetsAndANewTweenStartsForwards) {
    auto tween = MyTween::Add(m_object, 0.25f, 0.0f, MyTween::Loop::PING_PONG_LOOP);
    int finished = 0;
    tween->OnFinish = [&finished] { ++finished; };
    tween->Move(Vector3{1.0f, 0.0f, 0.0f}, &MyTween::EaseLiner);
    Frame(0.125);
    Frame(0.125);
    Frame(0.125); // backwards
    ASSERT_TRUE(tween->inverse);
    // Stopping counts as finishing: the callback runs and the entries are dropped, but the
    // position stays where the way back had brought it.
    tween->Stop();
    EXPECT_EQ(1, finished);
    EXPECT_TRUE(tween->infos.empty());
    EXPECT_FLOAT_EQ(0.5f, Position().x);
    Frame(0.125);
    EXPECT_FLOAT_EQ(0.5f, Position().x);

    auto again = MyTween::Add(m_object, 0.25f, 0.0f, MyTween::Loop::ONCE);
    // Add reuses the tween already on the object, so the direction left over from the stopped run
    // has to be cleared.
    EXPECT_EQ(tween, again);
    EXPECT_FALSE(again->inverse);
    EXPECT_FALSE(again->enabled()); // until an entry is added
    again->Move(Vector3{2.0f, 0.0f, 0.0f}, &MyTween::EaseLiner);
    Frame(0.125);
    // The new entry starts from the current 0.5, so half of the way to 2 is 1.25.
    EXPECT_FLOAT_EQ(1.25f, Position().x);
}

TEST_F(MyTweenTest, ZeroDurationEndsInItsFirstFrame) {
    auto tween = MyTween::Add(m_object, 0.0f, 0.0f, MyTween::Loop::ONCE);
    tween->Scale(Vector3{2.0f, 3.0f, 1.0f}, &MyTween::EaseLiner);
    // Progress cannot be worked out by dividing by this duration; the first frame has to write the
    // full end value.
    Frame(0.125);
    EXPECT_EQ((Vector3{2.0f, 3.0f, 1.0f}), m_object->transform()->localScale());
    EXPECT_FALSE(tween->enabled());
}

TEST_F(MyTweenTest, MemberTweensWriteFieldsAndPropertiesByType) {
    // The entries refer to this local, so they are updated by hand below and no frame runs after
    // it is gone.
    BigGauge gauge;
    gauge.tint = Engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
    gauge.turn = Engine::Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    auto tween = MyTween::Add(m_object, 1.0f, 0.0f, MyTween::Loop::ONCE);
    tween->Tween(gauge, "count", std::int32_t{10});
    tween->Tween(gauge, "speed", std::int32_t{4}); // the field, with the end converted to a float
    tween->Tween(gauge, "weight", 2.0);
    tween->Tween(gauge, "offset", Vector3{2.0f, 0.0f, 0.0f});
    tween->Tween(gauge, "tint", Engine::Color{1.0f, 1.0f, 0.0f, 0.0f});
    tween->Tween(gauge, "turn", Engine::Quaternion{0.0f, 0.0f, 1.0f, 1.0f});
    tween->Tween(gauge, "level", 4.0f);
    ASSERT_EQ(7u, tween->infos.size());
    // Entries keep the order of the calls: 0 is "count" and 6 is "level".
    const auto* count = dynamic_cast<const TweenInfoCommon*>(tween->infos[0].get());
    ASSERT_NE(nullptr, count);
    EXPECT_EQ("int32", count->paramTypeName);
    const auto* level = dynamic_cast<const TweenInfoCommon*>(tween->infos[6].get());
    // An entry holds either a field or a property, and the other pointer is null.
    EXPECT_EQ(nullptr, level->field);
    EXPECT_NE(nullptr, level->prop);

    for (auto& info : tween->infos) {
        info->Update(0.55f);
    }
    EXPECT_EQ(5, gauge.count); // 5.5 truncated
    EXPECT_FLOAT_EQ(2.2f, gauge.speed);
    EXPECT_FLOAT_EQ(0.0f, gauge.m_speedProperty);
    // The easing works in float even for a double member. The expected value takes the same path,
    // since the double 1.1 would differ by more than this check allows.
    EXPECT_DOUBLE_EQ(static_cast<double>(MyTween::EaseLiner(0.0f, 2.0f, 0.55f)), gauge.weight);
    EXPECT_FLOAT_EQ(1.1f, gauge.offset.x);
    EXPECT_FLOAT_EQ(0.55f, gauge.tint.r);
    EXPECT_FLOAT_EQ(1.0f, gauge.tint.g);
    // Alpha falls from 1 to 0, so at 0.55 it stands at 0.45.
    EXPECT_FLOAT_EQ(0.45f, gauge.tint.a);
    EXPECT_FLOAT_EQ(0.55f, gauge.turn.z); // not renormalised
    EXPECT_FLOAT_EQ(1.0f, gauge.turn.w);
    EXPECT_FLOAT_EQ(3.1f, gauge.level());
}

TEST_F(MyTweenTest, IntegerEndsRoundHalfToEven) {
    Gauge gauge;
    auto tween = MyTween::Add(m_object, 1.0f, 0.0f, MyTween::Loop::ONCE);
    // Only the end value is rounded, as it is converted to the member's type: 2.5 gives 2 and 3.5
    // gives 4. Values on the way are cut off instead, as 5.5 was above.
    for (auto [end, expected] : {std::pair{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}}) {
        tween->Tween(gauge, "count", end);
        tween->infos.back()->Update(1.0f);
        EXPECT_EQ(expected, gauge.count) << end;
    }
    // Too large for 32 bits, so it is refused rather than wrapped.
    EXPECT_THROW(tween->Tween(gauge, "count", 1e12), std::invalid_argument);
}

TEST_F(MyTweenTest, BadMembersFailWithTheirMessagesAndAddNothing) {
    Gauge gauge;
    BigGauge big;
    auto tween = MyTween::Add(m_object, 1.0f, 0.0f, MyTween::Loop::ONCE);
    // Returns the error text, or "no error" if nothing was thrown, so that a missing exception
    // fails the comparison too.
    const auto message = [&](auto&& add) {
        try {
            add();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ("MyTween Error: missing not found", message([&] { tween->Tween(gauge, "missing", 1.0f); }));
    // A property of the derived class is no member of the base.
    EXPECT_EQ("MyTween Error: level not found", message([&] { tween->Tween(gauge, "level", 1.0f); }));
    // The field is found through the base type; the refusal is about its type. The message gives
    // the member's type first and then that of the end value.
    EXPECT_EQ("MyTween Error: start=Engine::Vector3 not same type end=float",
              message([&] { tween->Tween(big, "offset", 1.0f); }));
    EXPECT_EQ("MyTween Error: start=float not same type end=Engine::Vector2", message([&] {
                  tween->Tween(gauge, "speed", Engine::Vector2{1.0f, 1.0f});
              }));
    // Both types are the same here. The string is refused because its codec is opaque and offers
    // no way to interpolate.
    EXPECT_EQ("MyTween Error: start=std::string not same type end=std::string",
              message([&] { tween->Tween(gauge, "label", std::string("x")); }));
    EXPECT_TRUE(tween->infos.empty());
}

TEST_F(MyTweenTest, EasingsFollowTheirFormulas) {
    struct Case {
        float (*easing)(float, float, float);
        float v;
        float expected;
    };
    const Case cases[] = {
        {&MyTween::EaseLiner, 1.5f, 10.0f},
        {&MyTween::EaseLiner, -0.5f, 0.0f},
        {&MyTween::EaseExpoIn, 0.0f, 10.0f / 1024.0f},
        {&MyTween::EaseExpoOut, 1.0f, 10.0f * 1023.0f / 1024.0f},
        {&MyTween::EaseBackIn, 0.5f, 10.0f * 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {&MyTween::EaseBackOut, 1.0f, 10.0f},
        {&MyTween::EaseBackOut, 0.5f, 10.0f * (1.0f - 0.25f * (2.50158f * 0.5f - 1.50158f))},
        {&MyTween::EaseBounceOut, 0.2f, 10.0f * 7.5625f * 0.04f},
        {&MyTween::EaseBounceOut, 0.5f, 10.0f * (7.5625f * 0.0020661164f + 0.75f)},
        {&MyTween::EaseBounceOut, 0.8f, 10.0f * (7.5625f * 0.0003305834f + 0.9375f)},
        {&MyTween::EaseBounceOut, 1.0f, 10.0f},
        {&MyTween::EaseOutCirc, 0.0f, 0.0f},
        {&MyTween::EaseOutCirc, 1.0f, 10.0f},
        {&MyTween::EaseOutSine, 1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, c.easing(0.0f, 10.0f, c.v), 1e-4f) << c.v;
    }
}

} // namespace
