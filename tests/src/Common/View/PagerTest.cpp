// The two pagers: the arrow pager tapped through the event system, and the
// row of page dots built from its template.

#include "tests/src/Common/UI/WidgetFixture.h"
#include "tests/support/LogCapture.h"

#include "src/Common/View/ArrowPager.h"
#include "src/Common/View/Pager.h"
#include "src/Common/View/PagerTemplates.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Engine::Handle;
using Quarn::Presentation::Common::View::ArrowPager;

// Shared by both pager tests. The arrow pager is instantiated from its template and driven by taps
// or direct clicks, and each page it publishes is collected in order.
class PagerTest : public WidgetTests::WidgetFixture {
protected:
    // The templates must be registered before a test looks one up by its path, so this happens in
    // the constructor.
    PagerTest() { Quarn::Presentation::Common::View::RegisterPagerTemplates(); }

    Handle<ArrowPager> MakeArrowPager() {
        auto object = Engine::Instantiate(
            Engine::Templates::Find(Quarn::Presentation::Common::View::ArrowPagerTemplatePath), canvas->transform());
        auto pager = object->GetComponent<ArrowPager>();
        // Adding the subscription to the pager ends it together with the pager.
        pager->OnPaging().Subscribe([this](const int& page) { published.push_back(page); }).AddTo(*pager);
        return pager;
    }
    // Looks at the button's own flag, so a hidden parent would not count as a hidden arrow.
    static bool Shown(const Handle<Engine::Button>& button) { return button->gameObject()->ActiveSelf(); }
    // The arrows sit 140 units either side of the pager's centre.
    void TapPrev() { Tap(Screen({-140.0f, 0.0f})); }
    void TapNext() { Tap(Screen({140.0f, 0.0f})); }

    std::vector<int> published;
};

TEST_F(PagerTest, TheArrowsFollowTheOwnersPages) {
    auto pager = MakeArrowPager();
    Frames(1);
    // Until the owner reports a page, both arrows stay hidden, the same as for page 1 of 1.
    EXPECT_FALSE(Shown(pager->prevPageButton));
    EXPECT_FALSE(Shown(pager->nextPageButton));

    pager->UpdatePage(1, 1);
    EXPECT_EQ("1", pager->currentPageText->text());
    EXPECT_EQ("1", pager->maxPageText->text());
    EXPECT_FALSE(Shown(pager->prevPageButton));
    EXPECT_FALSE(Shown(pager->nextPageButton));

    // A middle page has a neighbour on each side, so both arrows appear.
    pager->UpdatePage(2, 3);
    EXPECT_EQ("2", pager->currentPageText->text());
    EXPECT_EQ("3", pager->maxPageText->text());
    EXPECT_TRUE(Shown(pager->prevPageButton));
    EXPECT_TRUE(Shown(pager->nextPageButton));

    // A click moves the page and publishes it; the view waits for the owner.
    TapNext();
    EXPECT_EQ((std::vector<int>{3}), published);
    // The current page is already 3 while the text and the arrow still show 2 of 3, because only
    // UpdatePage refreshes the view.
    EXPECT_EQ(3, pager->CurrentPage());
    EXPECT_EQ("2", pager->currentPageText->text());
    EXPECT_TRUE(Shown(pager->nextPageButton));

    // Page 3 of 3: next publishes nothing; previous goes back.
    pager->nextPageButton->onClick().Invoke();
    EXPECT_EQ((std::vector<int>{3}), published);
    EXPECT_EQ(3, pager->CurrentPage());
    // No UpdatePage is needed between the taps: each one counts down from the pager's own current
    // page, 3 to 2 to 1.
    TapPrev();
    TapPrev();
    EXPECT_EQ((std::vector<int>{3, 2, 1}), published);
    // The lower limit works the same way: at page 1 a click neither moves nor publishes.
    pager->prevPageButton->onClick().Invoke();
    EXPECT_EQ((std::vector<int>{3, 2, 1}), published);
    EXPECT_EQ(1, pager->CurrentPage());
}

class DotPagerTest : public PagerTest {
protected:
    static std::shared_ptr<Engine::Sprite> Dot(const char* name) {
        // Two by two pixels of four bytes each make the 16 bytes, all 255.
        auto texture = std::make_shared<Engine::Texture2D>(name, 2, 2, std::vector<std::uint8_t>(16, 255));
        return std::make_shared<Engine::Sprite>(name, texture, Engine::SpriteRect{0, 0, 2, 2});
    }

    DotPagerTest() {
        auto object = MakeObject("Dots", canvas->transform(), {200.0f, 30.0f});
        // Template and sprites have to be in place before the pager wakes.
        object->SetActive(false);
        pager = object->AddComponent<Pager>();
        pager->_pageTemplate = Engine::Templates::Find(Quarn::Presentation::Common::View::PagerDotTemplatePath);
        pager->_activeSprite = Dot("active");
        pager->_disableSprite = Dot("disabled");
        object->SetActive(true);
    }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        // Compares sprite pointers, not pixels: the two dots look alike and differ only as
        // objects.
        for (const auto& dot : pager->pages()) lit.push_back(dot->sprite() == pager->_activeSprite);
        return lit;
    }

    Handle<Pager> pager;
};

TEST_F(DotPagerTest, InitializeMakesOneDotPerPageWithTheFirstLit) {
    // Five dots with the last one lit are the leftovers that the second Initialize must clear
    // away, both the surplus dots and the old selection.
    pager->Initialize(5);
    pager->SetPage(4);
    pager->Initialize(3);
    // Checked without a frame in between, so the old dots must have left the parent by the time
    // Initialize returns.
    EXPECT_EQ(3u, pager->transform()->childCount());
    EXPECT_EQ((std::vector<bool>{true, false, false}), Lit());
    for (const auto& dot : pager->pages()) EXPECT_EQ(pager->transform(), dot->transform()->parent());
    // Pages count from 0 here, so 2 is the last of three dots.
    pager->SetPage(2);
    EXPECT_EQ((std::vector<bool>{false, false, true}), Lit());
    Frames(1);
    EXPECT_EQ(3u, pager->transform()->childCount());
}

TEST_F(DotPagerTest, NoDotsSelectNoneAndAPageOutsideTheDotsChangesNothing) {
    TestSupport::LogCapture log;
    pager->Initialize(0);
    EXPECT_TRUE(pager->pages().empty());
    EXPECT_EQ(0u, pager->transform()->childCount());
    // Selecting the first dot of an empty row would be out of range, and no warning shows that it
    // was not tried.
    EXPECT_EQ(0u, log.Count(Engine::LogType::Warning));

    pager->Initialize(2);
    pager->SetPage(1);
    // One past the last dot and one before the first. The log is cleared each time, so each call
    // must give exactly one warning while dot 1 stays lit.
    for (const int outside : {2, -1}) {
        log.Clear();
        pager->SetPage(outside);
        EXPECT_EQ((std::vector<bool>{false, true}), Lit());
        EXPECT_EQ(1u, log.Count(Engine::LogType::Warning)) << outside;
    }
}

} // namespace
