/*
 * Keeps the menu's highlight and badges in step with the game and turns taps into scene changes. A
 * tap only asks SceneTransition to load a scene; the highlight moves when its preLoadLevel event
 * arrives, which first records the new scene and then switches the buttons. Start sets every
 * button from the active scene, and Update compares the badge table with what was last shown. The
 * recorded pair of scenes is shared by all menus, so a new menu continues from where the last one
 * left it.
 */
#include "src/Common/GlobalMenu/View/GlobalMenu.h"

#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/Sound/SoundManager.h"
#include "src/Data/User/Badge.h"

#include "engine/base/ProcessState.h"
#include "engine/core/SceneManager.h"

namespace Quarn::Presentation::GlobalMenu::View {

namespace {

struct SharedScenes {
    eSceneName current = eSceneName::Title;
    eSceneName previous = eSceneName::Title;
};

Engine::ProcessGlobal<SharedScenes> s_Scenes{"the global menu's scenes"};

void Show(const Engine::Handle<Engine::GameObject>& badge, bool shown) {
    if (badge) badge->SetActive(shown);
}

} // namespace

// -- GlobalMenuButton

void GlobalMenuButton::Start() {
    if (badge) badge->SetActive(false);
}

void GlobalMenuButton::Switch(bool isOn) {
    // The selected button is the one that cannot be pressed, hence the negation.
    if (button) button->SetInteractable(!isOn);
    if (label) label->SetColor(isOn ? textColor.selectedColor : textColor.unselectedColor);
    if (labelOutline) labelOutline->SetEnabled(isOn);
    if (iconAnim) iconAnim->SetEnabled(isOn);
}

// -- GlobalMenu

eSceneName GlobalMenu::currentScene() { return s_Scenes.Get().current; }
eSceneName GlobalMenu::previousScene() { return s_Scenes.Get().previous; }

// The old current scene has to be saved before it is overwritten. Recording the same scene twice
// makes both equal: Home to Shop gives previous Home, and a second Shop gives previous Shop.
void GlobalMenu::ChangeNowScene(eSceneName scene) {
    SharedScenes& scenes = s_Scenes.Get();
    scenes.previous = scenes.current;
    scenes.current = scene;
}

bool GlobalMenu::IsSameNextScene(eSceneName scene) { return scene == s_Scenes.Get().current; }

// Tests and marks in one call, so a caller that decides not to go on must clear the mark itself.
bool GlobalMenu::IsPushed() {
    if (_buttonTouched) return true;
    _buttonTouched = true;
    return false;
}

void GlobalMenu::Awake() {
    // The handles are copied once, so they must be assigned before Awake runs; Start and
    // SwitchButtons work from this list.
    buttonList = {homeButton, charaButton, questButton, gachaButton, shopButton, missionButton};
    for (const auto& menuButton : buttonList) {
        if (!menuButton || !menuButton->button) continue;
        // The handle is captured by copy and tested again at the tap, when the scene name is read
        // too.
        const Engine::Handle<GlobalMenuButton> target = menuButton;
        menuButton->button->OnClickAsObservable()
            .Subscribe([this, target] {
                if (target) TouchGlobalButton(target->SceneName());
            })
            .AddTo(*this);
    }
    if (const auto transition = SceneTransition::Instance()) {
        transition->preLoadLevel()
            .Subscribe([this](const eSceneName& target) {
                // This order matters: SwitchButtons finds the button to turn off through
                // previousScene(), which ChangeNowScene sets.
                ChangeNowScene(target);
                SwitchButtons(target);
            })
            .AddTo(*this);
    }
}

void GlobalMenu::Start() {
    const auto parsed = SceneNames::Parse(Engine::SceneManager::GetActiveScene().name());
    // An active scene whose name does not parse counts as Home.
    const eSceneName scene = parsed.value_or(eSceneName::Home);
    for (const auto& menuButton : buttonList) {
        if (menuButton) menuButton->Switch(menuButton->SceneName() == scene);
    }
    ChangeNowScene(scene);
    m_framesSinceStart = 0;
}

void GlobalMenu::Update() {
    const auto& badges = Quarn::Domain::User::Badge::Instance();
    const bool chara = badges.IsShowCharaBadge();
    const bool gacha = badges.IsShowGachaBadge();
    const bool mission = badges.IsShowMissionBadge();
    // The remembered states start empty, and an empty optional differs from both true and false,
    // so the first update sets all three badges. Later ones touch a badge only when its state
    // changes.
    if (m_charaShown != chara) Show(charaBadge, chara);
    if (m_gachaShown != gacha) Show(gachaBadge, gacha);
    if (m_missionShown != mission) Show(missionBadge, mission);
    m_charaShown = chara;
    m_gachaShown = gacha;
    m_missionShown = mission;
    // Two frames after the start the three badges are set once more, whatever
    // a button's own start did to its badge.
    if (m_framesSinceStart >= 0 && ++m_framesSinceStart == 2) ShowBadges();
}

void GlobalMenu::ShowBadges() {
    const auto& badges = Quarn::Domain::User::Badge::Instance();
    Show(charaBadge, badges.IsShowCharaBadge());
    Show(gachaBadge, badges.IsShowGachaBadge());
    Show(missionBadge, badges.IsShowMissionBadge());
}

void GlobalMenu::TouchGlobalButton(eSceneName scene) {
    if (IsPushed()) {
        _buttonTouched = false;
        return;
    }
    // IsPushed has just marked a tap; as no load follows, the mark is cleared or the next tap
    // would be dropped.
    if (IsSameNextScene(scene)) {
        _buttonTouched = false;
        return;
    }
    Sound::SoundManager::Instance()->PlaySe(Sound::SE::Tap);
    if (const auto transition = SceneTransition::Instance()) transition->LoadLevel(scene);
}

void GlobalMenu::SwitchButtons(eSceneName scene) {
    const auto opens = [this](eSceneName target) -> Engine::Handle<GlobalMenuButton> {
        for (const auto& menuButton : buttonList) {
            if (menuButton && menuButton->SceneName() == target) return menuButton;
        }
        return {};
    };
    const auto next = opens(scene);
    // A scene without a button in the menu leaves the highlight where it is.
    if (!next) return;
    const eSceneName previous = previousScene();
    const auto before = opens(previous);
    if (!before) return;
    next->Switch(true);
    // With both scenes the same, switching the previous button off would undo the line above.
    if (previous == eSceneName::None || previous == scene) return;
    before->Switch(false);
}

} // namespace Quarn::Presentation::GlobalMenu::View
