// The button family driven through the event system: the press animation with
// its drag guard inside a scroll view, the long press, and the radio button.

#include "tests/src/Common/Button/ButtonFixture.h"

#include "src/Common/Button/LongPressButton.h"
#include "src/Common/Button/PushEffectButton.h"
#include "src/Common/Button/RadioButton.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ButtonTests::ButtonFixture;
using Engine::Color;
using Engine::Handle;
using Engine::Vector2;

// Frames of 1/64 s keep the step timers exact.
constexpr double kStep = 1.0 / 64.0;

// Steps run on frames of 1/64 s, so a duration of 1/8 s is exactly 8 frames and the expected frame
// counts don't depend on rounding.
class PushEffectButtonTest : public ButtonFixture {
protected:
    // A wide button inside a scroll view that follows the finger freely.
    void Place(Vector2 size = {600.0f, 120.0f}) {
        // The view and its content are the same size, so there is nothing to scroll by the usual
        // limits. Unrestricted movement lets the content follow the finger anyway, and with
        // inertia off it stays where the finger left it. The drag test relies on both when it taps
        // the moved button again.
        auto view = MakeImageObject("ScrollView", canvas->transform(), {1000.0f, 600.0f});
        scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->SetMovementType(Engine::ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        auto content = Engine::GameObject::Create<Engine::RectTransform>("Content", view->transform());
        auto contentRect = Engine::HandleCast<Engine::RectTransform>(content->transform());
        contentRect->SetSizeDelta({1000.0f, 600.0f});
        scroll->SetContent(contentRect);
        auto object = MakeImageObject("Button", content->transform(), size);
        button = object->AddComponent<Engine::Button>();
        button->onClick().AddListener([this] { ++clicks; });
        // The effect is added after the Button on the same object, and the frame at the end lets
        // the new objects run once before a test touches them.
        effect = object->AddComponent<PushEffectButton>();
        Frames(1, kStep);
    }

    float Scale() const { return effect->transform()->localScale().x; }
    Color Tint() const { return button->GetComponent<Engine::Image>()->canvasRenderer()->GetColor(); }

    Handle<Engine::ScrollRect> scroll;
    Handle<Engine::Button> button;
    Handle<PushEffectButton> effect;
    int clicks = 0;
};

// The rate is read straight after AddComponent, with no frame between, so it has to be worked out
// as the component is added; a later change of resolution needs a new object, which each pass
// makes.
TEST_F(PushEffectButtonTest, ScreenRateIsScreenPixelsPerReferencePixel) {
    struct Case {
        int width, height;
        float rate;
    };
    // The smaller of the two ratios to 1334 by 750 wins: 1920x1440 gives 1.44 by width against
    // 1.92 by height, and 2400x1080 gives 1.80 by width against 1.44 by height. Both screens of
    // the reference's own shape expect 1, even the one twice its size.
    for (const Case c : {Case{2668, 1500, 1.0f}, Case{1920, 1440, 1920.0f / 1334.0f},
                         Case{2400, 1080, 1080.0f / 750.0f}, Case{1334, 750, 1.0f}}) {
        Engine::Screen::SetResolution(c.width, c.height, true);
        auto object = MakeImageObject("Button", canvas->transform(), {100.0f, 100.0f});
        object->AddComponent<Engine::Button>();
        EXPECT_FLOAT_EQ(c.rate, object->AddComponent<PushEffectButton>()->screenRate) << c.width << "x" << c.height;
    }
}

TEST_F(PushEffectButtonTest, PressSwellsAndHoldsReleaseDipsAndReturns) {
    Place();
    Press(Centre(), kStep);
    EXPECT_EQ(PushEffectButton::State::PushDown, effect->animeCounter);
    EXPECT_EQ(Centre(), effect->touchPos);
    // Rate 8: 105 % after 1/8 s, then held.
    std::vector<float> swell{Scale()};
    // The press frame has already moved the animation one step, so swell[i] is the scale after i +
    // 1 frames, and swell[3] is four eighths of the way to 105 %. The cap of 100 ends the loop if
    // the state gets stuck.
    while (effect->animeCounter != PushEffectButton::State::None && swell.size() < 100) {
        Frames(1, kStep);
        swell.push_back(Scale());
    }
    ASSERT_EQ(9u, swell.size()); // 1/8 s is 8 frames; the 9th passes it
    EXPECT_NEAR(1.0f + 0.05f * 4.0f / 8.0f, swell[3], 1e-5f);
    EXPECT_NEAR(1.05f, swell.back(), 1e-5f);
    Frames(30, kStep);
    EXPECT_NEAR(1.05f, Scale(), 1e-5f);

    // Rate 9 down to 97 %, then rate 8 back to 100 %.
    Release(kStep);
    EXPECT_EQ(PushEffectButton::State::PushUp_1, effect->animeCounter);
    // The dip covers 0.08, from 1.05 to 0.97, and one frame at rate 9 does 9/64 of it: 1.05 -
    // 0.01125 = 1.03875.
    EXPECT_NEAR(1.05f - 0.08f * 9.0f / 64.0f, Scale(), 1e-5f);
    // Starts at 1 because the release above already ran the first frame of the dip. 1/9 s is 7.1
    // frames, so the 8th passes the end and changes the state.
    int dipFrames = 1;
    float lowest = Scale();
    while (effect->animeCounter == PushEffectButton::State::PushUp_1 && dipFrames < 100) {
        Frames(1, kStep);
        ++dipFrames;
        lowest = std::min(lowest, Scale());
    }
    EXPECT_EQ(8, dipFrames); // 1/9 s
    EXPECT_NEAR(0.97f, lowest, 1e-5f);
    int returnFrames = 0;
    while (effect->animeCounter == PushEffectButton::State::PushUp_2 && returnFrames < 100) {
        Frames(1, kStep);
        ++returnFrames;
    }
    // The return lasts exactly 8 frames, and the state changes only once the timer has gone past
    // the end, hence the 9th.
    EXPECT_EQ(9, returnFrames); // 1/8 s
    EXPECT_FLOAT_EQ(1.0f, Scale());
    EXPECT_EQ(1, clicks);
}

// After two frames the swell is at 1.0125. The release doesn't carry on from there but jumps up to
// the dip's first step, 1.03875, so a short tap shows the same dip as a long one.
TEST_F(PushEffectButtonTest, AReleaseDuringTheSwellDipsFrom105Percent) {
    Place();
    Press(Centre(), kStep);
    Frames(1, kStep);
    const float swelling = Scale();
    EXPECT_NEAR(1.0f + 0.05f * 2.0f / 8.0f, swelling, 1e-5f);
    Release(kStep);
    // The dip starts at 105 %, above where the swell had got to.
    EXPECT_NEAR(1.05f - 0.08f * 9.0f / 64.0f, Scale(), 1e-5f);
    EXPECT_GT(Scale(), swelling);
}

// The whole press is ignored, not just the click: no state, no scale and no touch position, which
// stays at zero.
TEST_F(PushEffectButtonTest, ANonInteractableButtonNeitherAnimatesNorRecordsThePress) {
    Place();
    button->SetInteractable(false);
    Press(Centre(), kStep);
    Frames(10, kStep);
    EXPECT_EQ(PushEffectButton::State::None, effect->animeCounter);
    EXPECT_FLOAT_EQ(1.0f, Scale());
    EXPECT_EQ(Vector2::Zero(), effect->touchPos);
    Release(kStep);
    EXPECT_EQ(0, clicks);
}

TEST_F(PushEffectButtonTest, StoppingOrDisablingReturnsToTheRestingScale) {
    Place();
    Press(Centre(), kStep);
    Frames(3, kStep);
    effect->stopAndReset();
    // Checked with no frame in between, so the reset has to happen inside the call rather than on
    // the next update.
    EXPECT_EQ(PushEffectButton::State::None, effect->animeCounter);
    EXPECT_FLOAT_EQ(1.0f, Scale());
    Release(kStep);
    Frames(2, kStep);
    // Two frames after the release is well short of the 8 that a dip takes. Disabling has to
    // restore the scale and clear the timer by itself, as no frame follows it.
    effect->SetEnabled(false);
    EXPECT_FLOAT_EQ(1.0f, Scale());
    EXPECT_FLOAT_EQ(0.0f, effect->animeTimer);
}

// A drag of `pixels` screen pixels to the right, in one move, then the release.
struct DragCase {
    // The limit of 100 is in reference pixels and inclusive. At 2400x1080 the rate is 1.44, so 144
    // screen pixels are exactly 100 and still click, while 146 are about 101.4 and don't.
    int width, height;
    float pixels;
    bool clicks;
};

TEST_F(PushEffectButtonTest, ADragPastOneHundredReferencePixelsBlocksTheClickWithoutTheGreyLook) {
    for (const DragCase c : {DragCase{1334, 750, 100.0f, true}, DragCase{1334, 750, 101.0f, false},
                             DragCase{2400, 1080, 144.0f, true}, DragCase{2400, 1080, 146.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.pixels);
        // The resolution has to be set before Place, because the effect takes its screen rate when
        // it is added.
        Engine::Screen::SetResolution(c.width, c.height, true);
        Frames(1, kStep);
        Place();
        clicks = 0;
        // Read before the press, since a blocked drag swaps the button's disabled colour for a
        // while; the check after the release needs the original to compare with.
        const Color disabled = button->colors().disabledColor;
        const Vector2 from = Centre();
        Press(from, kStep);
        MoveTo(from + Vector2{c.pixels, 0.0f}, kStep);
        EXPECT_TRUE(scroll->dragging()); // the drag went on to the scroll view
        // The guard works by making the button non-interactable for the rest of the press. That
        // alone would fade it to its disabled colour, which is why the tint is checked too.
        EXPECT_EQ(c.clicks, effect->clickable());
        EXPECT_EQ(c.clicks, button->interactable());
        Frames(12, kStep); // the tint's fade has ended
        EXPECT_NE(disabled, Tint());
        if (!c.clicks) {
            EXPECT_EQ(Color::white(), Tint()); // the base disabled colour, white
        }
        Release(kStep);
        EXPECT_EQ(c.clicks ? 1 : 0, clicks);
        EXPECT_FALSE(scroll->dragging());

        // Afterwards it is the button it was: its own colours, and it clicks.
        EXPECT_TRUE(button->interactable());
        EXPECT_EQ(disabled, button->colors().disabledColor);
        // kNoSavedColor marks that no colour is being kept. If a saved one stayed behind after the
        // release, the next blocked drag could not tell it from a fresh one.
        EXPECT_EQ(PushEffectButton::kNoSavedColor, effect->disableColor);
        EXPECT_EQ(PushEffectButton::State::PushUp_1, effect->animeCounter); // the release plays
        // The dip and the return take 17 frames together, so after 40 the button is at rest before
        // the second tap.
        Frames(40, kStep);
        Tap(from + Vector2{c.pixels, 0.0f}); // the content followed the finger
        EXPECT_EQ(c.clicks ? 2 : 1, clicks);
        // Removed at once rather than at the end of a frame, so that this pass's view isn't still
        // lying over the same spot when the next pass places its own.
        Engine::Object::DestroyImmediate(scroll->gameObject());
    }
}

// The cell sits inside a scroll view because a long press and a scroll begin with the same touch,
// and the component has to decide which of them it is.
class LongPressButtonTest : public ButtonFixture {
protected:
    void Place() {
        auto view = MakeImageObject("ScrollView", canvas->transform(), {1000.0f, 600.0f});
        scroll = view->AddComponent<Engine::ScrollRect>();
        auto content = Engine::GameObject::Create<Engine::RectTransform>("Content", view->transform());
        auto contentRect = Engine::HandleCast<Engine::RectTransform>(content->transform());
        contentRect->SetSizeDelta({1000.0f, 600.0f});
        scroll->SetContent(contentRect);
        auto object = MakeImageObject("Cell", content->transform(), {200.0f, 200.0f});
        object->AddComponent<Engine::Button>();
        longPress = object->AddComponent<LongPressButton>();
        // Records the real time of each repeat rather than a count, so the tests can check the
        // gaps between them.
        longPress->onLongPress.AddListener([this] { fired.push_back(Engine::Time::RealtimeSinceStartup()); });
        longPress->onPointerUp.AddListener([this] { ++ups; });
        Frames(1);
    }

    Handle<Engine::ScrollRect> scroll;
    Handle<LongPressButton> longPress;
    std::vector<double> fired;
    int ups = 0;
};

TEST_F(LongPressButtonTest, AHeldPressRepeatsAfterHalfASecondAtMostOnceAFrame) {
    Place();
    Press(Centre());
    EXPECT_TRUE(longPress->pressed());
    // Press runs a frame of its own, so this makes 24 frames, or 0.4 s at 60 frames a second,
    // short of the half second.
    Frames(23); // 0.4 s held
    EXPECT_TRUE(fired.empty());
    Release();
    EXPECT_EQ(1, ups); // every release, long press or not
    EXPECT_TRUE(fired.empty());

    // At 60 frames a second a repeat every frame once half a second has passed.
    Press(Centre());
    // With the press that is 60 frames, one second. The first half is the wait, which leaves about
    // 30 frames with one repeat each.
    Frames(59);
    EXPECT_GE(fired.size(), 25u);
    EXPECT_LE(fired.size(), 30u);
    for (std::size_t i = 1; i < fired.size(); ++i) {
        EXPECT_GT(fired[i], fired[i - 1]); // never twice in one frame
    }
    Release();
    EXPECT_EQ(2, ups);
    const std::size_t afterRelease = fired.size();
    Frames(30);
    EXPECT_EQ(afterRelease, fired.size());

    // At 240 frames a second the repeats keep 0.01 s of real time apart.
    fired.clear();
    Press(Centre(), 1.0 / 240.0);
    // A gap of 0.01 s is 2.4 frames here, so a repeat comes on every third frame at the soonest,
    // about 40 in the remaining half second. One per frame would give about 120, well over the
    // limit of 60.
    Frames(240, 1.0 / 240.0);
    ASSERT_GE(fired.size(), 20u);
    for (std::size_t i = 1; i < fired.size(); ++i) {
        EXPECT_GE(fired[i] - fired[i - 1], 0.01 - 1e-6);
    }
    EXPECT_LT(fired.size(), 60u);
    Release();
}

TEST_F(LongPressButtonTest, AMoveOfMoreThanTwentyPixelsTurnsThePressIntoADrag) {
    Place();
    const Vector2 from = Centre();
    Press(from);
    MoveTo(from + Vector2{15.0f, 0.0f}); // the event system's drag begins at 10
    MoveTo(from + Vector2{20.0f, 0.0f});
    // The distance counts from where the press began, not from the last move: 20 is still a press,
    // and one more pixel makes it a drag. Until then the scroll view hears nothing of the drag the
    // event system has already begun.
    EXPECT_TRUE(longPress->pressed());
    EXPECT_FALSE(longPress->isDrag);
    EXPECT_FALSE(scroll->dragging());
    MoveTo(from + Vector2{21.0f, 0.0f});
    EXPECT_FALSE(longPress->pressed());
    EXPECT_TRUE(longPress->isDrag);
    EXPECT_TRUE(scroll->dragging());
    Frames(60);
    EXPECT_TRUE(fired.empty());
    Release();
    EXPECT_FALSE(longPress->isDrag);
    EXPECT_FALSE(scroll->dragging());
    // The release is reported even though the press had become a drag.
    EXPECT_EQ(1, ups);
}

TEST_F(LongPressButtonTest, ClearingDropsEveryListener) {
    Place();
    // Adds a persistent listener beside the run-time one from Place, so both kinds must be gone.
    // Despite its name, ClearOnLongPress also empties onPointerUp, as the zero count of ups shows.
    longPress->onLongPress.AddPersistentListener([this] { fired.push_back(-1.0); });
    longPress->ClearOnLongPress();
    Press(Centre());
    Frames(60);
    Release();
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(0, ups);
}

class RadioButtonTest : public ButtonFixture {};

// If setting an action twice connected the click twice, one tap would flip the state on and off
// again and IsChecked would be false after the first tap.
TEST_F(RadioButtonTest, EachClickFlipsOnceSwapsColoursAndTaps) {
    auto object = MakeImageObject("Radio", canvas->transform(), {200.0f, 100.0f});
    auto radio = object->AddComponent<RadioButton>();
    radio->mButtonImage = object->GetComponent<Engine::Image>();
    radio->mRadioButton = object->AddComponent<Engine::Button>();
    radio->mRadioButton->SetTransition(Engine::Selectable::Transition::None);
    auto label = Engine::GameObject::Create<Engine::RectTransform>("Label", object->transform());
    radio->mNameText = label->AddComponent<Engine::Text>();
    const Color activeButton{1.0f, 0.5f, 0.0f, 1.0f}, inactiveButton{0.25f, 0.25f, 0.25f, 1.0f};
    const Color activeText{0.0f, 0.0f, 0.0f, 1.0f}, inactiveText{0.5f, 0.5f, 0.5f, 1.0f};
    radio->_activeButtonColor = activeButton;
    radio->_inactiveButtonColor = inactiveButton;
    radio->_activeTextColor = activeText;
    radio->_inactiveTextColor = inactiveText;
    int actions = 0;
    int laterActions = 0;
    radio->setClickAction([&] { ++actions; });
    radio->setClickAction([&] { ++laterActions; }); // replaces the action, connects nothing more
    Frames(1);

    Tap(Centre());
    EXPECT_TRUE(radio->IsChecked());
    EXPECT_EQ(0, actions);
    EXPECT_EQ(1, laterActions);
    EXPECT_EQ(activeButton, radio->mButtonImage->color());
    EXPECT_EQ(activeText, radio->mNameText->color());
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel)); // one tap sound

    Frames(20); // the sound has ended
    Tap(Centre());
    EXPECT_FALSE(radio->IsChecked());
    EXPECT_EQ(2, laterActions);
    EXPECT_EQ(inactiveButton, radio->mButtonImage->color());
    EXPECT_EQ(inactiveText, radio->mNameText->color());

    // Lets the second tap's sound run out; otherwise the silence checked below would be broken by
    // it and not by SetIsChecked.
    Frames(20);
    radio->SetIsChecked(true);
    EXPECT_EQ(activeButton, radio->mButtonImage->color());
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f)); // silent, and no action
    EXPECT_EQ(2, laterActions);
}

} // namespace
