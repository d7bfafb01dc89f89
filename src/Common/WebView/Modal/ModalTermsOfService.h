#pragma once
// The terms of service with agree and decline buttons; loads once the dialog has
// opened. Agreeing or declining runs its action before the dialog closes; a
// touch outside the window or the back key closes it with neither.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/ui/Button.h"

#include "engine/core/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Quarn::Presentation::WebView::View {
class WebViewObject;
} // namespace Quarn::Presentation::WebView::View

namespace Quarn::Presentation::WebView::Modal {

class ModalTermsOfService : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        explicit Parameters(std::function<void()> iCloseAction) : CloseAction(std::move(iCloseAction)) {}
        Parameters(std::function<void()> iOnApplied, std::function<void()> iOnRejected)
            : onApplied(std::move(iOnApplied)), onRejected(std::move(iOnRejected)) {}
        std::function<void()> CloseAction;
        std::function<void()> onApplied;
        std::function<void()> onRejected;

        std::string TemplateName() const override { return "Templates/WebView/Modal/ModalTermsOfService"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Webview;
        }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    void DisplayFirstView();
    void OnApply();
    void OnReject();

    Engine::Handle<View::WebViewObject> webView;
    Engine::Handle<Engine::Button> applyButton;
    Engine::Handle<Engine::Button> rejectButton;
    std::function<void()> onApplied;
    std::function<void()> onRejected;
};

} // namespace Quarn::Presentation::WebView::Modal
