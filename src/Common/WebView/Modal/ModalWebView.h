#pragma once
// A server page with a title; the page is an address of its own or a path below the
// web pages' base. Loads while it opens.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/ui/Text.h"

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

class ModalWebView : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        Parameters(std::string iUrl, std::string iTitle, bool iFullUrl)
            : Url(std::move(iUrl)), Title(std::move(iTitle)), FullUrl(iFullUrl) {}
        std::string Url;
        std::string Title;
        bool FullUrl = false;

        std::string TemplateName() const override { return "Templates/WebView/Modal/ModalWebView"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Normal;
        }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    // The address a path loads, or empty for a path that could leave the web
    // pages' folder (a scheme, "//", "..", a backslash).
    static std::string PageAddress(const std::string& url, bool fullUrl);

    Engine::Handle<View::WebViewObject> webView;
    Engine::Handle<Engine::Text> title;
};

} // namespace Quarn::Presentation::WebView::Modal
