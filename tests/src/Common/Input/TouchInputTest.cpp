/*
 * Checks the touch queries, the pinch and the swipe against scripted touches: input is queued on a
 * source, one Frame makes it visible, and the results are read. A lifted or cancelled finger is
 * still listed for one frame, so tests that need it gone run a second one. The pinch tests collect
 * the callbacks in a record that is emptied just before the frame of interest, while the swipe
 * test goes through an event system and a canvas, with its pointer events ending in a delegate.
 */
#include "src/Common/Input/PinchEventManager.h"
#include "src/Common/Input/SwipeManager.h"
#include "src/Common/Input/TouchUtil.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Vector2;

class TouchInputTest : public ::testing::Test {
protected:
    TouchInputTest() : m_runtime(m_clock) { Engine::Input::SetSource(source); }
    // Detaches the global input source before this fixture's members are destroyed.
    ~TouchInputTest() override { Engine::Input::SetSource(nullptr); }

    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    // The clock must stay above the runtime, which is constructed from it.
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    std::shared_ptr<Engine::InputSource> source = std::make_shared<Engine::InputSource>();
};

TEST_F(TouchInputTest, TouchQueriesFollowThePhasesOfTheFrame) {
    Frame();
    EXPECT_FALSE(TouchUtil::IsTouch());
    EXPECT_EQ(0, TouchUtil::GetTouchCount());
    EXPECT_EQ(TouchUtil::TouchInfo::None, TouchUtil::GetTouchInfo(0));

    // Finger 3 is the only touch and is therefore at index 0: the queries take a place in the
    // list, not a finger number. An index outside the list gives None.
    source->Press(3, {100.0f, 200.0f});
    Frame();
    EXPECT_TRUE(TouchUtil::IsTouch());
    EXPECT_TRUE(TouchUtil::IsTouchDown());
    EXPECT_EQ(TouchUtil::TouchInfo::None, TouchUtil::GetTouchInfo(1)) << "one touch: index 1 does not exist";
    EXPECT_EQ(TouchUtil::TouchInfo::None, TouchUtil::GetTouchInfo(-1));
    EXPECT_EQ(Vector2(100.0f, 200.0f), TouchUtil::GetTouchPosition(0));

    source->Press(4, {10.0f, 20.0f});
    source->Move(3, {110.0f, 200.0f});
    Frame();
    EXPECT_EQ(2, TouchUtil::GetTouchCount());
    EXPECT_EQ(TouchUtil::TouchInfo::Moved, TouchUtil::GetTouchInfo(0));
    EXPECT_EQ(TouchUtil::TouchInfo::Began, TouchUtil::GetTouchInfo(1));
    // False although the finger at index 1 has just begun: the first touch, which only moved, is
    // what counts here.
    EXPECT_FALSE(TouchUtil::IsTouchDown());

    Frame();
    EXPECT_EQ(TouchUtil::TouchInfo::Stationary, TouchUtil::GetTouchInfo(0));
    source->Release(3);
    source->Cancel(4);
    Frame();
    EXPECT_TRUE(TouchUtil::IsTouchUp());
    EXPECT_EQ(TouchUtil::TouchInfo::Canceled, TouchUtil::GetTouchInfo(1));
    Frame();
    EXPECT_FALSE(TouchUtil::IsTouch());
}

TEST_F(TouchInputTest, WorldPositionGoesThroughTheMainCamera) {
    auto cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Engine::Camera::kMainCameraTag);
    auto camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(5.0f);
    cameraObject->transform()->SetPosition({3.0f, -2.0f, -10.0f});
    // The middle of the top edge gives the camera's own x of 3 and, with a half height of 5 above
    // its y of -2, a world y of 3.
    source->Press(0, {static_cast<float>(camera->pixelWidth()) / 2.0f, static_cast<float>(camera->pixelHeight())});
    Frame();
    const Vector2 world = TouchUtil::GetTouchWorldPosition(0);
    EXPECT_NEAR(3.0f, world.x, 1e-4f) << "the middle of the screen is under the camera";
    EXPECT_NEAR(3.0f, world.y, 1e-4f) << "the top edge is orthographicSize above it";
}

// The pinch's reports of one frame.
struct PinchFrame {
    // A list and not a single value, so a test can tell no report from one or from several in the
    // same frame. The optional end value likewise tells no report from a report of 0.
    std::vector<float> pinching;
    int begins = 0;
    std::optional<float> ended;
};

