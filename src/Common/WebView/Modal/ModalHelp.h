/*
 * Joins the anchor a caller passes to the help page's address and loads the result into the web
 * view that the dialog's template has built.
 */
#pragma once
// The help page, at one of its in-page anchors. Loads while it opens; the close
// action runs once it has closed.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"
#include "src/Common/WebView/Repository/HelpFragment.h"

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

class ModalHelp : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        Parameters(Quarn::Domain::WebView::Repository::HelpFragment::eFragment iFragment,
                   std::function<void()> iCloseAction)
            : Fragment(iFragment), CloseAction(std::move(iCloseAction)) {}
        Quarn::Domain::WebView::Repository::HelpFragment::eFragment Fragment;
        // May be empty; Initialize tests it before calling it.
        std::function<void()> CloseAction;

        // Must be the same path that RegisterWebViewDialogTemplates uses for this class, since the
        // template is registered under that string.
        std::string TemplateName() const override { return "Templates/WebView/Modal/ModalHelp"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Normal;
        }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    // Filled in by the template builder, not by Initialize. With a null handle nothing is loaded.
    Engine::Handle<View::WebViewObject> webView;
};

} // namespace Quarn::Presentation::WebView::Modal
