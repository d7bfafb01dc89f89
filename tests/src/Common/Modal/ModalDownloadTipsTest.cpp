// The download panel built from its template, as the title scene keeps it: the
// seven tips pages with their pictures from the tips atlas, the automatic page
// turning on game time, the progress and the start button tapped through the
// event system.

#include "tests/src/Common/UI/WidgetFixture.h"
#include "tests/src/Data/AssetBundle/ContentServer.h"
#include "tests/support/LogCapture.h"

#include "src/Common/Modal/ModalDownloadTips.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Common/Modal/TipsDialogTemplates.h"
#include "src/Common/UI/ScrollSnapRect.h"
#include "src/Common/View/Gauge.h"
#include "src/Common/View/Tips.h"

#include "engine/assets/Sprite.h"
#include "engine/core/Templates.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Handle;
using Quarn::Common::Modal::ModalDownloadTips;

// The expected titles in page order, counted from zero: kTitles[0] belongs to the page with
// picture tips1, and kTitles[6] to the one with tips7.
const std::vector<std::string> kTitles{
    "武将を強化しよう！！",   "スキルを使いこなせ！！", "貨幣を集めよう！！",   "部隊を鍛えよう！！",
    "編成を変えてみよう！！", "限界突破させよう！！",   "特殊登用で仲間に！！",
};

class DownloadTipsTest : public WidgetTests::WidgetFixture {
protected:
    // The pictures are written to disk before the panel is instantiated, so they are in place by
    // the time a page can ask for one.
    DownloadTipsTest() {
        // The seven pictures as built-in sheets of the tips atlas, one bundle each.
        for (int i = 1; i <= 7; ++i) {
            const std::string name = "tips" + std::to_string(i);
            // One path serves twice: without an extension it names the bundle, with ".bytes" it is
            // the file below the resources folder. For i = 3 that is
            // sprites/01_permanent/common/tips/tips3.bytes.
            const std::string path = "sprites/01_permanent/common/tips/" + name;
            const auto file = Resources() / (path + ".bytes");
            std::filesystem::create_directories(file.parent_path());
            Engine::Files::WriteAllBytes(file.string(),
                                         BundleTests::PackBundle(path, BundleTests::SpriteSheet(name, {name})));
        }
        Quarn::Common::Modal::RegisterTipsDialogTemplates();
        // The panel is placed straight on the canvas without a modal system, so a test has to call
        // Initialize itself. The template name comes from default parameters rather than from a
        // second copy of the string.
        auto object = Engine::Instantiate(Engine::Templates::Find(ModalDownloadTips::Parameters().TemplateName()),
                                          canvas->transform());
        object->SetName("WaitingBoard");
        panel = object->GetComponent<ModalDownloadTips>();
    }

    void Initialize() {
        panel->Initialize(std::make_shared<ModalDownloadTips::Parameters>());
        Frames(2);
    }
    std::string Title() const { return panel->_title->text(); }
    int Page() const { return panel->_scrollSnapRect->HorizontalIndex; }
    // Frames of 1/60 s for that many seconds of game time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    Handle<ModalDownloadTips> panel;
};

TEST_F(DownloadTipsTest, SevenPagesWithTheirPicturesAndTheFirstTitle) {
    Initialize();
    const auto content = panel->_scrollSnapRect->content();
    ASSERT_EQ(7u, content->childCount());
    for (std::size_t i = 0; i < 7; ++i) {
        const auto tips = content->GetChild(i)->gameObject()->GetComponent<Quarn::Presentation::Common::View::Tips>();
        ASSERT_TRUE(tips);
        EXPECT_TRUE(tips->gameObject()->ActiveSelf());
        ASSERT_TRUE(tips->_tips->sprite());
        EXPECT_EQ("tips" + std::to_string(i + 1), tips->_tips->sprite()->name());
        EXPECT_EQ(kTitles[i], panel->tipsModels()[i].Title);
    }
    EXPECT_EQ(7, panel->_scrollSnapRect->horizontalContentsNum());
    EXPECT_EQ(kTitles[0], Title());
    EXPECT_TRUE(panel->_progressParent->ActiveSelf());
    EXPECT_FALSE(panel->_startButton->gameObject()->ActiveSelf());
    // The title lookup at its limits: index 0 gives the first title, and an index far past the
    // last page gives the last one instead of reading outside the list.
    panel->OnPageChange(0);
    EXPECT_EQ(kTitles[0], Title());
    panel->OnPageChange(99);
    EXPECT_EQ(kTitles[6], Title());
}

