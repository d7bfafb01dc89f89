/*
 * Drives a Button with simulated pointer input and with direct calls, and checks its click
 * listeners, its click stream, when a press counts, and its tint. Every test starts from the one
 * button that the fixture builds on a canvas. Input enters through Tap, Drag or the fixture's
 * source; after a change to source, Frame must run before the result is read. Setters such as
 * SetInteractable are checked without a Frame, since their effect has to show at once.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasRenderer.h"
#include "tests/engine/ui/EventsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class ButtonTest : public UiEventsTest::EventsFixture {
protected:
    ButtonTest() {
        auto canvas = MakeCanvas("Canvas");
        auto rect = MakeRect("Button", canvas->transform(), {0, 0}, {200, 80});
        rect->gameObject()->AddComponent<Image>();
        button = rect->gameObject()->AddComponent<Button>();
        Frame();
    }

    // ClicksAsAStream destroys the button, so that test must not use this handle afterwards.
    Handle<Button> button;
};

TEST_F(ButtonTest, RemoveAllListenersKeepsWhatTheTemplateWired) {
    std::vector<std::string> calls;
    static_cast<void>(button->onClick().AddPersistentListener([&] { calls.push_back("template"); }));
    static_cast<void>(button->onClick().AddListener([&] { calls.push_back("code"); }));
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"template", "code"}));

    // A screen that initialises twice: one code listener afterwards.
    for (int i = 0; i < 2; ++i) {
        // Each pass drops the code listener of the pass before, so two passes leave one "again"
        // and not two. The persistent listener is untouched.
        button->onClick().RemoveAllListeners();
        static_cast<void>(button->onClick().AddListener([&] { calls.push_back("again"); }));
    }
    calls.clear();
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"template", "again"}));
    EXPECT_EQ(button->onClick().GetPersistentEventCount(), 1U);
    // Persistent listeners are counted apart: one of each kind gives 1 here, not 2.
    EXPECT_EQ(button->onClick().GetListenerCount(), 1U);
}

TEST_F(ButtonTest, ClicksAsAStream) {
    int clicks = 0;
    {
        // Subscribing adds one ordinary listener to onClick, and the end of this scope takes it
        // off again. Pointer taps and Press from code both reach it, which makes 2.
        Rx::Disposable subscription = button->OnClickAsObservable().Subscribe([&](Rx::Unit) { ++clicks; });
        Tap(kCentre);
        button->Press();
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(button->onClick().GetListenerCount(), 1U);
    }
    // Disposed: its listener is gone.
    EXPECT_EQ(button->onClick().GetListenerCount(), 0U);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);

    // A subscription that outlives its button does nothing when disposed.
    Rx::Disposable late = button->OnClickAsObservable().Subscribe([&](Rx::Unit) { ++clicks; });
    Object::Destroy(button->gameObject());
    Frame();
    late.Dispose();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressFromCodeNeedsAnInteractableButton) {
    int clicks = 0;
    static_cast<void>(button->onClick().AddListener([&] { ++clicks; }));
    button->SetInteractable(false);
    button->Press();
    button->SetInteractable(true);
    // The button is interactable again by now, so this Press is stopped by the disabled state
    // alone.
    button->SetEnabled(false);
    button->Press();
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AReleaseAwayFromTheButtonDoesNotClick) {
    int clicks = 0;
    static_cast<void>(button->onClick().AddListener([&] { ++clicks; }));
    // Held and moved off (no drag handler takes it), released outside.
    Drag(kCentre, kCentre + Vector2{300, 0}, 3);
    EXPECT_EQ(clicks, 0);
    // Moved off and back on again before the release: still a click.
    source->Press(0, kCentre);
    // A Frame after each step lets the pointer be seen outside the button before it comes back;
    // without it the way out could go unnoticed.
    Frame();
    source->Move(0, kCentre + Vector2{300, 0});
    Frame();
    source->Move(0, kCentre);
    Frame();
    source->Release(0);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheTintFollowsThePointerAndTheSelection) {
    ColorBlock colors;
    // Without a fade the full tint is there after a single Frame; otherwise the checks could read
    // a colour halfway.
    colors.fadeDuration = 0.0f;
    colors.colorMultiplier = 2.0f; // channels are clamped to 1
    button->SetColors(colors);
    auto renderer = button->GetComponent<Image>()->canvasRenderer();
    EXPECT_EQ(renderer->GetColor(), Color::white());
    source->Press(0, kCentre);
    Frame();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    // Repeats the clamping: a red of 0.6 would double to 1.2 and be expected as 1.
    const float pressed = std::min(colors.pressedColor.r * 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(renderer->GetColor().r, pressed);
    source->Release(0);
    Frame();
    // The press selected it.
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), button->gameObject());
    // A press elsewhere clears the selection.
    Tap({10, 10});
    // The point lies off the button, so the tap only takes the selection away.
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_FALSE(eventSystem->currentSelectedGameObject());
    button->SetInteractable(false);
    EXPECT_EQ(renderer->GetColor(), Color::white()); // 0.78 × 2 and 0.5 × 2 clamp to 1
    colors.colorMultiplier = 0.5f;
    button->SetColors(colors);
    // A multiplier below 1 makes the disabled tint visible, as nothing clamps: an alpha of 0.5
    // becomes 0.25. SetColors must repaint the current state for this to hold.
    EXPECT_FLOAT_EQ(renderer->GetColor().a, colors.disabledColor.a * 0.5f);
    // Disabling the widget leaves the graphic untinted.
    button->SetEnabled(false);
    EXPECT_EQ(renderer->GetColor(), Color::white());
}

} // namespace
