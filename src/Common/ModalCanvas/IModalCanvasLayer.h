#pragma once
// The dialog canvases, one per layer. Registered app-wide (App::Locator) before
// the modal system, which asks it for the panel a new dialog goes under.

#include "src/Common/ModalCanvas/Layer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Quarn::Common::ModalCanvas {

class IModalCanvasLayer {
public:
    virtual ~IModalCanvasLayer() = default;
    // The object named "Panel" directly under the layer's canvas; the canvas is
    // made from its template on the first call for the layer.
    virtual Engine::Handle<Engine::GameObject> GetCanvasPanel(Layer layer) = 0;
};

} // namespace Quarn::Common::ModalCanvas
