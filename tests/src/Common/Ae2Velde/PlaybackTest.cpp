/*
 * Plays whole compositions on the fixture's canvas and checks what reaches the rectangles, the
 * images and the nested compositions. Some tests write chosen frames directly, others advance the
 * manual clock in 1/60 s steps, about half a composition frame each. A parent's visibility curves
 * switch its nested objects on and off, while each nested composition counts its own frames, and
 * several tests rest on that split. The first-frame and end poses matter as much as Play, since
 * they decide whether the nested components are enabled to run at all.
 */
#include "tests/src/Common/Ae2Velde/CompositionFixture.h"

#include "src/Common/Ae2Velde/LoadingImgComp.h"
#include "src/Common/Ae2Velde/QuarnBattleEndLose.h"
#include "src/Common/Ae2Velde/QuarnBattleEndWin.h"
#include "src/Common/Ae2Velde/QuarnBattleStartFix.h"

#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Ae2VeldeTest::CompositionFixture;
using AfterEffectsToVelde::AfterEffectsAnimation;

// Offers two ways to drive a composition: PlayToEnd lets the clock run it, WriteFrame puts one
// exact frame on the layers without any time passing.
class CompositionPlaybackTest : public CompositionFixture {
protected:
    // Plays until the composition's own end callback has run, at most `cap` frames.
    int PlayToEnd(AfterEffectsAnimation& composition, int cap = 400) {
        bool ended = false;
        composition.SetEndCallback([&] { ended = true; }).Play();
        int frames = 0;
        // The cap keeps a composition that does not end from hanging the test. 400 engine frames
        // are about 200 composition frames, well over the 78 of the cuts played through here.
        while (!ended && frames < cap) {
            Frame();
            ++frames;
        }
        EXPECT_TRUE(ended);
        return frames;
    }

    // Writes frame f of `composition` to its layers, as a step at that frame does.
    static void WriteFrame(AfterEffectsAnimation& composition, float f) {
        // An update writes the current frame first and advances afterwards, so a step of zero
        // seconds writes f and stays on it.
        composition.instance()->SetCurrentFrame(f);
        composition.instance()->UpdatePerFrame(0.0f);
    }
};

// The expected values are linear steps between keys. The second text moves by (-22, -2) over the
// 63 frames from 8 to 71, so frame 9 shows 1/63 of that and frame 14 shows 6/63. Its scale and
// rotation run from frame 8 to 16, hence the eighths.
TEST_F(CompositionPlaybackTest, TheDefeatAnimationPutsItsKeysOnTheRectangles) {
    auto lose = Make<Ae2Velde::QuarnBattleEndLose>("QuarnBattleEndLose");
    lose->Play();
    auto text7 = lose->GetImageLayer("battle_parts_text_7");
    auto text8 = lose->GetImageLayer("battle_parts_text_8");
    const struct {
        float frame;
        Engine::Vector2 position7, position8;
        float scale7, scale8, rotation8;
        bool visible7, visible8;
    } keys[] = {
        {0, {683, -357}, {683, -357}, 1.37f, 0.42f, -84, false, false},
        {7, {683, -357}, {683, -357}, 1.37f, 0.42f, -84, false, true},
        {9, {683, -357}, {683 - 22.0f / 63, -357 - 2.0f / 63}, 1.37f, 0.42f + 0.58f / 8, -84 - 281.0f / 8, true, true},
        {14,
         {683, -357},
         {683 - 22.0f * 6 / 63, -357 - 2.0f * 6 / 63},
         0.75f,
         0.42f + 0.58f * 6 / 8,
         -84 - 281.0f * 6 / 8,
         true,
         true},
        {16, {683, -357}, {683 - 22.0f * 8 / 63, -357 - 2.0f * 8 / 63}, 1.0f, 1.0f, -365, true, true},
        {71, {683, -357}, {661, -359}, 1.26f, 1.0f, -365, true, true},
        {74, {683 + 1030.0f * 2 / 3, -357}, {661 + 972.0f * 3 / 4, -359}, 1.0f, 1.0f, -365, true, true},
        {77.9f, {1713, -357}, {1633, -359}, 1.0f, 1.0f, -365, true, true},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.frame);
        WriteFrame(*lose, key.frame);
        const auto rect7 = text7->rectTransform();
        const auto rect8 = text8->rectTransform();
        EXPECT_NEAR(rect7->anchoredPosition().x, key.position7.x, 1e-3);
        EXPECT_NEAR(rect7->anchoredPosition().y, key.position7.y, 1e-3);
        EXPECT_NEAR(rect8->anchoredPosition().x, key.position8.x, 1e-3);
        EXPECT_NEAR(rect8->anchoredPosition().y, key.position8.y, 1e-3);
        EXPECT_NEAR(rect7->localScale().x, key.scale7, 1e-5);
        EXPECT_NEAR(rect7->localScale().y, key.scale7, 1e-5);
        EXPECT_NEAR(rect8->localScale().x, key.scale8, 1e-5);
        EXPECT_NEAR(rect8->localEulerAngles().z, key.rotation8, 1e-3);
        // An image layer is hidden by disabling the graphic, a nested layer by deactivating its
        // object, so the two kinds are read differently.
        EXPECT_EQ(text7->enabled(), key.visible7);
        EXPECT_EQ(text8->enabled(), key.visible8);
        EXPECT_EQ(lose->GetNestedLayer("quarn_battle_effect_slash")->gameObject()->ActiveSelf(), key.frame >= 1);
    }
    // The first-frame pose: anchors in the picture's pixels, at the top left.
    lose->SetFirstFrame();
    // Frame 77.9 was written last, so the checks from here on show that the pose itself puts the
    // layers back, including hiding the line again.
    EXPECT_FLOAT_EQ(text7->rectTransform()->pivot().x, 0.5f);
    EXPECT_EQ(text7->rectTransform()->anchorMin(), (Engine::Vector2{0.0f, 1.0f}));
    EXPECT_FALSE(lose->GetNestedLayer("quarn_battle_effect_line")->gameObject()->ActiveSelf());
    EXPECT_NEAR(lose->GetNestedLayer("quarn_battle_effect_slash")->transform()->localEulerAngles().z, 28.0f, 1e-4);
}

