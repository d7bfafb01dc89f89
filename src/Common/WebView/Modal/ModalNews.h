/*
 * Maps the key of the selected tab to a kind in the URL table and loads that kind's address, so
 * switching tabs reuses one web view.
 */
#pragma once
// The notices, one tab a category; always opens on the updates once it has opened.

#include "src/Api/Url/UrlDefine.h"
#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"
#include "src/Common/UI/TabImagesGroup.h"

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

class ModalNews : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        explicit Parameters(std::function<void()> iCloseAction) : CloseAction(std::move(iCloseAction)) {}
        // May be empty; it is tested before the call made on closing.
        std::function<void()> CloseAction;

        std::string TemplateName() const override { return "Templates/WebView/Modal/ModalNews"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Webview;
        }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    // The values are the tab positions: MakeTabs keys the tabs in label order, so a new value
    // needs a label at the same place and an entry in urlKindDict.
    enum class eType : int { Update = 0, Maintenance = 1, Bug = 2 };

    ModalNews();
    // The tab bar's selection: loads the page of tab `key`.
    void LoadURL(int key);
    // Prepares the web view before it selects tab 0, because that selection is what loads the
    // first page.
    void DisplayFirstView();

    Engine::Handle<View::WebViewObject> webView;
    Engine::Handle<::Common::UI::TabImagesGroup> tabGroup;
    // Filled by the constructor; a key without an entry loads nothing.
    std::map<eType, UrlDefine::Kind> urlKindDict;
};

} // namespace Quarn::Presentation::WebView::Modal
