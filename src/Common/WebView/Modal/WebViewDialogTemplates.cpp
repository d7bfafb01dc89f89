/*
 * Builds the object tree of each web dialog and fills in the handles its class works with.
 * RegisterWebViewDialogTemplates gives each path a builder; the builder calls MakeDialog for the
 * shared window, copies the resulting web view into the dialog and adds extras such as a title,
 * tabs or two buttons. The handles must be set here, since the dialogs' Initialize methods look
 * nothing up and skip what is null. The close button, tab bar, title and bottom buttons are placed
 * from kWindowSize, so they follow its edges when it changes.
 */
#include "src/Common/WebView/Modal/WebViewDialogTemplates.h"

#include "src/Common/Modal/DialogTemplateParts.h"

#include "src/Common/UI/Tab.h"
#include "src/Common/UI/TabGroup.h"
#include "src/Common/UI/TabImagesGroup.h"
#include "src/Common/WebView/Modal/ModalGachaWebView.h"
#include "src/Common/WebView/Modal/ModalHelp.h"
#include "src/Common/WebView/Modal/ModalNews.h"
#include "src/Common/WebView/Modal/ModalPaymentService.h"
#include "src/Common/WebView/Modal/ModalStoreLineupPackInfo.h"
#include "src/Common/WebView/Modal/ModalTermsOfService.h"
#include "src/Common/WebView/Modal/ModalTrade.h"
#include "src/Common/WebView/Modal/ModalWebView.h"
#include "src/Common/WebView/View/WebViewObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace Quarn::Presentation::WebView::Modal {

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;
using namespace Quarn::Common::Modal::TemplateParts;

constexpr Engine::Color kRange{1.0f, 1.0f, 1.0f, 0.3f};
constexpr Engine::Color kTab{0.3f, 0.45f, 0.7f, 1.0f};
constexpr Engine::Vector2 kWindowSize{1120.0f, 660.0f};

Handle<Engine::Button> MakeButton(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                                  Engine::Vector2 size, const char* text, Engine::Color colour) {
    // The qualified name is needed: the function above hides the shared one of the same name,
    // which takes the size last.
    return Quarn::Common::Modal::TemplateParts::MakeButton(name, parent, position, text, colour, size);
}

// The dialog's window over a dimmed area that closes it, with a close button,
// and the web view's rectangle inside the window, `top` pixels below its top
// edge and `bottom` above its bottom edge.
template <class T>
struct Built {
    Handle<T> dialog;
    Handle<RectTransform> window;
    Handle<View::WebViewObject> webView;
};

template <class T>
Built<T> MakeDialog(const Handle<GameObject>& root, float top, float bottom) {
    const Frame frame = MakeFrame(root, true, kWindowSize);
    const Handle<RectTransform> window = frame.window;
    // Centred 40 in from the right and top edges, at (520, 290); being 64 wide, it ends 8 short of
    // both.
    const auto close = MakeButton("CloseButton", window, {kWindowSize.x / 2 - 40.0f, kWindowSize.y / 2 - 40.0f},
                                  {64.0f, 64.0f}, "×", kNoButton);

    const Handle<RectTransform> area = Child("WebView", window, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The anchors stretch the area over the whole window and the offsets then inset it. With a top
    // of 96 and a bottom of 24 it is 1120 - 48 = 1072 wide and 660 - 120 = 540 high.
    area->SetAnchorMin({0.0f, 0.0f});
    area->SetAnchorMax({1.0f, 1.0f});
    area->SetOffsetMin({24.0f, bottom});
    area->SetOffsetMax({-24.0f, -top});
    const auto range = area->gameObject()->AddComponent<Engine::Image>();
    range->SetColor(kRange);
    // The image must not take touches meant for what lies in the window.
    range->SetRaycastTarget(false);
    const Handle<View::WebViewObject> webView = area->gameObject()->AddComponent<View::WebViewObject>();
    webView->rangeView = range;
    // Turned off here too, because Awake can do so only if rangeView is already set when it runs.
    // The rectangle itself stays in use for the web view's margins.
    range->SetEnabled(false);

    Built<T> built;
    built.window = window;
    built.webView = webView;

    built.dialog = Wire<T>(root, frame);
    built.dialog->SetCloseButton(close);
    return built;
}

// A tab bar across the window's top: a tab a label, keyed in this order.
Handle<::Common::UI::TabImagesGroup> MakeTabs(const Handle<RectTransform>& window,
                                              const std::vector<std::string>& labels) {
    const float width = 220.0f;
    const auto bar =
        Child("Tabs", window, {0.0f, kWindowSize.y / 2 - 48.0f}, {width * static_cast<float>(labels.size()), 64.0f});
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Centres the row on the bar: three tabs get x = -220, 0 and 220, two get -110 and 110.
        // The 8 taken off each tab's width is the gap between neighbours.
        const float x = (static_cast<float>(i) - (static_cast<float>(labels.size()) - 1.0f) / 2.0f) * width;
        const auto rect = Child("Tab", bar, {x, 0.0f}, {width - 8.0f, 60.0f});
        const auto image = rect->gameObject()->AddComponent<Engine::Image>();
        image->SetColor(kTab);
        const auto button = rect->gameObject()->AddComponent<Engine::Button>();
        button->SetTargetGraphic(image);
        const auto cover = Child("Cover", rect, {0.0f, 0.0f}, {width - 8.0f, 60.0f});
        const auto coverImage = cover->gameObject()->AddComponent<Engine::Image>();
        coverImage->SetColor(kDim);
        // The cover lies over the whole tab, so it must let touches through to the button.
        coverImage->SetRaycastTarget(false);
        Label("Label", rect, {0.0f, 0.0f}, {width - 8.0f, 60.0f}, 26, labels[i]);
        rect->gameObject()->AddComponent<::Common::UI::Tab>();
    }
    // The group components come after the loop, so that the tabs already exist for anything they
    // look up under the bar.
    bar->gameObject()->AddComponent<::Common::UI::TabGroup>();
    const auto images = bar->gameObject()->AddComponent<::Common::UI::TabImagesGroup>();
    images->onTextColor = Engine::Color::white();
    images->offTextColor = Engine::Color{0.7f, 0.7f, 0.7f, 1.0f};
    return images;
}

