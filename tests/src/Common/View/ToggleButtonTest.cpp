// The toggle switch: its targets follow the state, also when the state does not
// change, and the release plays the confirmation sound.

#include "tests/src/Common/Button/ButtonFixture.h"

#include "src/Common/View/ToggleButton.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ButtonTests::ButtonFixture;
using Engine::Handle;
using Quarn::Presentation::Common::View::ToggleButton;

// Four by four pixels of four bytes each make the 64 bytes. The on and off sprites have the same
// pixels and are told apart by pointer.
std::shared_ptr<Engine::Sprite> MakeSprite(const char* name) {
    auto texture =
        std::make_shared<Engine::Texture2D>(name, 4, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(64), 255));
    return std::make_shared<Engine::Sprite>(name, texture, Engine::SpriteRect{0, 0, 4, 4}, Engine::Vector2{2, 2});
}

// Builds a switch whose sprite, position and display targets can all be read back. A test places
// it, acts on it by call or by touch, and lets ExpectState compare the toggle and every target
// with one state.
class ToggleButtonTest : public ButtonFixture {
protected:
    // A switch that starts on, with one target of each kind and two display
    // targets, all left in their off state.
    void Place() {
        auto object = MakeImageObject("Switch", canvas->transform(), {200.0f, 100.0f});
        toggle = object->AddComponent<Engine::Toggle>();
        // Turned on silently and before the ToggleButton exists, so this change reaches no target.
        toggle->SetIsOnWithoutNotify(true);
        knob = MakeImageObject("Knob", object->transform(), {50.0f, 50.0f});
        shownWhenOn = Engine::GameObject::Create<Engine::RectTransform>("OnLabel", object->transform());
        shownWhenOff = Engine::GameObject::Create<Engine::RectTransform>("OffLabel", object->transform());
        // The targets start out contradicting the toggle, which is on. ExpectState(true) can
        // therefore pass only after something has really applied them.
        knob->GetComponent<Engine::Image>()->SetSprite(off);
        knob->transform()->SetLocalPosition(offPosition);
        shownWhenOn->SetActive(false);
        toggleButton = object->AddComponent<ToggleButton>();
        toggleButton->m_SwitchSprite.targets.push_back({knob->GetComponent<Engine::Image>(), on, off});
        toggleButton->m_SwitchPosition.targets.push_back({knob->transform(), onPosition, offPosition});
        // The flag names the toggle state in which the object is shown: the first label appears
        // when on, the second when off.
        toggleButton->m_SwitchDisplay.targets.push_back({shownWhenOn, true});
        toggleButton->m_SwitchDisplay.targets.push_back({shownWhenOff, false});
        Frames(1);
    }

    // Checks the toggle as well as its targets, so neither can change without the other.
    void ExpectState(bool isOn) {
        EXPECT_EQ(isOn, toggle->isOn());
        EXPECT_EQ(isOn ? on : off, knob->GetComponent<Engine::Image>()->sprite());
        EXPECT_EQ(isOn ? onPosition : offPosition, knob->transform()->localPosition());
        EXPECT_EQ(isOn, shownWhenOn->ActiveSelf());
        EXPECT_EQ(!isOn, shownWhenOff->ActiveSelf());
    }

    std::shared_ptr<Engine::Sprite> on = MakeSprite("on");
    std::shared_ptr<Engine::Sprite> off = MakeSprite("off");
    const Engine::Vector3 onPosition{40.0f, 0.0f, 0.0f};
    const Engine::Vector3 offPosition{-40.0f, 0.0f, 0.0f};
    Handle<Engine::Toggle> toggle;
    Handle<Engine::GameObject> knob, shownWhenOn, shownWhenOff;
    Handle<ToggleButton> toggleButton;
};

TEST_F(ToggleButtonTest, SetValueChangeAppliesTheTargetsEvenWhenTheStateStays) {
    Place();
    // The component finds the Toggle on its own object; the test never hands it over.
    EXPECT_EQ(toggle, toggleButton->toggle());
    toggleButton->SetValueChange(true); // already on: the toggle reports nothing
    // Since the toggle raises no event for an unchanged value, SetValueChange has to apply the
    // targets itself.
    ExpectState(true);
    toggleButton->SetValueChange(false);
    ExpectState(false);
    // Place() has already run a frame, so this is a repeated call, and switching must work as
    // before after it.
    toggleButton->Initialize(); // once only: still one listener on the toggle
    toggleButton->SetValueChange(true);
    ExpectState(true);
}

TEST_F(ToggleButtonTest, ATapFlipsTheSwitchAndTheReleaseConfirms) {
    Place();
    Press(Centre());
    Frames(1);
    // Holding the finger down is silent; the sound belongs to the release.
    EXPECT_TRUE(LastFramesAt(0.0f));
    Release();
    // The switch started on, so one press and release turns it off, and the targets have followed
    // before the next frame runs.
    ExpectState(false);
    // The sound needs a frame after the release before it can be heard in the output.
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kOtherSeLevel)); // YesOk, once
    Frames(20);
    // A second tap brings it back on, so the switch flips each time and does not merely turn off.
    Tap(Centre());
    ExpectState(true);
}

} // namespace
