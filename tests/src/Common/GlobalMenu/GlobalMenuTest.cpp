// The global menu through real scene changes: the highlight, the taps and
// their sound, the shared current scene, scenes without a button, the
// badges, and labels that show.
#include "src/Common/GlobalMenu/View/GlobalMenu.h"
#include "src/App/Fade/FadeManager.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/Settings/DefaultFont.h"
#include "src/Data/User/Badge.h"
#include "tests/src/Common/Modal/ModalFixture.h"
#include "tests/support/FramePump.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace GlobalMenuTests {
namespace {

using Quarn::Presentation::GlobalMenu::View::GlobalMenu;
using Quarn::Presentation::GlobalMenu::View::GlobalMenuButton;

// Every menu scene builds its own menu from the template, so a menu handle belongs to the scene it
// was found in.
void BuildMenuScene(const Engine::Scene&) { Engine::Instantiate(Engine::Templates::Find(GlobalMenu::TemplatePath)); }

// The scenes named after buttons and Sandbox get a menu, while Battle gets none. The tests tell
// taps apart by the sounds played and by the menu's static current and previous scene.
class GlobalMenuTest : public ModalTests::ModalFixture {
protected:
    GlobalMenuTest() {
        // The tap sound, at the level the fixture counts by.
        const auto tap = m_root / "Sounds" / "SE" / "SE_2.wav";
        const auto bytes = ModalTests::LevelWav(kSeLevel, kSeFrames);
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before a tap can ask for the sound.
        std::ofstream(tap, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        GlobalMenu::RegisterTemplate();
        for (const char* name : {"Home", "QuestSelect", "Gacha", "Sandbox"}) {
            Engine::SceneManager::RegisterScene(name, BuildMenuScene);
        }
        Engine::SceneManager::RegisterScene("Battle", [](const Engine::Scene&) {});
        FadeManager::RegisterTemplate();
        Engine::Instantiate(Engine::Templates::Find(FadeManager::TemplatePath));
        transition = SceneTransition::Instance();
    }

    // Loads the scene directly, without the fade or the transition, then gives it three frames to
    // load and its menu time to wake.
    void Load(const char* scene) {
        Engine::SceneManager::LoadScene(scene);
        Frames(3);
    }
    void RunChange() {
        // Runs frames until the fade is over; the limit turns a change that never ends into a
        // failure instead of a hang. A failed ASSERT leaves only this helper, not the calling
        // test.
        ASSERT_TRUE(TestSupport::PumpUntil([&] { Frame(); }, [&] { return !transition->IsFading(); }, 10'000));
        Frames(3);
    }
    static Engine::Handle<GlobalMenu> Menu() {
        // Instantiate adds "(Clone)" to the template's name. In a scene without a menu the result
        // is an empty handle.
        const auto object = Engine::GameObject::Find("GlobalMenu(Clone)");
        return object ? object->GetComponent<GlobalMenu>() : Engine::Handle<GlobalMenu>();
    }
    // The selected button is the one that cannot be pressed, so the highlight is read as the
    // opposite of interactable.
    static bool On(const Engine::Handle<GlobalMenuButton>& button) { return !button->button->interactable(); }

    Engine::Handle<SceneTransition> transition;
};

TEST_F(GlobalMenuTest, AtHomeTheHomeButtonIsSelectedAndTheButtonsCarryTheirNames) {
    Load("Home");
    const auto menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(On(menu->homeButton));
    for (const auto& button :
         {menu->charaButton, menu->questButton, menu->gachaButton, menu->shopButton, menu->missionButton}) {
        EXPECT_FALSE(On(button)) << button->gameObject()->name();
    }
    for (const char* name :
         {"GlobalMenuButton_Home", "GlobalMenuButton_Chara", "GlobalMenuButton_Gacha", "GlobalMenuButton_Mission"}) {
        EXPECT_TRUE(Engine::GameObject::Find(std::string("GlobalMenu(Clone)/") + name)) << name;
    }
    EXPECT_EQ(GlobalMenu::currentScene(), eSceneName::Home);
    EXPECT_EQ(menu->homeButton->label->color(), menu->homeButton->textColor.selectedColor);
    EXPECT_TRUE(menu->homeButton->labelOutline->enabled());
    EXPECT_FALSE(menu->questButton->labelOutline->enabled());
}

TEST_F(GlobalMenuTest, ATapStartsTheChangeWithOneSoundAndMovesTheHighlightAtOnce) {
    Load("Home");
    const auto menu = Menu();
    menu->questButton->button->Press();
    // These checks run before any frame passes: the tap itself starts the fade, moves the
    // highlight and updates the static scene values, while the Home scene is still loaded.
    EXPECT_TRUE(transition->IsFading());
    EXPECT_TRUE(On(menu->questButton));
    EXPECT_FALSE(On(menu->homeButton));
    EXPECT_EQ(GlobalMenu::currentScene(), eSceneName::QuestSelect);
    EXPECT_EQ(GlobalMenu::previousScene(), eSceneName::Home);

    // A second tap before the change only clears the mark; the next one asks
    // again, which the running change ignores.
    Frames(2);
    EXPECT_EQ(SoundsPlayed(), 1);
    // This tap makes no sound, so the count stays at 1. The one after it brings the count to 2 but
    // does not change the destination.
    menu->gachaButton->button->Press();
    Frames(2);
    EXPECT_EQ(SoundsPlayed(), 1);
    menu->gachaButton->button->Press();
    RunChange();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "QuestSelect");
    EXPECT_EQ(SoundsPlayed(), 2);
    // The menu is looked up again because the old handle belonged to the Home scene. The new menu
    // marks the scene that was really loaded, not the last button tapped.
    ASSERT_TRUE(Menu());
    EXPECT_TRUE(On(Menu()->questButton));
    EXPECT_FALSE(On(Menu()->gachaButton));
}

TEST_F(GlobalMenuTest, ABattleLeavesTheHighlightAndAnUnknownSceneCountsAsHome) {
    Load("QuestSelect");
    const auto menu = Menu();
    // Battle has no button in the menu, so the highlight stays on the quest button even though the
    // change has begun.
    transition->LoadLevel(eSceneName::Battle);
    EXPECT_TRUE(On(menu->questButton));
    EXPECT_FALSE(On(menu->homeButton));
    RunChange();

    // Sandbox has a menu but no button of its own, which makes Home the fallback both for the
    // highlight and for the current scene.
    Load("Sandbox");
    EXPECT_TRUE(On(Menu()->homeButton));
    EXPECT_EQ(GlobalMenu::currentScene(), eSceneName::Home);
}

TEST_F(GlobalMenuTest, BadgesFollowTheBadgeTableWithinAFrame) {
    auto& badges = Quarn::Domain::User::Badge::Instance();
    // Set before the scene loads, so the menu must pick the badge up as it starts. The later
    // changes reach a menu that is already running, which needs one frame to show them.
    badges.SetIsShowCharaBadge(true);
    Load("Home");
    const auto menu = Menu();
    EXPECT_TRUE(menu->charaBadge->ActiveSelf());
    EXPECT_FALSE(menu->gachaBadge->ActiveSelf());
    EXPECT_FALSE(menu->missionBadge->ActiveSelf());
    badges.SetIsShowGachaBadge(true);
    badges.SetIsShowCharaBadge(false);
    Frame();
    EXPECT_TRUE(menu->gachaBadge->ActiveSelf());
    EXPECT_FALSE(menu->charaBadge->ActiveSelf());
}

TEST_F(GlobalMenuTest, EveryLabelIsReadableInTheGameFont) {
    // A line taller than its rectangle is cut away whole.
    const auto previous = Engine::Font::Default();
    // The font must be in place before the scene is loaded, so the labels are built and measured
    // with it. The previous default is restored at the end because it is global.
    Engine::Font::SetDefault(Engine::Font::Load(std::string(App::PackagedFontPath)));
    Load("Home");
    const auto menu = Menu();
    ASSERT_TRUE(menu);
    for (const auto& button : {menu->homeButton, menu->charaButton, menu->questButton, menu->gachaButton,
                               menu->shopButton, menu->missionButton}) {
        const auto& label = button->label;
        ASSERT_FALSE(label->text().empty()) << button->gameObject()->name();
        const auto rect = label->rectTransform()->rect();
        EXPECT_LE(label->preferredHeight(), rect.height) << button->gameObject()->name();
        EXPECT_LE(label->preferredWidth(), rect.width) << button->gameObject()->name();
    }
    Engine::Font::SetDefault(previous);
}

} // namespace
} // namespace GlobalMenuTests
