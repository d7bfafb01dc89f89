// The title scene's views: the splash skipped by taps and timed without them,
// the opening's music and completion, the background strip's tiles, and the
// title call's voice lines heard on the mixer.
#include "src/App/Sound/BGM.h"
#include "src/App/Title/Repository/TitleCallVoices.h"
#include "src/App/Title/UseCase/TitleCall.h"
#include "src/App/Title/View/OpeningAnimation.h"
#include "src/App/Title/View/Splash.h"
#include "src/App/TitleScene/UI/BGScroller.h"
#include "tests/src/Common/UI/WidgetFixture.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/assets/Sprite.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace TitleViewTests {
namespace {

using Quarn::Domain::Title::Repository::TitleCallVoices;
using Quarn::Domain::Title::UseCase::TitleCall;
using Quarn::Presentation::Title::View::OpeningAnimation;
using Quarn::Presentation::Title::View::Splash;
using TitleScene::UI::BGScroller;

// Draws the integer it is told to, whatever the range.
class ScriptedRandom final : public Engine::Random {
public:
    ScriptedRandom() : Engine::Random(1) {}
    using Engine::Random::Range;
    // The bounds are recorded so that a test can check which range was asked for. The value is
    // returned without a check against them, so the test has to set next within the range. The
    // using line above keeps the base's other Range overloads visible, which this override would
    // otherwise hide.
    int Range(int a, int b) override {
        lastLow = a;
        lastHigh = b;
        return next;
    }
    int next = 0;
    int lastLow = 0;
    int lastHigh = 0;
};

class TitleViewsTest : public WidgetTests::WidgetFixture {
protected:
    // The template has to be registered before this call, because it is looked up by its path. One
    // frame runs before the component is fetched, so the caller gets a view that has already been
    // through a frame.
    template <class T>
    Engine::Handle<T> Place(const char* path) {
        const auto root = Engine::Instantiate(Engine::Templates::Find(path), canvas->transform());
        Frames(1);
        return root->GetComponent<T>();
    }
    // A finger down and lifted in the next frame, with no frame after it.
    void PressAndRelease() {
        source->Press(0, Screen());
        Frames(1);
        source->Release(0);
        Frames(1);
    }

    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    // Members are initialised in the order of their declaration, so random has to stand above the
    // scope that takes it.
    Engine::Random::ScopedShared scopedRandom{random};
};

TEST_F(TitleViewsTest, ATapSkipsTheLogoAndASecondOneThePrecautionScreenWhichStillShowsForAFrame) {
    Splash::RegisterTemplate();
    const auto splash = Place<Splash>(Splash::TemplatePath);
    // The attention pictures are built into the app.
    const char* attention = "sprites/01_permanent/title/attention";
    // The pictures have to be in place before PlayAsync starts, because the sprite is checked
    // right after StartCoroutine with no frame in between.
    std::filesystem::create_directories(Resources() / attention);
    std::filesystem::copy(std::filesystem::path(QUARN_RESOURCES_DIR) / attention, Resources() / attention);
    // Picks title_attention_img_3: the drawn number is the picture's suffix.
    random->next = 3;
    const auto run = splash->StartCoroutine(splash->PlayAsync());
    // Already set here, because the coroutine makes its draw before it first waits. The upper
    // bound is exclusive, so 1 and 6 stand for the pictures 1 to 5.
    EXPECT_EQ(random->lastLow, 1);
    EXPECT_EQ(random->lastHigh, 6) << "one of the five pictures";
    ASSERT_TRUE(splash->attention->sprite());
    EXPECT_EQ(splash->attention->sprite()->name(), "title_attention_img_3");
    EXPECT_TRUE(splash->attention->enabled());
    EXPECT_TRUE(splash->logo->ActiveSelf());
    EXPECT_FALSE(splash->precaution->ActiveSelf());

    // Press and release are kept a frame apart to show that the release is what counts as a tap.
    source->Press(0, Screen());
    Frames(1);
    EXPECT_TRUE(splash->logo->ActiveSelf()) << "a finger down skips nothing";
    source->Release(0);
    Frames(1);
    EXPECT_FALSE(splash->logo->ActiveSelf());
    EXPECT_TRUE(splash->precaution->ActiveSelf());
    // The release that skipped the logo does not skip the precaution screen.
    Frames(1);
    EXPECT_TRUE(splash->precaution->ActiveSelf());
    EXPECT_FALSE(run.IsDone());

    // A fresh press and release, unlike the one above, ends the second screen and the routine with
    // it.
    PressAndRelease();
    EXPECT_TRUE(run.IsDone());
    EXPECT_FALSE(splash->precaution->ActiveSelf());
    EXPECT_FALSE(splash->logo->ActiveSelf());
}

TEST_F(TitleViewsTest, WithoutTapsEachSplashScreenShowsForTwoSeconds) {
    Splash::RegisterTemplate();
    const auto splash = Place<Splash>(Splash::TemplatePath);
    const auto run = splash->StartCoroutine(splash->PlayAsync());
    // Two seconds are 120 frames at 60 a second. Counted from the start of the routine, the logo
    // has to go between frames 115 and 125, and the routine has to end between frames 240 and 250.
    Frames(115);
    EXPECT_TRUE(splash->logo->ActiveSelf());
    Frames(10);
    EXPECT_FALSE(splash->logo->ActiveSelf());
    EXPECT_TRUE(splash->precaution->ActiveSelf());
    Frames(115);
    EXPECT_FALSE(run.IsDone());
    Frames(10);
    EXPECT_TRUE(run.IsDone());
    EXPECT_FALSE(splash->precaution->ActiveSelf());
}

TEST_F(TitleViewsTest, TheOpeningPlaysTheTitleMusicAndReportsTheEndOfItsTimelineOnce) {
    OpeningAnimation::RegisterTemplate();
    const auto opening = Place<OpeningAnimation>(OpeningAnimation::TemplatePath);
    int completed = 0;
    opening->Play([&completed] { ++completed; });
    Frames(2);
    EXPECT_TRUE(LastFramesAt(kTitleLevel));
    // The timeline's length in frames, rounded up. The first check comes 2 + frames - 5 = frames -
    // 3 frames after the start, just before the end, and the second one 10 frames later, at frames
    // + 7.
    const int frames = static_cast<int>(std::ceil(OpeningAnimation::TimelineSeconds * 60.0));
    Frames(frames - 5);
    EXPECT_EQ(completed, 0);
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(opening->playableDirector->state(), Engine::PlayState::Stopped);
    // Long enough to show a second report, should the timeline start over or the callback stay
    // attached.
    Frames(200);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(LastFramesAt(kTitleLevel)) << "the music plays on after the animation";
}

TEST_F(TitleViewsTest, TheStripCoversTwiceItsCanvasPlusOneTileAndAtSpeedZeroStandsAtMinusOneZeroOneTileWidths) {
    BGScroller::RegisterTemplates();
    const auto root = Engine::Instantiate(Engine::Templates::Find(BGScroller::TemplatePath), canvas->transform());
    const auto scroller = root->GetComponent<BGScroller>();
    // Set before a frame runs. Without speed the offset no longer depends on the time, and each
    // tile stands at its starting place.
    scroller->ScrollSpeed = 0.0f;
    Frames(2);
    const float tile = scroller->image->rectTransform()->rect().width;
    const float width = canvas->pixelRect().width;
    const auto& tiles = scroller->duplicateds();
    // Twice the canvas width in tiles, rounded, plus one. A canvas of 1280 with tiles of 1024
    // gives 2.5, which nearbyint rounds to the even 2 in the default rounding mode, so there are 3
    // tiles.
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(std::nearbyint(2.0f * width / tile)) + 1);
    // Fewer than three tiles would leave out one of the places at minus one, zero and one tile
    // width.
    ASSERT_GE(tiles.size(), 3u);
    // The first tile is the original image itself, and the others stand beside it under the same
    // parent.
    EXPECT_EQ(tiles[0], scroller->image);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_FLOAT_EQ(tiles[i]->rectTransform()->anchoredPosition().x, tile * (static_cast<float>(i) - 1.0f)) << i;
        EXPECT_EQ(tiles[i]->transform()->parent(), scroller->image->transform()->parent()) << i;
    }
}

