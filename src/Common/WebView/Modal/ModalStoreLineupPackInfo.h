/*
 * Carries a lineup number from the caller to the moment of opening, when it is appended to the
 * page's address and loaded.
 */
#pragma once
// A store pack's information page; loads once the dialog has opened.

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

class ModalStoreLineupPackInfo : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        explicit Parameters(int iLineupId) : LineupId(iLineupId) {}
        // Goes into the address as plain decimal text, with no range check here.
        int LineupId = 0;

        std::string TemplateName() const override { return "Templates/WebView/Modal/ModalStoreLineupPackInfo"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Normal;
        }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    // Takes the number as an argument because the subscription made in Initialize captures it by
    // value.
    void DisplayFirstView(int lineupId);

    // Set by the template builder; DisplayFirstView does nothing to a null handle.
    Engine::Handle<View::WebViewObject> webView;
};

} // namespace Quarn::Presentation::WebView::Modal
