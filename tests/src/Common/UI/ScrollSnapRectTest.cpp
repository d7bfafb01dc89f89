// Page-snapping scroll views dragged through the event system and moved from
// code, the arrow pager over one, and the list adjuster.

#include "tests/src/Common/UI/WidgetFixture.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/Common/UI/AdjustmentScrollView.h"
#include "src/Common/UI/ScrollSnapRect.h"
#include "src/Common/UI/ScrollSnapRectWithArrow.h"

#include "engine/ui/Button.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Engine::Handle;

// Pages 256 wide: five of them scroll over 1024 units, page h at h / 4.
constexpr float kPage = 256.0f;

// Each test of a view calls MakeView once, which fills contentRect and starts recording finished
// snaps; Drag then plays a finger, and X reads where the content stands.
class ScrollSnapRectTest : public WidgetTests::WidgetFixture {
protected:
    // A horizontal page view of `pages` pages, started.
    Handle<ScrollSnapRect> MakeView(int pages) {
        // The object stays inactive until the content, the axis and the page count are set, so the
        // view wakes fully configured, and the frame after that lets it start.
        auto viewObject = MakeImageObject("Pages", canvas->transform(), {kPage, 200.0f});
        viewObject->SetActive(false);
        auto content = MakeObject("Content", viewObject->transform(), {kPage * static_cast<float>(pages), 200.0f});
        contentRect = content->GetComponent<Engine::RectTransform>();
        // Anchors and pivot on the left edge put the content's x at 0 on page 0 and 256 further
        // left for each page after it.
        contentRect->SetAnchorMin({0.0f, 0.5f});
        contentRect->SetAnchorMax({0.0f, 0.5f});
        contentRect->SetPivot({0.0f, 0.5f});
        auto view = viewObject->AddComponent<ScrollSnapRect>();
        view->SetContent(contentRect);
        view->SetVertical(false);
        view->SetInertia(false);
        view->SetStatus(pages, 1, 0.2f);
        viewObject->SetActive(true);
        Frames(1);
        // Set only after the first frame, so a report made while the view starts would not be
        // counted.
        view->FinishSnapAction = [this](int h, int v) { finished.emplace_back(h, v); };
        return view;
    }

    // A finger pressed mid-view, moved by dx in steps of 5, lifted.
    void Drag(float dx) {
        // A frame follows each move, so the event system sees every step of the path. The step
        // count is cut to a whole number: -120 gives 24 moves, and a dx shorter than 5 gives none.
        // A negative dx pulls the content left, towards higher pages.
        Engine::Vector2 at = Screen({0.0f, 0.0f});
        source->Press(0, at);
        Frames(1);
        const int steps = static_cast<int>(std::fabs(dx) / 5.0f);
        for (int i = 0; i < steps; ++i) {
            at.x += dx > 0.0f ? 5.0f : -5.0f;
            source->Move(0, at);
            Frames(1);
        }
        source->Release(0);
        Frames(1);
    }

    // The share of the scroll range covered: 0 on the first page, 1 on the last.
    float X(const Handle<ScrollSnapRect>& view) { return view->normalizedPosition().x; }

    Handle<Engine::RectTransform> contentRect;
    // Horizontal and vertical page of each finished snap, in the order reported. The fixture never
    // clears it, so the counts in the tests run from MakeView onwards.
    std::vector<std::pair<int, int>> finished;
};