// A nested composition is not stopped by its parent's end. Only the parent's end pose, which
// disables the nested component, halts it.
TEST_F(CompositionPlaybackTest, TheStartTextRunsOnAfterTheStartAnimationEndsUntilItsEndPose) {
    auto start = Make<Ae2Velde::QuarnBattleStartFix>("QuarnBattleStartFix");
    start->SetFirstFrame();
    auto text = start->GetNestedLayer("quarn_battle_text_start");
    PlayToEnd(*start);
    EXPECT_FALSE(start->isPlaying());
    ASSERT_TRUE(text->gameObject()->ActiveSelf());
    const float atParentEnd = text->currentFrame();
    // The text is shown from parent frame 18, so it has played about 78 - 18 = 60 of its own
    // frames when the parent ends.
    EXPECT_NEAR(atParentEnd, 78 - 18, 1.5f);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    // Ten engine frames of 1/60 s add 10 * 29.970001 / 60, just under 5 composition frames,
    // although the parent no longer runs.
    EXPECT_NEAR(text->currentFrame(), atParentEnd + 10 * 29.970001f / 60, 0.01f);
    EXPECT_TRUE(text->isPlaying());
    start->SetEndFrame();
    EXPECT_FALSE(text->enabled());
    const float atEndPose = text->currentFrame();
    Frame();
    EXPECT_EQ(text->currentFrame(), atEndPose);
}

TEST_F(CompositionPlaybackTest, TheLineInsideTheVictoryAnimationStopsAtFrame78) {
    auto win = Make<Ae2Velde::QuarnBattleEndWin>("QuarnBattleEndWin");
    win->SetFirstFrame();
    auto line = win->GetNestedLayer("quarn_battle_effect_line");
    auto slash = win->GetNestedLayer("quarn_battle_effect_slash");
    win->Play();
    // Negative means not seen yet, so only the first engine frame that finds the line hidden is
    // recorded.
    float lineFrameWhenHidden = -1.0f;
    for (int i = 0; i < 200 && win->isPlaying(); ++i) {
        Frame();
        // The line is also hidden before parent frame 1. Asking for a parent frame above 70 leaves
        // that early stretch out.
        if (!line->gameObject()->ActiveSelf() && win->currentFrame() > 70 && lineFrameWhenHidden < 0) {
            lineFrameWhenHidden = line->currentFrame();
            EXPECT_GE(win->currentFrame(), 78.0f);
        }
    }
    EXPECT_FALSE(win->isPlaying());
    // The line played from parent frame 1 to 78, and rests where it was hidden.
    EXPECT_NEAR(lineFrameWhenHidden, 77.0f, 1.0f);
    // The parent played on after hiding the line, yet the line's frame is unchanged: an inactive
    // object does not advance.
    EXPECT_EQ(line->currentFrame(), lineFrameWhenHidden);
    // The slash was shown for frames 1 to 16, its whole 16-frame cut, and
    // rests where it was hidden.
    EXPECT_FALSE(slash->gameObject()->ActiveSelf());
    EXPECT_NEAR(slash->currentFrame(), 16.0f, 1.0f);
}

