/*
 * Feeds an InputSource by hand and checks what Input reports after each tick of the runtime.
 * Events queued between two ticks need not all show at once: a finger or key that changes several
 * times takes its changes over successive frames, while typed text arrives whole. The fixture
 * installs the source once its runtime exists, and Step advances the clock and ticks, so nothing a
 * test queues is visible before the next Step.
 */
#include "engine/input/Input.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSource.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Engine;

namespace {

class InputTest : public ::testing::Test {
public:
    // The runtime is a member and so exists before this body runs, which SetSource requires.
    InputTest() : m_runtime(m_clock) { Input::SetSource(source); }
    // The source is taken out here, before the members and with them the runtime are destroyed.
    ~InputTest() override { Input::SetSource(nullptr); }

    void Step() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    // Ownership is shared, so a test can go on using the source after Input has dropped it.
    std::shared_ptr<InputSource> source = std::make_shared<InputSource>();

private:
    ManualClock m_clock;
    Runtime m_runtime;
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOneAFrame) {
    source->Press(7, {100, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));
    EXPECT_TRUE(Input::PrimaryPointerDown());
    EXPECT_TRUE(Input::PrimaryPointerHeld());

    source->Move(7, {110, 200});
    source->Move(7, {130, 190});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Two moves in one frame become one, measured from the last position shown: (130 - 100, 190 -
    // 200).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -10}));
    EXPECT_FALSE(Input::PrimaryPointerDown());

    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::Zero());

    source->Release(7);
    Step();
    // A finger that ended is still listed for this one frame, so that its last phase can be read.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::PrimaryPointerUp());
    EXPECT_FALSE(Input::PrimaryPointerHeld());

    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::PrimaryPointerUp());
    // The pointer's last position outlives the touch.
    EXPECT_EQ(Input::PrimaryPointerPosition(), (Vector2{130, 190}));
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

TEST_F(InputTest, AQuickTapSpansTwoFramesAndKeepsItsOrder) {
    // Press, move and release between two frames: the press shows first, the
    // move and release follow, each in its own frame, nothing lost.
    source->Press(0, {10, 10});
    source->Move(0, {20, 10});
    source->Release(0);
    // Fingers keep separate sequences: this press shows in the first frame although finger 0 still
    // has changes waiting.
    source->Press(1, {50, 50});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 10}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // An index is a place in the list and not an identity: finger 1 moves from index 1 to 0 once
    // finger 0 is gone.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The remaining finger is now the primary pointer, held but not newly down.
    EXPECT_TRUE(Input::PrimaryPointerHeld());
    EXPECT_FALSE(Input::PrimaryPointerDown());

    source->Cancel(1);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysAndTypedText) {
    source->KeyDown(KeyCode::Escape);
    // Both come before the first frame. The key-up is held back to the second, so neither edge is
    // lost.
    source->KeyUp(KeyCode::Escape);
    source->TypeText("ab");
    source->TypeText("\xe3\x81\x82\xff");
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    // The byte 0xff cannot occur in UTF-8 and comes out as the replacement character U+FFFD, the
    // last three bytes here.
    EXPECT_EQ(Input::inputString(), "ab\xe3\x81\x82\xef\xbf\xbd");
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "");

    // Held across frames; a repeated key-down while held is no new press.
    source->KeyDown(KeyCode::Return);
    Step();
    source->KeyDown(KeyCode::Return);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    // KeyCode::None and values outside the enum read as not pressed; they do not throw.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(999)));
}

TEST_F(InputTest, BadEventsAreDroppedAndLoggedOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // None of these is usable: a move and a release of fingers that are not down, a position that
    // is not a number and a key outside the enum.
    source->Move(3, {1, 1});
    source->Release(4);
    source->Press(5, {nan, 0});
    source->KeyDown(static_cast<KeyCode>(-2));
    // 0xc3 opens a two-byte character that never ends, so it too is replaced, while the "a" before
    // it is kept.
    source->TypeText("a\xc3");
    // Bad events are reported when the tick reads them, so the capture has to be in place before
    // Step.
    TestSupport::LogCapture log;
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 1U);
    EXPECT_EQ(Input::inputString(), "a\xef\xbf\xbd");

    // A second press of a finger already down moves it.
    source->Press(0, {0, 0});
    Step();
    source->Press(0, {5, 0});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

TEST_F(InputTest, NoSourceMeansNoInput) {
    source->Press(0, {0, 0});
    // The press is already queued, but without a source the tick has nothing to read it from.
    Input::SetSource(nullptr);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::PrimaryPointerHeld());
}

} // namespace

namespace {

TEST(InputWithoutRuntimeTest, SettingASourceNeedsARuntime) {
    EXPECT_THROW(Engine::Input::SetSource(std::make_shared<Engine::InputSource>()), Engine::InvalidOperationException);
    // The failed call leaves no source behind, and reading the touch count works without a
    // runtime.
    EXPECT_EQ(Engine::Input::Source(), nullptr);
    EXPECT_EQ(Engine::Input::touchCount(), 0);
}

} // namespace