TEST_F(ScrollSnapRectTest, PageGeometry) {
    auto view = MakeView(5);
    // The turn distance is a share of the scroll range: 0.04 is 0.2 / 5, about 41 of the 1024
    // units. The smoothing distance is held squared, to be compared with squared distances.
    EXPECT_FLOAT_EQ(0.04f, view->pagerDistanceX());
    EXPECT_FLOAT_EQ(0.009f * 0.009f, view->sqrSmoothDistance());
    std::vector<std::pair<int, int>> placed;
    view->InitializeAction = [&](int h, int v) { placed.emplace_back(h, v); };
    view->SetDefaultPosition(3, 0);
    // The placing is complete when the call returns, with no frame in between: 3 / 4 is 0.75, and
    // 0.75 of 1024 units is 768.
    EXPECT_EQ(0.75f, X(view));
    EXPECT_EQ(-768.0f, contentRect->anchoredPosition().x);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 0}}), placed);

    // One page with horizontal scrolling on: anything within 1 has arrived.
    view->SetStatus(1, 1, 0.2f);
    EXPECT_EQ(1.0f, view->sqrSmoothDistance());
    // No pages: a turn distance that no drag reaches.
    view->SetStatus(0, 0, 0.2f);
    EXPECT_EQ(1000.0f, view->pagerDistanceX());
    EXPECT_EQ(1000.0f, view->pagerDistanceY());
}

TEST_F(ScrollSnapRectTest, AShortDragSpringsBackAndKeepsThePage) {
    auto view = MakeView(5);
    view->SetDefaultPosition(3, 0);
    Drag(-30.0f); // 30 of 1024 units: less than 0.04
    EXPECT_EQ(3, view->HorizontalIndex);
    // The index has not changed, but the content still has to glide home, so the finish is awaited
    // for up to 600 frames.
    EXPECT_TRUE(TestSupport::PumpUntil([&] { Frames(1); }, [&] { return !finished.empty(); }, 600));
    EXPECT_EQ(0.75f, X(view));
    EXPECT_EQ(3, view->HorizontalIndex);
    EXPECT_EQ(0, view->VerticalIndex);
    // Once at rest the view must stay silent, or listeners would hear of the same snap again.
    Frames(10);
    EXPECT_EQ(1u, finished.size());
}

TEST_F(ScrollSnapRectTest, ALongerDragTurnsOnePageAndTheGlideLandsExactly) {
    TestSupport::LogCapture log;
    auto view = MakeView(5);
    view->SetDefaultPosition(3, 0);
    std::vector<int> ended;
    view->EndDragAction = [&](int h, int) { ended.push_back(h); };
    // Even all 120 units are only about 0.12 of the range, less than half of the 0.25 between
    // pages, but that is past 0.04 and so turns the page. EndDragAction is already given the new
    // page.
    Drag(-120.0f);
    EXPECT_EQ((std::vector<int>{4}), ended);
    EXPECT_EQ(4, view->HorizontalIndex);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "<color=#FF00FFFF>SnapCheck:4</color>"));
    // The distance left is read ahead of each frame, so after the loop it holds the value from
    // just before the finishing frame. If no finish comes, the frame limit ends the loop and the
    // ASSERT fails.
    float before = 1.0f - X(view);
    int frames = 0;
    while (finished.empty() && frames < 600) {
        before = 1.0f - X(view);
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(1u, finished.size());
    // The root of 0.009 × 0.009 × 0.1 is about 0.0028, or 3 units of 1024. At least that much was
    // left, so the last frame jumps the rest of the way and the position can be compared exactly.
    EXPECT_GE(before * before, view->sqrSmoothDistance() * 0.1f); // it was still gliding a frame before
    EXPECT_EQ(1.0f, X(view));
    EXPECT_EQ(-1024.0f, contentRect->anchoredPosition().x);
    Frames(5);
    EXPECT_EQ(1u, finished.size());
}

TEST_F(ScrollSnapRectTest, ADragEndingInPlaceReportsTheFinishTwice) {
    auto view = MakeView(5);
    view->SetDefaultPosition(2, 0);
    // Played by hand, because Drag moves one way only and this path has to turn back.
    Engine::Vector2 at = Screen({0.0f, 0.0f});
    source->Press(0, at);
    Frames(1);
    // The drag begins past the threshold, at -15, and ends there again.
    for (const float dx : {-5.0f, -10.0f, -15.0f, -20.0f, -25.0f, -20.0f, -15.0f}) {
        source->Move(0, {at.x + dx, at.y});
        Frames(1);
    }
    // Copying the list inside the callback separates the two reports: the first is already there
    // when EndDragAction runs, the second is not.
    std::vector<std::pair<int, int>> atRelease;
    view->EndDragAction = [&](int, int) { atRelease = finished; };
    source->Release(0);
    Frames(2);
    // Once as the drag ends, once more as the pending glide ends.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}}), atRelease);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}, {2, 0}}), finished);
    Frames(5);
    EXPECT_EQ(2u, finished.size());
    EXPECT_EQ(0.5f, X(view));
}

