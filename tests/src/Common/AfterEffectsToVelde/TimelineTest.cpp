/*
 * Checks the timelines that fire values or callbacks as time passes, and the helpers that search
 * keys and pose UI objects. A timeline collects entries in any order and reports those inside a
 * stretch of frames, start included and end excluded, so that consecutive stretches neither miss
 * nor repeat an entry. The player turns seconds into such stretches by its frame rate. The pose
 * tests need a live runtime, because they create engine objects.
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsUtil.h"
#include "src/Common/AfterEffectsToVelde/CallbackTimeline.h"
#include "src/Common/AfterEffectsToVelde/EventTimeline.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using AfterEffectsToVelde::AfterEffectsUtil;
using AfterEffectsToVelde::CallbackTimeline;
using AfterEffectsToVelde::CallbackTimelinePlayer;
using AfterEffectsToVelde::EventTimeline;

// Collects what one query fires, in firing order, so that the tests can compare whole lists.
std::vector<std::string> Fired(EventTimeline<std::string>& timeline, float from, float to, bool loop) {
    std::vector<std::string> fired;
    timeline.EnumerateFired(from, to, loop, [&](const std::string& value) { fired.push_back(value); });
    return fired;
}

TEST(EventTimelineTest, StretchesFireTheValuesFromTheirStartUpToTheirEnd) {
    EventTimeline<std::string> timeline;
    // Entries are added out of order on purpose. The two at 10 must keep the order in which they
    // were added, so sorting has to be stable.
    timeline.Add(10, "10a").Add(20, "20").Add(0, "0").Add(10, "10b");
    const struct {
        float from, to;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 10, {"0"}}, {10, 20, {"10a", "10b"}}, {20, 30, {"20"}}, {5, 5, {}},
        {8, 3, {}},     {-5, 0.5f, {"0"}},        {20.5f, 40, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fired(timeline, c.from, c.to, false), c.expected) << "[" << c.from << ", " << c.to << ")";
    }
}

TEST(EventTimelineTest, AnAdditionAfterAQueryIsSortedInAtTheNextQuery) {
    EventTimeline<std::string> timeline;
    timeline.Add(10, "10");
    EXPECT_EQ(Fired(timeline, 0, 30, false), (std::vector<std::string>{"10"}));
    // The first query has already put the list in order, so these additions must mark it for
    // sorting again. One lands before the existing entry and one after it.
    timeline.Add(5, "5").Add(25, "25");
    EXPECT_EQ(Fired(timeline, 0, 30, false), (std::vector<std::string>{"5", "10", "25"}));
    std::vector<std::string> all;
    timeline.EnumerateValues([&](const std::string& v) { all.push_back(v); });
    EXPECT_EQ(all, (std::vector<std::string>{"5", "10", "25"}));
    EXPECT_EQ(timeline.duration(), 25.0f);
}

TEST(EventTimelineTest, LoopedStretchesWalkOverTheLapBoundary) {
    EventTimeline<std::string> timeline(true);
    // The last entry sets the lap length, here 20. Unrolled, the entries lie at 5, 20, 25, 40, 45
    // and so on, and also at 0 as the end of the lap before.
    timeline.Add(5, "5").Add(20, "20");
    const struct {
        float from, to;
        std::vector<std::string> expected;
    } cases[] = {
        {12, 27, {"20", "5"}},
        {52, 67, {"20", "5"}},           // the same stretch two laps on
        {0, 45, {"5", "20", "5", "20"}}, // 45 itself waits for the next stretch
        {-8, 7, {"20", "5"}},
        {6, 6, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fired(timeline, c.from, c.to, true), c.expected) << "[" << c.from << ", " << c.to << ")";
    }
}

TEST(CallbackTimelineTest, ExecuteCallsInFrameOrderAndSkipsEmptyEntries) {
    CallbackTimeline timeline;
    std::vector<int> calls;
    // The entry at 2 has no callback and must be passed over, since calling an empty std::function
    // throws.
    timeline.Add(3, [&] { calls.push_back(3); }).Add(1, [&] { calls.push_back(1); }).Add(2, nullptr);
    timeline.Execute(0, 10);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(CallbackTimelineTest, APlayerAddsOnlyToATimelineOfItsOwn) {
    auto shared = std::make_shared<CallbackTimeline>();
    int sharedCalls = 0;
    shared->Add(1, [&] { ++sharedCalls; });
    // A player given a timeline shares it with other holders, so its own Add is ignored: the
    // callback at frame 0 does not run although frame 0 is played. The shared entry at 1 still
    // fires.
    CallbackTimelinePlayer borrowed(shared, 30.0f);
    int added = 0;
    borrowed.Add(0, [&] { ++added; });
    borrowed.UpdatePerFrame(0.1f); // frames 0 to 3
    EXPECT_EQ(sharedCalls, 1);
    EXPECT_EQ(added, 0);
    EXPECT_FLOAT_EQ(borrowed.frame(), 3.0f);

    CallbackTimelinePlayer own(false, 30.0f);
    own.Add(2, [&] { ++added; });
    // At 30 frames a second 0.05 s is 1.5 frames. The position carries over between updates, so
    // the entry at 2 falls in the second one.
    own.UpdatePerFrame(0.05f); // frames 0 to 1.5
    EXPECT_EQ(added, 0);
    own.UpdatePerFrame(0.05f); // 1.5 to 3
    EXPECT_EQ(added, 1);
    own.Dispose();
    EXPECT_TRUE(own.IsDisposed());
    // An update after disposal has to return quietly; the test ends here without a further count.
    own.UpdatePerFrame(1.0f);
}

TEST(AfterEffectsUtilTest, KeySearchesFindTheLastOrFirstOfEqualTimes) {
    const std::vector<std::int16_t> times{0, 8, 8, 10, 20};
    // For 8, which occurs at indices 1 and 2, the first search gives 2 and the second 1. For 9
    // they give the neighbours 2 and 3. When no key qualifies the result is -1, as for -1 below
    // the range and 21 above it.
    const struct {
        float search;
        int largestLessEqual, smallestGreaterEqual;
    } cases[] = {
        {-1, -1, 0}, {0, 0, 0}, {7.9f, 0, 1}, {8, 2, 1}, {9, 2, 3}, {10, 3, 3}, {20, 4, 4}, {21, 4, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AfterEffectsUtil::FindLargestLessEqual(times, c.search), c.largestLessEqual) << c.search;
        EXPECT_EQ(AfterEffectsUtil::FindSmallestGreaterEqual(times, c.search), c.smallestGreaterEqual) << c.search;
    }
}

TEST(AfterEffectsUtilTest, FmodKeepsTheSignOfTheDividend) {
    EXPECT_FLOAT_EQ(AfterEffectsUtil::Fmod(25.0f, 10.0f), 5.0f);
    // The result is not shifted into the positive range, so callers that need a wrapped position
    // must handle negative input themselves.
    EXPECT_FLOAT_EQ(AfterEffectsUtil::Fmod(-25.0f, 10.0f), -5.0f);
    EXPECT_FLOAT_EQ(AfterEffectsUtil::Fmod(7.5f, 10.0f), 7.5f);
}

class AfterEffectsUtilPoseTest : public ::testing::Test {
protected:
    AfterEffectsUtilPoseTest() : m_runtime(m_clock) {}
    // The clock is declared before the runtime because the runtime is built on it and must be
    // destroyed first.
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

TEST_F(AfterEffectsUtilPoseTest, ARectangleIsPlacedFromTheTopLeftOfItsParentByItsAnchorPoint) {
    auto object = Engine::GameObject::Create<Engine::RectTransform>("layer");
    auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
    rect->SetSizeDelta({200.0f, 100.0f});
    // The arguments are anchor point, position, scale in percent and rotation. The source measures
    // y downwards and the engine upwards, so the pivot is 50 / 200 = 0.25 and 1 - 25 / 100 = 0.75,
    // while the y position and the angle change sign.
    AfterEffectsUtil::Set(rect, 50.0f, 25.0f, 300.0f, 120.0f, 150.0f, 50.0f, 30.0f);
    EXPECT_FLOAT_EQ(rect->pivot().x, 0.25f);
    EXPECT_FLOAT_EQ(rect->pivot().y, 0.75f);
    EXPECT_EQ(rect->anchorMin(), (Engine::Vector2{0.0f, 1.0f}));
    EXPECT_EQ(rect->anchorMax(), (Engine::Vector2{0.0f, 1.0f}));
    EXPECT_EQ(rect->anchoredPosition(), (Engine::Vector2{300.0f, -120.0f}));
    EXPECT_FLOAT_EQ(rect->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(rect->localScale().y, 0.5f);
    EXPECT_FLOAT_EQ(rect->localEulerAngles().z, -30.0f);
    AfterEffectsUtil::Set(Engine::Handle<Engine::RectTransform>(), 0, 0, 0, 0, 100, 100, 0); // nothing to pose
}

TEST_F(AfterEffectsUtilPoseTest, AnImageGetsItsOpacityOnItsRendererAndAGroupMultipliesItsAlpha) {
    auto image = Engine::GameObject::Create<Engine::RectTransform>("image")->AddComponent<Engine::Image>();
    image->SetColor({0.5f, 0.25f, 1.0f, 0.2f});
    AfterEffectsUtil::Set(Engine::Handle<Engine::Graphic>(image), 50, 50, 0, 0, 100, 100, 0, 40);
    // The colour keeps its red, green and blue but its alpha goes from 0.2 to 1, so the opacity of
    // 40 percent on the renderer is not multiplied by an old alpha.
    EXPECT_EQ(image->color(), (Engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(image->canvasRenderer()->GetAlpha(), 0.4f);

    auto group = Engine::GameObject::Create<Engine::RectTransform>("nested")->AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(0.8f);
    AfterEffectsUtil::Set(group, 667, 375, 667, 375, 100, 100, 0, 50);
    // The group's alpha is multiplied on each call: 0.8, then 0.4, then 0.2. Posing a group
    // repeatedly without restoring its alpha fades it further.
    AfterEffectsUtil::Set(group, 667, 375, 667, 375, 100, 100, 0, 50);
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
}

} // namespace