// The tab bar is centred 48 below the window's top and is 64 high, so it ends at 80 and leaves 16
// before the web view at 96.
constexpr float kTop = 96.0f;
constexpr float kBottom = 24.0f;

// Serves dialogs that need nothing but the web view. T must have a member named webView, which is
// why ModalGachaWebView, with its _webView, has a builder of its own.
template <class T>
void RegisterPlain(const char* path) {
    RegisterOnce(path, [](const Handle<GameObject>& root) {
        const auto built = MakeDialog<T>(root, kTop, kBottom);
        built.dialog->webView = built.webView;
    });
}

} // namespace

// Each path must match the TemplateName of the dialog's Parameters.
void RegisterWebViewDialogTemplates() {
    RegisterOnce("Templates/WebView/Modal/ModalWebView", [](const Handle<GameObject>& root) {
        const auto built = MakeDialog<ModalWebView>(root, kTop, kBottom);
        built.dialog->webView = built.webView;
        // Starts empty; ModalWebView::Initialize puts the caller's title in.
        built.dialog->title = Label("Title", built.window, {0.0f, kWindowSize.y / 2 - 48.0f}, {800.0f, 60.0f}, 32, "");
    });
    RegisterPlain<ModalHelp>("Templates/WebView/Modal/ModalHelp");
    RegisterPlain<ModalStoreLineupPackInfo>("Templates/WebView/Modal/ModalStoreLineupPackInfo");
    RegisterPlain<ModalPaymentService>("Templates/WebView/Modal/ModalPaymentService");
    RegisterPlain<ModalTrade>("Templates/WebView/Modal/ModalTrade");
    RegisterOnce("Templates/WebView/Modal/ModalNews", [](const Handle<GameObject>& root) {
        const auto built = MakeDialog<ModalNews>(root, kTop, kBottom);
        built.dialog->webView = built.webView;
        // The label order must follow ModalNews::eType, as the position becomes the key passed to
        // LoadURL.
        built.dialog->tabGroup = MakeTabs(built.window, {"アップデート", "メンテナンス", "不具合"});
    });
    RegisterOnce("Templates/WebView/Modal/ModalGachaWebView", [](const Handle<GameObject>& root) {
        const auto built = MakeDialog<ModalGachaWebView>(root, kTop, kBottom);
        built.dialog->_webView = built.webView;
        // Same rule with ModalGachaWebView::eType: details are key 0, cautions key 1.
        built.dialog->_tabGroup = MakeTabs(built.window, {"詳細", "注意事項"});
    });
    RegisterOnce("Templates/WebView/Modal/ModalTermsOfService", [](const Handle<GameObject>& root) {
        // The larger bottom margin makes room for the buttons: centred 60 above the window's
        // bottom and 80 high, they reach up to 100, which leaves 20 below the web view.
        const auto built = MakeDialog<ModalTermsOfService>(root, 88.0f, 120.0f);
        built.dialog->webView = built.webView;
        built.dialog->applyButton = MakeButton("ApplyButton", built.window, {170.0f, -kWindowSize.y / 2 + 60.0f},
                                               {240.0f, 80.0f}, "同意する", kButton);
        // Mirrors the agree button: at x = -170 and 170 with a width of 240, the two are 100
        // apart.
        built.dialog->rejectButton = MakeButton("RejectButton", built.window, {-170.0f, -kWindowSize.y / 2 + 60.0f},
                                                {240.0f, 80.0f}, "同意しない", kNoButton);
    });
}

} // namespace Quarn::Presentation::WebView::Modal
