// The button that plays an effect on its clicks, heard on the mixer.

#include "tests/src/App/Sound/SoundFixture.h"

#include "src/App/Common/UI/ButtonSe.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace {

using SoundTests::SoundFixture;

class ButtonSeTest : public SoundFixture {
protected:
    void SetUp() override { PlaceManager(); }

    Engine::Handle<Engine::Button> MakeButton(std::optional<Sound::SE> se) {
        auto object = Engine::GameObject::Create("Button");
        auto button = object->AddComponent<Engine::Button>();
        // Added to an inactive object, so that the effect is chosen before it wakes.
        object->SetActive(false);
        const auto sound = object->AddComponent<Common::UI::ButtonSe>();
        if (se) sound->_onClickedSe = *se;
        object->SetActive(true);
        return button;
    }
};

TEST_F(ButtonSeTest, EveryClickSoundsAndANonInteractableButtonIsSilent) {
    const auto tap = MakeButton(std::nullopt); // Tap unless chosen
    const auto ok = MakeButton(Sound::SE::Gacha2);
    int heard = 0;
    tap->onClick().AddListener([&] { ++heard; });

    tap->Press();
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel));
    Frames(20);
    tap->Press();
    ok->Press();
    Frames(1);
    EXPECT_TRUE(LastFramesAt(kTapLevel + kAwakenedLevel));
    EXPECT_EQ(heard, 2);
    Frames(20);

    tap->SetInteractable(false);
    tap->Press();
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f));
    EXPECT_EQ(heard, 2);

    // Gone with its component: the button clicks on without a sound.
    tap->SetInteractable(true);
    Engine::Object::DestroyImmediate(tap->gameObject()->GetComponent<Common::UI::ButtonSe>());
    tap->Press();
    Frames(1);
    EXPECT_TRUE(LastFramesAt(0.0f));
    EXPECT_EQ(heard, 3);
}

} // namespace