TEST_F(TitleViewsTest, TheStripMovesLeftAndWrapsWithThePeriodOfAllItsTiles) {
    BGScroller::RegisterTemplates();
    const auto root = Engine::Instantiate(Engine::Templates::Find(BGScroller::TemplatePath), canvas->transform());
    const auto scroller = root->GetComponent<BGScroller>();
    Frames(1);
    const float tile = scroller->image->rectTransform()->rect().width;
    const auto& tiles = scroller->duplicateds();
    // A tile comes back to its place after the whole row has passed, not after one tile width. The
    // speed is not set in this test, so the 25 units a second below have to match the template's
    // own.
    const double period = tile * static_cast<double>(tiles.size());
    // A whole period at 25 units a second, then two seconds more.
    Frames(static_cast<int>(std::lround(period / 25.0 * 60.0)) + 120);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        double x = Engine::Time::GetTime() * -25.0 + tile * static_cast<double>(i);
        // floor brings x into the range from 0 up to the period, even when it is negative, and
        // taking off one tile lets a tile leave the left edge before it wraps. With tiles of 100
        // and a period of 500, tile 0 after 22 seconds is at -550; floor(-1.1) is -2, so it
        // becomes 450 and then 350. Cutting towards zero would give -50 before the shift, outside
        // the range.
        x = x - std::floor(x / period) * period - tile;
        EXPECT_NEAR(tiles[i]->rectTransform()->anchoredPosition().x, x, 1e-2) << i;
        // The small allowance covers float rounding at the left edge, where a tile wraps.
        EXPECT_GE(tiles[i]->rectTransform()->anchoredPosition().x, -tile - 1e-3f) << i;
        EXPECT_LT(tiles[i]->rectTransform()->anchoredPosition().x, period - tile) << i;
    }
}

TEST_F(TitleViewsTest, TheTitleCallPlaysTheVoiceLineTheDrawPicks) {
    TitleCallVoices voices;
    // The loop and the range checks below count on twelve lines, so the test stops here if the
    // list changes.
    ASSERT_EQ(voices.VoiceNames.size(), 12u);
    // Voice i is heard at (i + 1) / 1024: each one sounds for one frame.
    for (std::size_t i = 0; i < voices.VoiceNames.size(); ++i) {
        // Each line gets its own level, from 1/1024 to 12/1024, so the level heard tells which
        // line played. A float holds these fractions exactly.
        WriteSound("Sounds/Voices/" + voices.VoiceNames[i], static_cast<float>(i + 1) / 1024.0f, kFrameSamples);
    }
    TitleCall call(std::make_shared<TitleCallVoices>());
    for (int i = 0; i < 12; ++i) {
        random->next = i;
        call.Play();
        EXPECT_EQ(random->lastLow, 0);
        EXPECT_EQ(random->lastHigh, 12);
        Frames(1);
        EXPECT_TRUE(LastFramesAt(static_cast<float>(i + 1) / 1024.0f))
            << voices.VoiceNames[static_cast<std::size_t>(i)];
        // The sound lasts one frame, so these two let it run out before the next line is measured.
        Frames(2);
    }
}

} // namespace
} // namespace TitleViewTests
