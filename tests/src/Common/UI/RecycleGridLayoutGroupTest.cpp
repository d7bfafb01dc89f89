// The recycling grid on a real scroll view: columns, content height, the band of
// shown rows while a finger drags the list, the pool and its cleaning.

#include "tests/src/Common/UI/WidgetFixture.h"

#include "src/Common/UI/ListItemContent.h"
#include "src/Common/UI/RecycleGridLayoutGroup.h"

#include "engine/core/Templates.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

using Engine::Handle;
using State = ListItemContent::eState;

constexpr const char* kCell = "Tests/RecycleGrid/Cell";
// Cells 96 × 96 with 32 of spacing: steps of 128 both ways.
constexpr Engine::Vector2 kCellSize{96.0f, 96.0f};
constexpr Engine::Vector2 kSpacing{32.0f, 32.0f};
constexpr float kStep = 128.0f;

class RecycleGridTest : public WidgetTests::WidgetFixture {
protected:
    RecycleGridTest() {
        Engine::Templates::Register(kCell, [](const Handle<Engine::GameObject>& root) {
            root->AddComponent<Engine::RectTransform>();
            root->AddComponent<Engine::Image>();
        });
    }

    // A vertical scroll view of that size with the grid as its content; the
    // grid starts in the next frame.
    Handle<RecycleGridLayoutGroup> MakeGrid(Engine::Vector2 viewSize, RecycleGridLayoutGroup::Padding padding = {}) {
        auto viewObject = MakeImageObject("Scroll", canvas->transform(), viewSize);
        // The viewport's pivot on its top edge, as the list templates have it.
        viewObject->GetComponent<Engine::RectTransform>()->SetPivot({0.0f, 1.0f});
        scroll = viewObject->AddComponent<Engine::ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(Engine::ScrollRect::MovementType::Clamped);
        scroll->SetInertia(false);
        auto content = Engine::GameObject::Create<Engine::RectTransform>("Content", viewObject->transform());
        auto rect = content->GetComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0.0f, 1.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetPivot({0.0f, 1.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        scroll->SetContent(rect);
        content->SetActive(false);
        auto grid = content->AddComponent<RecycleGridLayoutGroup>();
        grid->SetItemTemplate(Engine::Templates::Find(kCell));
        grid->_padding = padding;
        grid->SetCellSize(kCellSize);
        grid->SetCellSpacing(kSpacing);
        content->SetActive(true);
        return grid;
    }

    static std::set<int> Shown(const Handle<RecycleGridLayoutGroup>& grid) {
        std::set<int> indices;
        for (const auto& [index, cell] : grid->shownCells()) indices.insert(index);
        return indices;
    }

    // The indices whose rows touch the band of a view `height` high with the
    // content moved up by `offset`.
    static std::set<int> Band(const Handle<RecycleGridLayoutGroup>& grid, float offset, float height) {
        std::set<int> indices;
        for (int i = 0; i < grid->listItemCount(); ++i) {
            const float top = grid->GetRowsPosByIndex(i);
            if (top >= -offset - height && top - kStep <= -offset) indices.insert(i);
        }
        return indices;
    }

    float ContentHeight(const Handle<RecycleGridLayoutGroup>& grid) const {
        return grid->GetComponent<Engine::RectTransform>()->sizeDelta().y;
    }

    Handle<Engine::ScrollRect> scroll;
};

TEST_F(RecycleGridTest, ColumnsFitTheViewportWidthLessThePadding) {
    struct Case {
        float width;
        float left;
        int columns;
    };
    // Exactly 3 steps; 2 steps and one cell without its spacing; a pixel less;
    // room for one cell only; room for none; the padding taken off first.
    for (const Case c : {Case{384.0f, 0.0f, 3}, Case{352.0f, 0.0f, 3}, Case{351.0f, 0.0f, 2}, Case{96.0f, 0.0f, 1},
                         Case{50.0f, 0.0f, 1}, Case{391.0f, 40.0f, 2}}) {
        auto grid = MakeGrid({c.width, 300.0f}, {c.left, 0.0f, 0.0f, 0.0f});
        Frames(2);
        ASSERT_TRUE(grid->isInit());
        EXPECT_EQ(c.columns, grid->lineCount()) << c.width << " wide, left " << c.left;
        Engine::Object::Destroy(scroll->gameObject());
        Frames(1);
    }
}

TEST_F(RecycleGridTest, TheLineCountSetterStoresOneBelowTwo) {
    auto grid = MakeGrid({384.0f, 300.0f});
    for (const auto& [value, stored] : std::vector<std::pair<int, int>>{{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {5, 5}}) {
        grid->SetLineCount(value);
        EXPECT_EQ(stored, grid->lineCount()) << value;
    }
}

TEST_F(RecycleGridTest, AnEmptyListIsItsPaddingHighAndShowsNothing) {
    auto grid = MakeGrid({384.0f, 600.0f}, {0.0f, 0.0f, 10.0f, 6.0f});
    Frames(2);
    grid->SetListItemCount(4);
    grid->UpdateListAll();
    Frames(1);
    ASSERT_EQ(4u, grid->shownCells().size());

    grid->SetListItemCount(0);
    EXPECT_EQ(16.0f, ContentHeight(grid));
    grid->UpdateListAll();
    Frames(1);
    EXPECT_TRUE(grid->shownCells().empty());
    EXPECT_EQ(4u, grid->pooledCells().size());
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(2);
    EXPECT_TRUE(grid->shownCells().empty());
}

TEST_F(RecycleGridTest, TenItemsInThreeColumnsMakeFourRowsLaidOutFromThePadding) {
    auto grid = MakeGrid({384.0f, 600.0f}, {8.0f, 0.0f, 10.0f, 6.0f});
    Frames(2);
    ASSERT_EQ(3, grid->lineCount()); // 376 wide: 2 steps and 120 left, room for a cell
    grid->SetListItemCount(10);
    EXPECT_EQ(4.0f * kStep + 16.0f, ContentHeight(grid));
    grid->UpdateListAll();
    Frames(1);
    EXPECT_EQ(Band(grid, 0.0f, 600.0f), Shown(grid));
    const auto cell = grid->shownCells().at(7);
    EXPECT_EQ(8.0f + kStep, cell->transform()->localPosition().x);
    EXPECT_EQ(-10.0f - 2.0f * kStep, cell->transform()->localPosition().y);
    EXPECT_EQ("7", cell->gameObject()->name());
    EXPECT_EQ(kCellSize, cell->rectTransform()->sizeDelta());
    EXPECT_EQ(State::LoadCompleted, cell->state());
    EXPECT_FALSE(grid->RecycleListItem(10));
    EXPECT_FALSE(grid->RecycleListItem(11));
    EXPECT_EQ(10u, grid->shownCells().size());
    EXPECT_TRUE(grid->pooledCells().empty());
}

TEST_F(RecycleGridTest, UpdateListAllBeforeTheGridStartedWaitsForIt) {
    auto grid = MakeGrid({384.0f, 300.0f});
    grid->SetListItemCount(30);
    grid->UpdateListAll();
    EXPECT_TRUE(grid->shownCells().empty());
    Frames(2);
    ASSERT_TRUE(grid->isInit());
    EXPECT_EQ(Band(grid, 0.0f, 300.0f), Shown(grid));
    EXPECT_EQ(9u, grid->shownCells().size()); // rows at 0, 128 and 256 touch a band 300 high
}

TEST_F(RecycleGridTest, ACellPooledWhileLoadingWaitsForItsOwner) {
    auto grid = MakeGrid({384.0f, 300.0f});
    std::vector<std::function<void()>> completions;
    grid->SetOnVisibleListItem(
        [&](Handle<ListItemContent>, std::function<void()> completed) { completions.push_back(std::move(completed)); });
    std::vector<int> hidden;
    grid->SetOnHideListItem([&](Handle<ListItemContent> cell) { hidden.push_back(cell->index()); });
    Frames(2);
    grid->SetListItemCount(9); // sizing the content runs the passes
    ASSERT_EQ(9u, completions.size());
    const auto first = grid->shownCells().at(0);
    EXPECT_EQ(State::Loading, first->state());
    completions[1]();
    const auto second = grid->shownCells().at(1);
    EXPECT_EQ(State::LoadCompleted, second->state());

    // Everything pooled and shown again: the completed cell is reused, the
    // eight still loading are not, so eight new cells are made.
    const auto made = grid->instantiatedCount();
    grid->UpdateListAll();
    Frames(1);
    EXPECT_EQ(made + 8, grid->instantiatedCount());
    EXPECT_EQ(9u, hidden.size());
    EXPECT_EQ(8u, grid->pooledCells().size());
    for (const auto& cell : grid->pooledCells()) EXPECT_EQ(State::Loading, cell->state());

    // The cleaning pass skips them; a late completion leaves the pooled cell Ready.
    grid->SetBufferLength(0);
    grid->OnCleaning(1.0f);
    EXPECT_EQ(8u, grid->pooledCells().size());
    completions[0]();
    EXPECT_TRUE(first->isHide());
    EXPECT_EQ(State::Ready, first->state());
    grid->OnCleaning(1.0f);
    Frames(1);
    EXPECT_EQ(7u, grid->pooledCells().size());
    EXPECT_FALSE(first);
}

TEST_F(RecycleGridTest, TheCleaningTimerKeepsBufferLengthRowsOfCells) {
    auto grid = MakeGrid({512.0f, 300.0f});
    Frames(2);
    ASSERT_EQ(4, grid->lineCount());
    grid->SetListItemCount(40);
    grid->UpdateListAll();
    Frames(1);
    ASSERT_EQ(12u, grid->shownCells().size());
    grid->SetListItemCount(0);
    grid->UpdateListAll();
    Frames(1);
    ASSERT_EQ(12u, grid->pooledCells().size());
    Frames(30); // half a second: no pass yet
    EXPECT_EQ(12u, grid->pooledCells().size());
    Frames(5 * 60);
    EXPECT_EQ(4u, grid->pooledCells().size());
    for (const auto& cell : grid->pooledCells()) EXPECT_TRUE(cell);
    grid->DestroyListItem(grid->pooledCells().front());
    EXPECT_EQ(4u, grid->pooledCells().size());
}

TEST_F(RecycleGridTest, AFingerDraggingTheListShowsExactlyTheRowsOfTheBand) {
    auto grid = MakeGrid({384.0f, 300.0f});
    int visibleCalls = 0;
    grid->SetOnVisibleListItem([&](Handle<ListItemContent>, std::function<void()> completed) {
        ++visibleCalls;
        completed();
    });
    Frames(2);
    grid->SetListItemCount(100);
    grid->InitPosition();
    grid->UpdateListAll();
    Frames(1);
    ASSERT_EQ(Band(grid, 0.0f, 300.0f), Shown(grid));
    const auto rect = grid->GetComponent<Engine::RectTransform>();

    // The finger goes up 630 in steps of 18, then down 270 (steps that never
    // land the content on a row's edge).
    Engine::Vector2 at = Screen({100.0f, -100.0f});
    source->Press(0, at);
    Frames(1);
    std::size_t most = 0;
    const auto step = [&](float dy) {
        at.y += dy;
        source->Move(0, at);
        Frames(1);
        const float offset = rect->anchoredPosition().y;
        EXPECT_EQ(Band(grid, offset, 300.0f), Shown(grid)) << "content at " << offset;
        most = std::max(most, grid->shownCells().size() + grid->pooledCells().size());
    };
    for (int i = 0; i < 35; ++i) step(18.0f);
    for (int i = 0; i < 15; ++i) step(-18.0f);
    source->Release(0);
    Frames(1);
    EXPECT_GT(rect->anchoredPosition().y, 300.0f);
    // No more cells than one band of four rows ever existed.
    EXPECT_LE(grid->instantiatedCount(), 12u);
    EXPECT_GT(visibleCalls, 30);
    for (const auto& [index, cell] : grid->shownCells()) EXPECT_TRUE(cell->gameObject()->ActiveSelf());
    for (const auto& cell : grid->pooledCells()) EXPECT_FALSE(cell->gameObject()->ActiveSelf());
}

TEST_F(RecycleGridTest, InitialisingAgainRunsThePassesOncePerScroll) {
    auto grid = MakeGrid({384.0f, 300.0f});
    int hides = 0;
    grid->SetOnHideListItem([&](Handle<ListItemContent>) { ++hides; });
    Frames(2);
    grid->Init();
    Frames(2);
    grid->Init();
    Frames(2);
    ASSERT_EQ(1u, scroll->onValueChanged().GetListenerCount());
    grid->SetListItemCount(100);
    grid->UpdateListAll();
    Frames(1);
    hides = 0;
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    EXPECT_EQ(Band(grid, grid->GetComponent<Engine::RectTransform>()->anchoredPosition().y, 300.0f), Shown(grid));
    EXPECT_EQ(9, hides);
}

} // namespace