TEST_F(DownloadTipsTest, AnotherDialogsParametersBuildNoPages) {
    TestSupport::LogCapture log;
    // Called on the panel directly, since the fixture's Initialize passes parameters of the right
    // type. The mismatch is logged as an error and no page is built.
    panel->Initialize(std::make_shared<Quarn::Common::Modal::ModalMessage::Parameters>("", "", nullptr));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "型が違うよ"));
    EXPECT_EQ(0u, panel->_scrollSnapRect->content()->childCount());
}

TEST_F(DownloadTipsTest, PagesTurnEveryTenSecondsAndWrapWithTheirTitles) {
    Initialize();
    panel->StartAutoScrollSnap();
    panel->StartAutoScrollSnap();
    // The checks stand 0.1 s before a turn. Page 1 comes at 10 s and is checked at 19.9 s, page 6
    // comes at 60 s and is checked at 69.9 s, so a frame of rounding cannot change the result.
    Seconds(9.9);
    EXPECT_EQ(0, Page());
    for (int page = 1; page <= 6; ++page) {
        Seconds(10.0);
        EXPECT_EQ(page, Page());
        EXPECT_EQ(kTitles[static_cast<std::size_t>(page)], Title());
    }
    Seconds(10.0); // one timer only: a second one would have turned twice
    EXPECT_EQ(0, Page());
    EXPECT_EQ(kTitles[0], Title());
    // The wrap has to bring the scroll position back to the left end too, not just the page index.
    EXPECT_EQ(0.0f, panel->_scrollSnapRect->normalizedPosition().x);

    // Stopped, nothing turns; started again, the first turn is ten seconds on.
    panel->StopAutoScrollSnap();
    EXPECT_FALSE(panel->IsAutoScrollSnapRunning());
    // Twenty seconds would hold two turns if the timer were still running.
    Seconds(20.0);
    EXPECT_EQ(0, Page());
    panel->StartAutoScrollSnap();
    // Starting again counts from zero: 9.9 s is too short for a turn, and the next 0.2 s passes
    // the ten second mark.
    Seconds(9.9);
    EXPECT_EQ(0, Page());
    Seconds(0.2);
    EXPECT_EQ(1, Page());
}

TEST_F(DownloadTipsTest, ProgressShowsCountsGaugeAndDetails) {
    Initialize();
    const auto fill = panel->_gauge->gaugeRange;
    const float width = fill->sizeDelta().x;
    // With a width of zero both offsets expected below would be zero, and the gauge checks would
    // prove nothing.
    ASSERT_GT(width, 0.0f);
    WaitingBoard::DownloadProgress progress;
    // The gauge and the counts get different ratios, 3/4 and 3/12, so a mix-up of the two pairs of
    // fields would show.
    progress.GaugeValue = 3.0f;
    progress.GaugeMax = 4.0f;
    progress.LoadCount = 3;
    progress.LoadMax = 12;
    progress.DetailsText = "ダウンロード中";
    panel->UpdateDownloadProgress(progress);
    EXPECT_EQ("3 / 12", panel->_progressText->text());
    EXPECT_EQ("ダウンロード中", panel->_detailsText->text());
    // The gauge slides its fill left by the missing share of the width: 3/4 is full, so the offset
    // is (0.75 - 1) * width = -0.25 * width.
    EXPECT_FLOAT_EQ(-0.25f * width, fill->localPosition().x);

    panel->UpdateDownloadProgress(WaitingBoard::DownloadProgress{});
    EXPECT_EQ("0 / 0", panel->_progressText->text());
    EXPECT_FLOAT_EQ(-width, fill->localPosition().x);
}

TEST_F(DownloadTipsTest, WaitStartEndsAtTheNextTapOfTheStartButton) {
    Initialize();
    const auto button = panel->_startButton;
    // Two waits run at once. They share one listener on the button, and a single tap ends both.
    auto first = panel->StartCoroutine(panel->WaitStart());
    auto second = panel->StartCoroutine(panel->WaitStart());
    EXPECT_EQ(1u, button->onClick().GetListenerCount());
    // No frame has passed since the coroutines started, so the swap from progress to start button
    // happens in the wait's first step.
    EXPECT_FALSE(panel->_progressParent->ActiveSelf());
    EXPECT_TRUE(button->gameObject()->ActiveSelf());
    Frames(3);
    EXPECT_FALSE(first.IsDone());
    Tap(Screen({0.0f, -240.0f}));
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());

    // That tap does not count for the next wait.
    auto third = panel->StartCoroutine(panel->WaitStart());
    Frames(3);
    EXPECT_FALSE(third.IsDone());
    Tap(Screen({0.0f, -240.0f}));
    EXPECT_TRUE(third.IsDone());
}

} // namespace
