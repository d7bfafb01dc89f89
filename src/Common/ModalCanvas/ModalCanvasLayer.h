#pragma once
// The dialog canvases: one canvas per layer, made from its template
// ("Templates/Common/ModalCanvas/...") the first time a dialog goes on that
// layer, drawn through the front camera and kept across scene changes for the
// rest of the run. Dialogs go under the canvas's direct child "Panel".
//
// Drawing order, from the bottom: Normal (100), Webview (110), the loading
// screen (150), Error (160), the scene-transition overlay (200) and
// OverTransition (300). So the loading screen stays visible behind an error
// dialog, and the transition covers everything but the dialogs meant to stay
// over it.
//
// Main thread only.

#include "src/Common/ModalCanvas/IModalCanvasLayer.h"

#include <map>
#include <string>
#include <string_view>

namespace Quarn::Common::ModalCanvas {

class ModalCanvasLayer final : public IModalCanvasLayer {
public:
    static constexpr std::string_view NormalTemplatePath = "Templates/Common/ModalCanvas/ModalCanvas";
    static constexpr std::string_view OverTransitionTemplatePath =
        "Templates/Common/ModalCanvas/ModalOverTransitionCanvas";
    static constexpr std::string_view ErrorTemplatePath = "Templates/Common/ModalCanvas/ModalErrorCanvas";
    static constexpr std::string_view WebviewTemplatePath = "Templates/Common/ModalCanvas/ModalWebviewCanvas";

    static constexpr int NormalSortingOrder = 100;
    static constexpr int WebviewSortingOrder = 110;
    static constexpr int ErrorSortingOrder = 160;
    static constexpr int OverTransitionSortingOrder = 300;

    // Registers the four canvas templates; a template already registered is
    // left as it is.
    static void RegisterTemplates();

    ModalCanvasLayer();

    // Throws Engine::ArgumentException for a layer outside the four, and
    // Engine::InvalidOperationException when the layer's template is missing or
    // has no direct child "Panel" (nothing is cached then, so a later call tries
    // again).
    Engine::Handle<Engine::GameObject> GetCanvasPanel(Layer layer) override;

private:
    std::map<Layer, Engine::Handle<Engine::GameObject>> cache;
    std::map<Layer, std::string> canvasPathDict;
};

} // namespace Quarn::Common::ModalCanvas
