#include "engine/ui/ScrollRect.h"
#include "engine/ui/EventTrigger.h"
#include "tests/engine/ui/EventsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A 400 × 400 view over a 400 × 1000 content that scrolls vertically; the
// content's pivot sits on its top edge, its top at the view's top.
class ScrollRectTest : public UiEventsTest::EventsFixture {
protected:
    ScrollRectTest() {
        auto canvas = MakeCanvas("Canvas");
        view = MakeRect("Scroll", canvas->transform(), {0, 0}, {400, 400});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = MakeRect("Content", view, {0, 0}, {400, 1000});
        content->SetAnchorMin({0.5f, 1.0f});
        content->SetAnchorMax({0.5f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        static_cast<void>(scroll->onValueChanged().AddListener([this](Vector2 p) { reported.push_back(p); }));
        Frame();
    }

    float Y() const { return content->anchoredPosition().y; }

    Handle<RectTransform> view;
    Handle<RectTransform> content;
    Handle<ScrollRect> scroll;
    std::vector<Vector2> reported;
};

TEST_F(ScrollRectTest, InertiaDecaysFrameByFrame) {
    content->SetAnchoredPosition({0, 300});
    scroll->SetVelocity({0, 500});
    Frame();
    // One frame of 1/60 s: the velocity keeps 0.135^(1/60) of itself and moves the content.
    const float kept = 500.0f * std::pow(0.135f, 1.0f / 60.0f);
    EXPECT_NEAR(scroll->velocity().y, kept, 1e-3f);
    EXPECT_NEAR(Y(), 300.0f + kept / 60.0f, 1e-3f);
    float last = scroll->velocity().y;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_LT(scroll->velocity().y, last);
        last = scroll->velocity().y;
    }
    // It stops for good below one unit a second; well inside the bounds.
    for (int i = 0; i < 600 && scroll->velocity().y != 0.0f; ++i) {
        Frame();
    }
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float rest = Y();
    Frame();
    EXPECT_EQ(Y(), rest);
    EXPECT_GT(rest, 300.0f);
    EXPECT_LE(rest, 600.0f);
    EXPECT_FALSE(reported.empty());
}

TEST_F(ScrollRectTest, ElasticOvershootSpringsBack) {
    // Dragged 150 past the top: the content lags behind the finger (rubber
    // band), then after the release returns to the edge without passing it.
    Drag(kCentre, kCentre + Vector2{0, -160}, 4);
    const float pulled = Y();
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -150.0f);
    float last = pulled;
    for (int i = 0; i < 120; ++i) {
        Frame();
        EXPECT_GE(Y(), last);
        EXPECT_LE(Y(), 0.0f);
        last = Y();
    }
    EXPECT_NEAR(Y(), 0.0f, 0.01f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ClampedStaysInBounds) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag(kCentre, kCentre + Vector2{0, -200}, 4);
    EXPECT_EQ(Y(), 0.0f);
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_EQ(Y(), 0.0f);
    }
    // Flung hard towards the other end: stops at the bottom edge (600 up).
    scroll->SetVelocity({0, 100000});
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_GE(Y(), 0.0f);
        EXPECT_LE(Y(), 600.0f);
    }
    EXPECT_NEAR(Y(), 600.0f, 1e-3f);
}

TEST_F(ScrollRectTest, NormalisedPositionRoundTrips) {
    // Top shown: y 1; bottom: y 0. The content is 600 longer than the view.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    for (const float n : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(n);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), n, 1e-5f);
        EXPECT_NEAR(Y(), (1.0f - n) * 600.0f, 1e-3f);
    }
    scroll->SetNormalizedPosition({0.3f, 0.5f});
    // No horizontal room: x reads 0 whatever was asked.
    EXPECT_EQ(scroll->normalizedPosition().x, 0.0f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-5f);
    reported.clear();
    Frame();
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_NEAR(reported[0].y, 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, TheWheelScrollsWhereThePointerIs) {
    // The wheel acts where the pointer was last.
    Tap(kCentre);
    ASSERT_EQ(Y(), 0.0f);
    source->Scroll({0, -3});
    Frame();
    // Wheel down by 3 shows what lies below: the content moves up by 3.
    EXPECT_FLOAT_EQ(Y(), 3.0f);
}

// A scroll view that replaces its start and drag handling, each running the
// scroll view's own first, as a page-snapping view does.
class CountingScrollRect final : public ScrollRect {
public:
    std::vector<std::string> calls;
    void OnBeginDrag(PointerEventData& data) override {
        ScrollRect::OnBeginDrag(data);
        calls.push_back("begin");
    }
    void OnDrag(PointerEventData& data) override {
        ScrollRect::OnDrag(data);
        calls.push_back("drag");
    }
    void OnEndDrag(PointerEventData& data) override {
        ScrollRect::OnEndDrag(data);
        calls.push_back("end");
    }

protected:
    void Start() override {
        ScrollRect::Start();
        calls.push_back("start");
    }
};

TEST_F(ScrollRectTest, ASubclassReplacesTheHandlersAndAChildForwardsItsDrags) {
    auto canvas = MakeCanvas("Other", 3);
    auto otherView = MakeRect("Scroll", canvas->transform(), {0, 0}, {400, 400});
    otherView->gameObject()->AddComponent<Image>();
    auto snap = otherView->gameObject()->AddComponent<CountingScrollRect>();
    snap->SetHorizontal(false);
    auto otherContent = MakeRect("Content", otherView, {0, 0}, {400, 1000});
    snap->SetContent(otherContent);
    // A cell that takes the drags itself (an event trigger) and hands them on.
    auto cell = MakeRect("Cell", otherContent, {0, 0}, {300, 100});
    cell->gameObject()->AddComponent<Image>();
    auto trigger = cell->gameObject()->AddComponent<EventTrigger>();
    int cellDrags = 0;
    trigger->AddListener(EventTriggerType::BeginDrag,
                         [&](BaseEventData& data) { snap->OnBeginDrag(static_cast<PointerEventData&>(data)); });
    trigger->AddListener(EventTriggerType::Drag, [&](BaseEventData& data) {
        ++cellDrags;
        snap->OnDrag(static_cast<PointerEventData&>(data));
    });
    trigger->AddListener(EventTriggerType::EndDrag,
                         [&](BaseEventData& data) { snap->OnEndDrag(static_cast<PointerEventData&>(data)); });
    Frame();
    EXPECT_EQ(snap->calls, (std::vector<std::string>{"start"}));
    Drag(kCentre, kCentre + Vector2{0, 40}, 4);
    // Moves of 10 px a frame: the first reaches the threshold without passing
    // it, the drag begins with the second.
    EXPECT_EQ(cellDrags, 3);
    EXPECT_EQ(snap->calls, (std::vector<std::string>{"start", "begin", "drag", "drag", "drag", "end"}));
    EXPECT_GT(otherContent->anchoredPosition().y, 0.0f);
    EXPECT_EQ(Y(), 0.0f); // the list below (a lower canvas) saw nothing
}

} // namespace