class PinchTest : public TouchInputTest {
protected:
    PinchTest() {
        pinch = GameObject::Create("Pinch")->AddComponent<PinchEventManager>();
        pinch->onPinching = [this](float v) { last.pinching.push_back(v); };
        pinch->onBeginPinch = [this](Vector2, Vector2) { ++last.begins; };
        pinch->onEndPinch = [this](float v) {
            // A second end report before the record is emptied fails here instead of silently
            // replacing the first.
            EXPECT_FALSE(last.ended.has_value());
            last.ended = v;
        };
        Frame();
    }

    // Fingers 0 and 1 `distance` pixels apart on a line.
    PinchFrame Spread(float distance) {
        // Finger 0 must already be down at (100, 300), because only finger 1 is moved. The record
        // is emptied first, so it holds the reports of this one frame.
        last = {};
        source->Move(1, {100.0f + distance, 300.0f});
        Frame();
        return last;
    }

    Handle<PinchEventManager> pinch;
    PinchFrame last;
};

TEST_F(PinchTest, ValuesFollowTheFingersAndAreReBasedAtTheLimit) {
    source->Press(0, {100.0f, 300.0f});
    source->Press(1, {300.0f, 300.0f});
    Frame();
    EXPECT_TRUE(pinch->isPinch);
    // per_distance is the finger distance that stands for value 1, so the value is the current
    // distance divided by it.
    EXPECT_FLOAT_EQ(200.0f, pinch->per_distance) << "200 pixels at value 1";
    EXPECT_FLOAT_EQ(1.0f, pinch->nowValue());

    struct Step {
        float distance;
        float value;
        float perDistance;
    };
    // With a scale of 200, 300 pixels give 300 / 200 = 1.5. At 500 the result of 2.5 is cut to the
    // limit of 2 and the scale becomes 500 / 2 = 250, so closing to 450 lowers the value at once,
    // to 450 / 250 = 1.8.
    const std::vector<Step> steps = {
        {300.0f, 1.5f, 200.0f},
        {500.0f, 2.0f, 250.0f}, // clamped to the limit and re-based in the same frame
        {450.0f, 1.8f, 250.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.distance);
        const PinchFrame frame = Spread(step.distance);
        ASSERT_EQ(1u, frame.pinching.size());
        EXPECT_FLOAT_EQ(step.value, frame.pinching[0]);
        EXPECT_FLOAT_EQ(step.value, pinch->nowValue());
        EXPECT_FLOAT_EQ(step.perDistance, pinch->per_distance);
        EXPECT_EQ(1, frame.begins) << "the begin report comes every frame with two touches";
        EXPECT_FALSE(frame.ended);
    }

    last = {};
    source->Release(1);
    Frame(); // the lifted finger is still listed (Ended) this frame
    // Emptied again after the frame that still lists the lifted finger, so the end report checked
    // below must come from the frame with one touch left.
    last = {};
    Frame();
    EXPECT_FALSE(pinch->isPinch);
    ASSERT_TRUE(last.ended.has_value());
    EXPECT_FLOAT_EQ(1.8f, *last.ended);
    EXPECT_TRUE(last.pinching.empty());
    last = {};
    Frame();
    EXPECT_FALSE(last.ended) << "one end report";
}

TEST_F(PinchTest, ThreeFingersFollowTheFirstTwoWithoutReBasingAndDoNotBegin) {
    source->Press(0, {100.0f, 300.0f});
    source->Press(1, {300.0f, 300.0f});
    Frame();
    source->Press(2, {700.0f, 700.0f});
    // The third finger is ignored for the distance: the first two are 300 apart, and 300 / 200 =
    // 1.5.
    const PinchFrame three = Spread(300.0f);
    EXPECT_EQ(0, three.begins);
    ASSERT_EQ(1u, three.pinching.size());
    EXPECT_FLOAT_EQ(1.5f, three.pinching[0]);
    EXPECT_FLOAT_EQ(200.0f, pinch->per_distance);

    // Puts the value back to 1 so that the next pinch starts from a known value and not from 1.5.
    pinch->SetNowValue(1.0f);
    source->Release(0);
    source->Release(1);
    source->Release(2);
    Frame();
    Frame();
    EXPECT_FALSE(pinch->isPinch);
    last = {};
    source->Press(0, {100.0f, 300.0f});
    source->Press(1, {100.0f, 300.0f}); // both fingers on one spot
    source->Press(2, {500.0f, 300.0f});
    Frame();
    EXPECT_EQ(0, last.begins) << "no pinch begins with three touches";
    source->Release(2);
    Frame();
    // The second frame is the first with two touches left, where a pinch can begin. Their distance
    // is 0, and taking it as the scale would make later values divide by zero, so the old 200
    // stays.
    Frame();
    EXPECT_FLOAT_EQ(200.0f, pinch->per_distance) << "a zero distance keeps the scale";
    // The kept scale shows in the result: 100 / 200 = 0.5.
    const PinchFrame apart = Spread(100.0f);
    ASSERT_EQ(1u, apart.pinching.size());
    EXPECT_FLOAT_EQ(0.5f, apart.pinching[0]);
}

