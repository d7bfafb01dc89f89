#pragma once
// A lottery's details and cautions, one tab each, for one lineup. The tab bar's own
// first selection comes before the web view is made and is dropped; the first
// page loads once the dialog has opened.

#include "src/Api/Url/UrlDefine.h"
#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"
#include "src/Common/UI/TabImagesGroup.h"

#include "engine/core/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Quarn::Presentation::WebView::View {
class WebViewObject;
} // namespace Quarn::Presentation::WebView::View

namespace Quarn::Presentation::WebView::Modal {

class ModalGachaWebView : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        explicit Parameters(int iGachaLineupId) : GachaLineupId(iGachaLineupId) {}
        int GachaLineupId = 0;

        std::string TemplateName() const override { return "Templates/WebView/Modal/ModalGachaWebView"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Normal;
        }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    enum class eType : int { Detail = 0, Warning = 1 };

    ModalGachaWebView();
    void LoadURL(int key);
    void DisplayFirstView();

    Engine::Handle<View::WebViewObject> _webView;
    Engine::Handle<::Common::UI::TabImagesGroup> _tabGroup;
    std::shared_ptr<Parameters> _parameters;
    std::map<eType, UrlDefine::Kind> urlKindDict;
};

} // namespace Quarn::Presentation::WebView::Modal