TEST_F(ScrollSnapRectTest, OnePageMovesAtTheEnds) {
    TestSupport::LogCapture log;
    auto view = MakeView(5);
    struct Case {
        int from;
        void (*move)(ScrollSnapRect&);
        int to;
    };
    // The flag matters at the ends: from page 4 a step right wraps to 0 with true and stays at 4
    // with false. In between, the step is one page with either value, as in 2 to 3 and 3 to 2.
    const std::vector<Case> cases{
        {4, [](ScrollSnapRect& v) { v.ShowNextRight(false); }, 4},
        {4, [](ScrollSnapRect& v) { v.ShowNextRight(true); }, 0},
        {2, [](ScrollSnapRect& v) { v.ShowNextRight(true); }, 3},
        {0, [](ScrollSnapRect& v) { v.ShowNextLeft(true); }, 4},
        {0, [](ScrollSnapRect& v) { v.ShowNextLeft(false); }, 0},
        {3, [](ScrollSnapRect& v) { v.ShowNextLeft(false); }, 2},
    };
    std::vector<std::pair<int, int>> targeted;
    view->TargetedPositionAction = [&](int h, int v) { targeted.emplace_back(h, v); };
    for (const Case& c : cases) {
        view->SetDefaultPosition(c.from, 0);
        // Cleared after the placing, so only the move's own target is compared. A move that stays
        // where it is, such as 4 to 4, still reports one.
        targeted.clear();
        c.move(*view);
        EXPECT_EQ(c.to, view->HorizontalIndex) << "from " << c.from;
        EXPECT_EQ((std::vector<std::pair<int, int>>{{c.to, 0}}), targeted);
        // The index changes at once but the content glides, so each case waits for its glide
        // before the next begins. Quarters are exact in floating point, which allows the ==.
        EXPECT_TRUE(TestSupport::PumpUntil([&] { Frames(1); }, [&] { return X(view) == c.to / 4.0f; }, 600));
    }
    // Both messages come from the third case, the step right from 2 to 3.
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "<color=#00FFFFFF>MoveLeftBefore:2</color>"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "<color=#00FFFFFF>MoveLeftAfter:3</color>"));

    // Downwards on the last vertical page stays there, the horizontal page untouched.
    view->SetStatus(5, 3, 0.2f);
    view->SetSnapRect(1, 2);
    view->ShowNextBottom();
    EXPECT_EQ(1, view->HorizontalIndex);
    EXPECT_EQ(2, view->VerticalIndex);
    EXPECT_TRUE(view->IsMostBottomContents());
    // Vertical pages are numbered downwards, so a step up goes from 2 to 1.
    view->ShowNextTop();
    EXPECT_EQ(1, view->VerticalIndex);
}