TEST_F(CompositionPlaybackTest, AReplayAfterTheEndPoseWithoutAFirstFramePoseLeavesTheChildrenStill) {
    auto lose = Make<Ae2Velde::QuarnBattleEndLose>("QuarnBattleEndLose");
    lose->SetFirstFrame();
    PlayToEnd(*lose);
    lose->SetEndFrame();
    auto slash = lose->GetNestedLayer("quarn_battle_effect_slash");
    auto line = lose->GetNestedLayer("quarn_battle_effect_line");
    const float slashFrame = slash->currentFrame();
    const float lineFrame = line->currentFrame();
    // Play alone runs the parent's curves again, and these activate the nested objects, but the
    // components stay disabled from the end pose and keep their old frames.
    lose->Play();
    // 60 engine frames are about 30 composition frames, so the parent is still inside its 78-frame
    // cut and the line's object is shown.
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_TRUE(lose->isPlaying());
    EXPECT_TRUE(line->gameObject()->ActiveSelf());
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(line->isPlaying());
    EXPECT_EQ(line->currentFrame(), lineFrame);
    EXPECT_EQ(slash->currentFrame(), slashFrame);

    // With the first-frame pose the children play again.
    lose->SetFirstFrame();
    lose->Play();
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_TRUE(line->isPlaying());
    // A line that had merely resumed would be near the end of its cut; a low frame shows that it
    // started over.
    EXPECT_LT(line->currentFrame(), 5.0f);
}

TEST_F(CompositionPlaybackTest, TwoComponentsOfOneClassShareOneResource) {
    auto first = Make<Ae2Velde::QuarnBattleEndLose>("QuarnBattleEndLose");
    auto second = Make<Ae2Velde::QuarnBattleEndLose>("QuarnBattleEndLose");
    first->Initialize();
    const auto resource = first->GetResource();
    // Counted before the second component is initialised and compared afterwards: using the shared
    // resource again must not append the curves a second time.
    const int curves = resource->boolCurveCount() + resource->floatCurveCount() + resource->vector2CurveCount();
    second->Initialize();
    EXPECT_EQ(second->GetResource(), resource);
    EXPECT_EQ(second->instance()->resource(), resource);
    EXPECT_EQ(resource->boolCurveCount() + resource->floatCurveCount() + resource->vector2CurveCount(), curves);
    EXPECT_EQ(first->name(), "QuarnBattleEndLose");
}

TEST_F(CompositionPlaybackTest, TheLoadingIndicatorPlaysItselfOncePerActivation) {
    auto loading = Make<Ae2Velde::LoadingImgComp>("LoadingImgComp");
    auto squares = loading->GetNestedLayer("loading_square");
    auto dots = loading->GetNestedLayer("loading_text_dot");
    // Nothing here calls Play: the component starts by itself once its object is active.
    Frame();
    EXPECT_TRUE(loading->isPlaying());
    EXPECT_TRUE(squares->isPlaying());
    EXPECT_TRUE(dots->isPlaying());
    int dotsEnded = -1;
    int squaresEnded = -1;
    // 240 engine frames are 4 s, about 120 composition frames, enough for the 90-frame parts to
    // run out.
    for (int i = 0; i < 240; ++i) {
        Frame();
        // Only the first engine frame that finds it stopped is kept, as the guard on the negative
        // start value closes after that.
        if (dotsEnded < 0 && !dots->isPlaying()) {
            dotsEnded = i;
        }
        if (squaresEnded < 0 && !squares->isPlaying()) {
            squaresEnded = i;
        }
    }
    // 51 and 90 frames of 29.97 a second, in engine frames of 1/60 s.
    EXPECT_NEAR(dotsEnded, 102, 3);
    EXPECT_NEAR(squaresEnded, 180, 3);
    EXPECT_FALSE(loading->isPlaying());
    // Resting on the pose 1/128 frame before the end; the text stays where it was posed.
    EXPECT_NEAR(dots->currentFrame(), 51.0f - 0.0078125f, 1e-4);
    const auto text = loading->GetImageLayer("loading_text_2")->rectTransform();
    EXPECT_EQ(text->anchoredPosition(), (Engine::Vector2{672.0f, -592.0f}));
    // Shown again, it starts over.
    loading->gameObject()->SetActive(false);
    // Switching the object off and on is what triggers the new start. One engine frame later the
    // dots are about half a frame in, not at their resting place near 51.
    loading->gameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(loading->isPlaying());
    EXPECT_TRUE(dots->isPlaying());
    EXPECT_LT(dots->currentFrame(), 2.0f);
}

} // namespace
