// The utility library's interface helpers: the long-press button (heard on the
// mixer), the colour-block and rectangle setters, and the visible-zone observer.

#include "tests/src/App/Sound/SoundFixture.h"
#include "tests/src/Common/Button/ButtonFixture.h"

#include "src/Data/ZR/ButtonExtension.h"
#include "src/Data/ZR/ButtonExtensionStatic.h"
#include "src/Data/ZR/RectTransformExtensions.h"
#include "src/Data/ZR/ViewRectObserveComponent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using SoundTests::SoundFixture;

class ButtonExtensionTest : public SoundFixture {
protected:
    void SetUp() override { PlaceManager(); }

    Engine::Handle<ZR::ButtonExtension> MakeButton() {
        return Engine::GameObject::Create<Engine::RectTransform>("Button")->AddComponent<ZR::ButtonExtension>();
    }

    // Holds for `frames` frames, the button hearing update-selected each frame.
    void Hold(ZR::ButtonExtension& button, int frames) {
        Engine::BaseEventData data;
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            button.OnUpdateSelected(data);
        }
    }

    Engine::PointerEventData m_pointer;
};

TEST_F(ButtonExtensionTest, ALongPressFiresOncePerPressWithOneTapSound) {
    auto button = MakeButton();
    int longPresses = 0;
    button->onLongPress.AddListener([&] { ++longPresses; });

    button->OnPointerDown(m_pointer);
    Hold(*button, 29); // 29/60 s
    EXPECT_EQ(0, longPresses);
    EXPECT_TRUE(LastFramesAt(0.0f));
    Hold(*button, 1); // 0.5 s
    EXPECT_EQ(1, longPresses);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel));
    Hold(*button, 120);
    EXPECT_EQ(1, longPresses);
    Frames(20);
    button->OnPointerUp(m_pointer);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f)); // the press has had its sound
    EXPECT_TRUE(button->_isEnabledLongPress);

    // A short press: nothing fires, the sound plays at the release.
    button->OnPointerDown(m_pointer);
    Hold(*button, 10);
    button->OnPointerUp(m_pointer);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel));
    EXPECT_EQ(1, longPresses);

    // The next press may long-press again.
    Frames(20);
    button->OnPointerDown(m_pointer);
    Hold(*button, 31);
    EXPECT_EQ(2, longPresses);
}

TEST_F(ButtonExtensionTest, WithoutTheEffectTheButtonIsSilent) {
    auto button = MakeButton();
    button->IsPlaySe = false;
    int longPresses = 0;
    button->onLongPress.AddListener([&] { ++longPresses; });
    button->OnPointerDown(m_pointer);
    Hold(*button, 40);
    button->OnPointerUp(m_pointer);
    button->OnPointerDown(m_pointer);
    button->OnPointerUp(m_pointer);
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f));
    EXPECT_EQ(1, longPresses);
}

// A runtime on a manual clock (the sound tests' world, without a manager).
class ZrUiHelpersTest : public SoundFixture {};

TEST_F(ZrUiHelpersTest, SameColorsLeaveTheDisabledTint) {
    auto button = Engine::GameObject::Create<Engine::RectTransform>("Button")->AddComponent<Engine::Button>();
    Engine::ColorBlock before = button->colors();
    before.colorMultiplier = 2.0f;
    before.fadeDuration = 0.3f;
    button->SetColors(before);
    const Engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    ZR::ButtonExtensionStatic::SetSameColors(*button, red);
    const Engine::ColorBlock& after = button->colors();
    EXPECT_EQ(red, after.normalColor);
    EXPECT_EQ(red, after.highlightedColor);
    EXPECT_EQ(red, after.pressedColor);
    EXPECT_EQ(red, after.selectedColor);
    EXPECT_EQ(before.disabledColor, after.disabledColor);
    EXPECT_FLOAT_EQ(2.0f, after.colorMultiplier);
    EXPECT_FLOAT_EQ(0.3f, after.fadeDuration);
    Engine::Object::DestroyImmediate(button->gameObject());
}