TEST_F(ScrollSnapRectTest, TheArrowPagerCountsItsPagesAndPublishesPageNumbers) {
    auto view = MakeView(1);
    ExtensionMethodUtil::DestroyChildren(*contentRect);
    auto pagerObject = MakeObject("Pager", canvas->transform(), {10.0f, 10.0f});
    // Kept inactive until the view and both buttons are assigned, so the pager never wakes without
    // them.
    pagerObject->SetActive(false);
    auto pager = pagerObject->AddComponent<Quarn::Common::UI::ScrollSnapRectWithArrow>();
    pager->scrollSnapRect = view;
    pager->rightButton =
        MakeImageObject("Right", canvas->transform(), {80.0f, 80.0f}, {300.0f, 0.0f})->AddComponent<Engine::Button>();
    pager->leftButton =
        MakeImageObject("Left", canvas->transform(), {80.0f, 80.0f}, {-300.0f, 0.0f})->AddComponent<Engine::Button>();
    pagerObject->SetActive(true);
    std::vector<int> pages;
    pager->OnPageChange().Subscribe([&](const int& page) { pages.push_back(page); }).AddTo(*pager);
    for (int i = 0; i < 3; ++i) {
        pager->AddObject(MakeObject("Page", canvas->transform(), {kPage, 200.0f}));
    }
    // The page count and the arrows are right as soon as AddObject returns, without a frame: on
    // the first page only the right arrow shows.
    EXPECT_EQ(3, view->horizontalContentsNum());
    EXPECT_EQ(0, view->verticalContentsNum());
    EXPECT_FALSE(pager->leftButton->gameObject()->ActiveSelf());
    EXPECT_TRUE(pager->rightButton->gameObject()->ActiveSelf());
    Frames(2);
    EXPECT_TRUE(pages.empty());

    Quiet();
    // The tap lands on the right button, 300 units from the centre. The index counts from 0 and
    // the published number from 1, so index 1 is published as 2.
    Tap(Screen({300.0f, 0.0f}));
    EXPECT_TRUE(HeardTap());
    EXPECT_EQ(1, view->HorizontalIndex);
    EXPECT_EQ((std::vector<int>{2}), pages);
    EXPECT_TRUE(pager->leftButton->gameObject()->ActiveSelf());
    pager->NextPage(false);
    Frames(1);
    EXPECT_EQ((std::vector<int>{2, 3}), pages);
    EXPECT_FALSE(pager->rightButton->gameObject()->ActiveSelf());
    // Two steps within one frame are published as one change, straight from 3 to 1 with no 2
    // between.
    pager->PrevPage(false);
    pager->PrevPage(false);
    Frames(1);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), pages);
    Frames(60);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), pages);
    // The pager never drives the vertical position.
    EXPECT_EQ(view->normalizedPosition().y, view->targetPosition().y);

    // With three pages, a limit of 2 keeps the right arrow, while a limit of 3 hides both,
    // although the first page would otherwise show the right one.
    pager->CheckMaxElementLength(2);
    EXPECT_TRUE(pager->rightButton->gameObject()->ActiveSelf());
    pager->CheckMaxElementLength(3);
    EXPECT_FALSE(pager->rightButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(pager->leftButton->gameObject()->ActiveSelf());
}

TEST_F(ScrollSnapRectTest, TheListAdjusterCountsCellsFromTheEnd) {
    auto content = MakeObject("List", canvas->transform(), {300.0f, 600.0f});
    // The x and z are not zero, so the checks below can tell that only y is rewritten.
    content->transform()->SetLocalPosition({7.0f, 0.0f, 3.0f});
    auto layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetPadding({0, 0, 10, 6});
    auto cell = MakeObject("Cell", content->transform(), {300.0f, 100.0f});
    Quarn::Common::UI::AdjustmentScrollView adjuster;
    adjuster.Initialize(content->transform(), layout, cell->GetComponent<Engine::RectTransform>(), 5);
    // index → content y: (5 − index) cells less the padding, twice the padding
    // from the last cell but one on, and at most 6 cells.
    for (const auto& [index, y] : std::vector<std::pair<int, float>>{
             {0, 484.0f}, {2, 284.0f}, {3, 184.0f}, {4, 68.0f}, {9, 68.0f}, {-3, 584.0f}}) {
        // With cells 100 high and 10 + 6 of padding, index 2 gives 3 × 100 - 16 = 284 and index 4
        // gives 100 - 32 = 68. Index 9 is treated as 4, and -3 would need 8 cells but is held to
        // 6: 600 - 16 = 584.
        adjuster.ToIndexPosition(index);
        EXPECT_EQ(y, content->transform()->localPosition().y) << index;
        EXPECT_EQ(7.0f, content->transform()->localPosition().x);
        EXPECT_EQ(3.0f, content->transform()->localPosition().z);
    }
}

} // namespace
