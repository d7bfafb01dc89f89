#pragma once
// Blinks a canvas group: from its first frame its alpha runs to 0 over
// _blinkInterval seconds with _easeType and back, for ever. The tween ends
// with the group.

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"

namespace Common::UI {

class BlinkAnimation : public Engine::Component {
public:
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    float _blinkInterval = 1.0f;
    Engine::Ease _easeType = Engine::Ease::Linear;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Tween m_blink;
};

} // namespace Common::UI