TEST_F(ZrUiHelpersTest, RectangleSettersChangeOneAxis) {
    auto object = Engine::GameObject::Create<Engine::RectTransform>("Rect");
    auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
    rect->SetAnchoredPosition(Engine::Vector2{3.0f, 4.0f});
    rect->SetSizeDelta(Engine::Vector2{30.0f, 40.0f});
    ZR::RectTransformExtensions::SetAnchoredPositionX(*rect, -7.0f);
    ZR::RectTransformExtensions::SetSizeDeltaWidth(*rect, 70.0f);
    EXPECT_EQ((Engine::Vector2{-7.0f, 4.0f}), rect->anchoredPosition());
    EXPECT_EQ((Engine::Vector2{70.0f, 40.0f}), rect->sizeDelta());
    Engine::Object::DestroyImmediate(object);
}

TEST_F(ZrUiHelpersTest, CallsBackAtInitialisationThenOnlyOnChanges) {
    auto zoneObject = Engine::GameObject::Create<Engine::RectTransform>("Zone");
    auto zone = Engine::HandleCast<Engine::RectTransform>(zoneObject->transform());
    zone->SetSizeDelta(Engine::Vector2{100.0f, 100.0f}); // (−50, −50) to (50, 50)
    auto targetObject = Engine::GameObject::Create<Engine::RectTransform>("Target");
    auto target = Engine::HandleCast<Engine::RectTransform>(targetObject->transform());
    target->SetSizeDelta(Engine::Vector2{40.0f, 40.0f}); // own rectangle from (−20, −20)
    target->SetAnchoredPosition(Engine::Vector2{10.0f, 10.0f});

    auto observer = zoneObject->AddComponent<ZR::ViewRectObserveComponent>();
    observer->_visibleZoneRectTransform = zone;
    std::vector<bool> calls;
    observer->Initialize(*target, [&](bool inside) { calls.push_back(inside); });
    EXPECT_EQ((std::vector<bool>{true}), calls);
    EXPECT_FLOAT_EQ(-20.0f, observer->_targetViewRect.x);
    Frames(3);
    EXPECT_EQ((std::vector<bool>{true}), calls);

    zone->SetSizeDelta(Engine::Vector2{30.0f, 30.0f}); // (−15, −15): the corner is outside
    Frames(2);
    EXPECT_EQ((std::vector<bool>{true, false}), calls);
    zone->SetSizeDelta(Engine::Vector2{60.0f, 60.0f});
    Frames(1);
    EXPECT_EQ((std::vector<bool>{true, false, true}), calls);
}

// The same button pressed by a finger through the event system, which selects
// it at the press and sends it update-selected every frame.
class ButtonExtensionEventsTest : public ButtonTests::ButtonFixture {
protected:
    Engine::Handle<ZR::ButtonExtension> Place() {
        auto button =
            MakeImageObject("Button", canvas->transform(), {200.0f, 100.0f})->AddComponent<ZR::ButtonExtension>();
        button->onLongPress.AddListener([this] { ++longPresses; });
        button->onClick().AddListener([this] { ++clicks; });
        Frames(1);
        return button;
    }
    int longPresses = 0;
    int clicks = 0;
};

TEST_F(ButtonExtensionEventsTest, OneLongPressAndOneTapSoundAPress) {
    Place();
    Press(Centre());
    Frames(28);
    EXPECT_EQ(0, longPresses);
    Frames(4); // past half a second
    EXPECT_EQ(1, longPresses);
    EXPECT_TRUE(LastFramesAt(kTapLevel)); // one tap sound, not two
    Frames(120);
    EXPECT_EQ(1, longPresses);
    Release();
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f)); // the press has had its sound

    // A tap: no long press, the click, and the sound at the release.
    Frames(20);
    Press(Centre());
    Frames(5);
    Release();
    EXPECT_EQ(1, longPresses);
    EXPECT_EQ(2, clicks); // the click is the button's own, after a long press as well
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel));
}

TEST_F(ButtonExtensionEventsTest, WithoutTheEffectNoPressIsHeard) {
    Place()->IsPlaySe = false;
    Press(Centre());
    Frames(40);
    Release();
    Tap(Centre());
    Frames(1);
    EXPECT_EQ(1, longPresses);
    EXPECT_TRUE(LastFramesAt(0.0f));
}

} // namespace
