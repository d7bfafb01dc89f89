#pragma once
// Fits the background frame to the safe area, once: on the first frame that
// finds the safe-area scale data (trying again each frame until it exists),
// when that data reports a changed scale, the frame is scaled by the smaller
// panel scale rate s and moved up by (h − s × h) / 2 (h its height setting),
// so that it stays centred on the shrunk panel. Then it never runs again.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace Common::UI {

class BackgroundCanvas : public Engine::Component {
public:
    Engine::Handle<Engine::RectTransform> _frame;
    bool _isInitialize = false;

protected:
    void Update() override;
};

} // namespace Common::UI
