#pragma once
// A two-state button: each click flips IsChecked, swaps the colours of its image
// and label to the checked or unchecked pair, plays the tap sound and reports
// the click to OnClickAction.
//
// setClickAction connects the button's click once, however often it is called;
// a later call only replaces the action. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/UIEvent.h"

#include <functional>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

class RadioButton : public Engine::Component {
public:
    Engine::Handle<Engine::Image> mButtonImage;
    Engine::Handle<Engine::Text> mNameText;
    Engine::Handle<Engine::Button> mRadioButton;
    Engine::Color _activeButtonColor = Engine::Color::white();
    Engine::Color _inactiveButtonColor = Engine::Color::white();
    Engine::Color _activeTextColor = Engine::Color::white();
    Engine::Color _inactiveTextColor = Engine::Color::white();
    std::function<void()> OnClickAction;

    bool IsChecked() const noexcept { return m_isChecked; }

    void setClickAction(std::function<void()> action);
    // Sets the state and its colours, without sound or action.
    void SetIsChecked(bool value);

private:
    void OnClick();
    void ApplyColors();

    bool m_isChecked = false;
    // The button whose click is connected, and the listener there.
    Engine::Handle<Engine::Button> m_connectedButton;
    Engine::UIEvent<>::ListenerId m_clickListener = 0;
};
