/*
 * Shows one fixed page whose address comes from the URL table alone, so the caller has nothing to
 * pass.
 */
#pragma once
// The legal page on commercial transactions; loads once the dialog has opened.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/core/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Quarn::Presentation::WebView::View {
class WebViewObject;
} // namespace Quarn::Presentation::WebView::View

namespace Quarn::Presentation::WebView::Modal {

class ModalTrade : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        // Carries no data, yet Initialize still needs an object of this type and returns early
        // without one.
        Parameters() = default;

        std::string TemplateName() const override { return "Templates/WebView/Modal/ModalTrade"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Normal;
        }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    // Initializes the web view and then loads the page; Initialize subscribes it to the opened
    // event.
    void DisplayFirstView();

    Engine::Handle<View::WebViewObject> webView;
};

} // namespace Quarn::Presentation::WebView::Modal