TEST_F(PinchTest, ResetValueStoresTheLimitsThenClamps) {
    // The arguments are the value, the lower and the upper limit. Clamping 5 with the new limits
    // gives 3; the limit of 2 that held before would have given 2. SetNowValue clamps by the same
    // stored limits.
    pinch->ResetValue(5.0f, 0.5f, 3.0f);
    EXPECT_FLOAT_EQ(3.0f, pinch->nowValue());
    pinch->SetNowValue(0.1f);
    EXPECT_FLOAT_EQ(0.5f, pinch->nowValue());
}

TEST_F(TouchInputTest, SwipeReportsOnlyPressAndReleaseFartherApartThanTheThreshold) {
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto canvas = GameObject::Create<Engine::RectTransform>("Canvas")->AddComponent<Engine::Canvas>();
    auto area = GameObject::Create<Engine::RectTransform>("SwipeArea", canvas->transform());
    Engine::HandleCast<Engine::RectTransform>(area->transform())->SetSizeDelta({1334.0f, 750.0f});
    // The image gives the area something for the event system's pointer to hit, which is how
    // presses reach the SwipeManager.
    area->AddComponent<Engine::Image>();
    auto swipe = area->AddComponent<SwipeManager>();
    std::vector<Vector2> swipes;
    swipe->SetDelegate([&](Vector2 v) { swipes.push_back(v); });
    Frame();

    struct Case {
        Vector2 from;
        Vector2 to;
        std::optional<Vector2> reported;
    };
    // The reported vector is the press position minus the release position, so a swipe to the
    // right has a negative x: 100 - 300 = -200. The threshold itself does not count: the slanted
    // case measures exactly 50, from 30 and 40, and reports nothing.
    const std::vector<Case> cases = {
        {{100.0f, 100.0f}, {150.0f, 100.0f}, std::nullopt}, // exactly 50 pixels
        {{100.0f, 100.0f}, {130.0f, 140.0f}, std::nullopt}, // 50 pixels on a slant
        {{100.0f, 100.0f}, {300.0f, 100.0f}, Vector2{-200.0f, 0.0f}},
        {{400.0f, 300.0f}, {400.0f, 251.0f}, std::nullopt}, // 49 pixels
        {{400.0f, 300.0f}, {400.0f, 249.0f}, Vector2{0.0f, 51.0f}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        swipes.clear();
        source->Press(0, cases[i].from);
        Frame();
        EXPECT_EQ(cases[i].from, swipe->inPos);
        source->Move(0, cases[i].to);
        Frame();
        source->Release(0);
        Frame();
        // One more frame after the release, so a late or repeated report would also show up in the
        // count.
        Frame();
        const bool farEnough = (cases[i].from - cases[i].to).Magnitude() > 50.0f;
        ASSERT_EQ(farEnough ? 1u : 0u, swipes.size());
        if (farEnough) {
            EXPECT_EQ(*cases[i].reported, swipes[0]);
        }
    }

    // Called by hand (an event trigger), with the event's position.
    swipes.clear();
    Engine::PointerEventData exit;
    // inPos still holds the last case's press at (400, 300), so the event lies at x 460. Leaving
    // the area is measured like a release: 60 pixels pass the threshold and give 400 - 460 = -60.
    exit.position = {swipe->inPos.x + 60.0f, swipe->inPos.y};
    swipe->OnPointerExit(exit);
    ASSERT_EQ(1u, swipes.size());
    EXPECT_EQ(Vector2(-60.0f, 0.0f), swipes[0]);
}

} // namespace
