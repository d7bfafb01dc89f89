#pragma once
// One tab of a tab bar: a button with a key. A click calls the button callback
// (the group's OnTabChanged) with the key, then plays the tap sound. Shown
// selected or not by ChangeSelected: through the select-change callback when
// one is set (the images group), else by tinting the button's image white
// (selected) or grey.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

#include <functional>

namespace Common::UI {

class Tab : public Engine::Component {
public:
    // The tab's button; the one on the same object when the template sets none.
    Engine::Handle<Engine::Button> _button;
    int Key = 0;
    bool IsSelected = false;
    std::function<void(int)> m_buttonEvent;
    std::function<void(Tab&)> m_selectChangeEvent;

    void Initialize(int key) { Key = key; }
    void SetButtonEvent(std::function<void(int)> callback) { m_buttonEvent = std::move(callback); }
    void SetSelectChangeEvent(std::function<void(Tab&)> callback) { m_selectChangeEvent = std::move(callback); }
    void ChangeSelected(bool isSelected);
    Engine::Handle<Engine::Button> TabButton() const { return _button; }
    // The button's click handler.
    void TouchButton();

protected:
    void Awake() override;
};

} // namespace Common::UI
