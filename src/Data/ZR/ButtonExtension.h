#pragma once
// A button with a long press. Holding it for _longPressIntervalSeconds of real
// time (unaffected by time scaling) fires onLongPress once per press, and the
// release after a long press skips the button's own pointer-up handling. The tap
// sound plays once per press, at the long press or at the release, unless
// IsPlaySe is false. Clicks are the button's own, as for any button.

#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

namespace ZR {

class ButtonExtension : public Engine::Button, public Engine::IUpdateSelectedHandler {
public:
    Engine::UIEvent<> onLongPress;
    bool IsPlaySe = true;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnUpdateSelected(Engine::BaseEventData& eventData) override;

    float _longPressIntervalSeconds = 0.5f;
    bool _isEnabledLongPress = true;
    bool _playSe = false;
    float _beganTime = 0.0f;
    bool _isReady = false;

private:
    void PlayTapSe();
};

} // namespace ZR
