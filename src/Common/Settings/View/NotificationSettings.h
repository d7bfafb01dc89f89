#pragma once
// The push notification switch of the settings dialog: on exactly when the
// stored push switch is 1; a change stores 1 or 0 in the local user data.

#include "src/Common/View/ToggleButton.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Quarn::Presentation::Settings::View {

class NotificationSettings : public Engine::Component {
public:
    Engine::Handle<Quarn::Presentation::Common::View::ToggleButton> toggleButton;

    void Init();
    void OnValueChanged(bool isOn);
};

} // namespace Quarn::Presentation::Settings::View
