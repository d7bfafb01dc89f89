#pragma once
// One button of the global menu: the scene it opens, shown selected (not
// tappable, label in the selected colour, outline and icon animation on) while
// that scene is current. Its badge starts hidden.

#include "src/App/SceneManager/SceneName.h"

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

namespace Quarn::Presentation::GlobalMenu::View {

class GlobalMenuButton : public Engine::Component {
public:
    struct TextColor {
        Engine::Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
        Engine::Color unselectedColor{0.6f, 0.6f, 0.6f, 1.0f};
    };

    eSceneName sceneName = eSceneName::Home;
    TextColor textColor;
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::Text> label;
    Engine::Handle<Engine::Outline> labelOutline;
    Engine::Handle<Engine::GameObject> badge;
    Engine::Handle<Engine::Animator> iconAnim;

    const Engine::Handle<Engine::Button>& Button() const noexcept { return button; }
    eSceneName SceneName() const noexcept { return sceneName; }

    void Switch(bool isOn);

protected:
    void Start() override;
};

} // namespace Quarn::Presentation::GlobalMenu::View
