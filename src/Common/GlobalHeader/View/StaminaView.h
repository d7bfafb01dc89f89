#pragma once
// The header's stamina: now over the maximum with its gauge, redrawn when
// either changes, and below the maximum the countdown to the next point. While
// below the maximum it also applies, every frame, the recovery that has come
// due. The plus button opens the stamina refill dialog.

#include "src/Common/GlobalHeader/View/StaminaTimeView.h"
#include "src/Common/View/Gauge.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Quarn::Presentation::GlobalHeader::View {

class StaminaView : public Engine::Component {
public:
    Engine::Handle<Engine::Text> staminaText;
    Engine::Handle<Quarn::Presentation::Common::View::Gauge> staminaGauge;
    Engine::Handle<StaminaTimeView> _staminaTimeView;
    Engine::Handle<Engine::Button> plusButton;

    // Opens the stamina refill dialog with its sound, then plays Tap. A dialog
    // that cannot be opened is logged.
    void OnTouchPlus();
    void SetStaminaText(int max, int now);
    void SetStaminaGauge(float rate);

protected:
    void Start() override;
    void Update() override;
};

} // namespace Quarn::Presentation::GlobalHeader::View
