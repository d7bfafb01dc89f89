#pragma once
// The web view of the page dialogs: the embedded web view placed over the
// screen area of its own interface rectangle, loading server pages with the
// client's identity headers and opening in the device's browser the links a
// page hands to it.
//
//   webView->Init();                       // once, before the first load
//   webView->LoadURL(address);             // headers, load, margins, shown
//
// Until Init every operation does nothing, so a load asked for earlier is
// dropped. The native view goes with the component. Main thread only.

#include "engine/core/Handle.h"
#include "engine/services/WebView.h"

#include <string>
#include <string_view>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Quarn::Presentation::WebView::View {

class WebViewObject : public Engine::WebViewComponent {
public:
    // Marks the web view's area while the template is edited; switched off
    // when the component wakes.
    Engine::Handle<Engine::Image> rangeView;

    // Makes the native view: page messages go to OnCallBack, finished loads
    // to OnLoaded.
    void Init();
    // Sets the headers for `url`, loads it and shows the view where its
    // rectangle is now. Dropped before Init.
    void LoadURL(const std::string& url);
    // A page's message: a JSON object whose "link" action opens its "data"
    // address in the browser, when that is an absolute http or https address.
    void OnCallBack(const std::string& message);
    void OnLoaded(const std::string& /*url*/) {}

protected:
    void Awake() override;
};

// Screen margins of interface rectangles.
class WebViewUtils {
public:
    WebViewUtils() = delete;

    struct Margins {
        Margins() = default;
        Margins(int iLeft, int iTop, int iRight, int iBottom)
            : left(iLeft), top(iTop), right(iRight), bottom(iBottom) {}
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        friend bool operator==(const Margins&, const Margins&) = default;
    };

    // The margins of the screen area the rectangle covers, in rendered-screen
    // pixels, through the camera of its nearest canvas (none for an overlay).
    static Margins ToMargins(const Engine::RectTransform& rect);
    // The same from the rectangle's top-left and bottom-right corners as
    // screen points (origin bottom left) on a screen of the given size.
    static Margins ToMargins(float topLeftX, float topLeftY, float bottomRightX, float bottomRightY, int screenWidth,
                             int screenHeight);
};

class WebViewObjectExtensions {
public:
    WebViewObjectExtensions() = delete;

    // Removes every custom header, then adds the seven identity headers
    // ("User-id", "User-uuid", "User-hash", "Device-type", "App-version",
    // "Master-version-sum", "Assetbundle-version") read now from the local user
    // data — only when `url` is an https address of the game API's own host and
    // port. Any other page loads without them, which is logged.
    static void SetHeader(Engine::WebViewComponent& view, std::string_view url);
    // SetMargins, then shows the native view.
    static void VisibleWebView(Engine::WebViewComponent& view);
    // Places the native view over the component's rectangle (relative margins on).
    static void SetMargins(Engine::WebViewComponent& view);

    // Whether `url` may carry the identity: "https://", then the host and port
    // of the game API base (port 443 when not written), then "/" or nothing.
    static bool IsIdentityAddress(std::string_view url);
};

} // namespace Quarn::Presentation::WebView::View
