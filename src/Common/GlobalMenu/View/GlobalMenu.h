#pragma once
// The row of six scene buttons at the bottom of the menu scenes: home, units,
// quests, draws, shop and missions. A tap starts the change to its button's
// scene and moves the highlight at once; the current scene's button cannot be
// tapped; the unit, draw and mission buttons carry the badges of the badge
// table, followed once a frame. The current and the previous scene are shared
// by every menu, so they outlive the scenes.
//
// The menu's template, "Templates/GlobalMenu/GlobalMenu", names its buttons
// "GlobalMenuButton_" followed by Home, Chara, Quest, Gacha, Shop and Mission
// (the tutorial finds them by these names). Main thread only.

#include "src/App/SceneManager/SceneName.h"
#include "src/Common/GlobalMenu/View/GlobalMenuButton.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <optional>
#include <vector>

namespace Quarn::Presentation::GlobalMenu::View {

class GlobalMenu : public Engine::Component {
public:
    static constexpr const char* TemplatePath = "Templates/GlobalMenu/GlobalMenu";
    // Registers the template; one already registered is left as it is.
    static void RegisterTemplate();

    Engine::Handle<GlobalMenuButton> homeButton;
    Engine::Handle<GlobalMenuButton> charaButton;
    Engine::Handle<Engine::GameObject> charaBadge;
    Engine::Handle<GlobalMenuButton> questButton;
    Engine::Handle<GlobalMenuButton> gachaButton;
    Engine::Handle<Engine::GameObject> gachaBadge;
    Engine::Handle<GlobalMenuButton> shopButton;
    Engine::Handle<GlobalMenuButton> missionButton;
    Engine::Handle<Engine::GameObject> missionBadge;
    std::vector<Engine::Handle<GlobalMenuButton>> buttonList;

    // Shared by every menu; both Title at process start.
    static eSceneName currentScene();
    static eSceneName previousScene();

    void TouchGlobalButton(eSceneName scene);
    void SwitchButtons(eSceneName scene);
    static void ChangeNowScene(eSceneName scene);
    // True when a tap is pending; otherwise marks one pending and answers false.
    bool IsPushed();
    static bool IsSameNextScene(eSceneName scene);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowBadges();

    bool _buttonTouched = false;
    std::optional<bool> m_charaShown;
    std::optional<bool> m_gachaShown;
    std::optional<bool> m_missionShown;
    int m_framesSinceStart = -1;
};

} // namespace Quarn::Presentation::GlobalMenu::View
