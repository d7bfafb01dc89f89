#pragma once
// A check box over a button: each click flips IsChecked, shows the check image
// exactly when checked and plays the tap sound. The unit filter's buttons
// derive from it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Common::UI {

class CheckButton : public Engine::Component {
public:
    Engine::Handle<Engine::Image> _checkImage;
    // The one on the same object when the template sets none.
    Engine::Handle<Engine::Button> _button;
    bool IsChecked = false;

    virtual void OnClick();
    // Without sound.
    virtual void SetIsChecked(bool value);

protected:
    void Start() override;

private:
    void ShowCheck();
};

} // namespace Common::UI
