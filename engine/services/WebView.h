#pragma once
// The embedded web view: a browser view the platform draws over the engine's
// screen, with request headers of the client's own and text messages that a
// page posts to the client.
//
// WebViewComponent owns one native view (IWebViewNative) from Init until the
// component is destroyed. Before Init every operation is dropped: there is no
// view to take it. The native view is made by the installed factory; without
// one it is the headless view (HeadlessWebView), which fetches each page
// through engine/net with the custom headers and draws a plain panel with the
// page's title inside the margins. A real browser replaces it by installing its
// own factory.
//
// Page messages: a page posts a text through the bridge the browser provides
// ("QuarnBridge.postMessage(text)" in page scripts); the browser hands it to
// PostMessageFromPage, which runs the message callback. Headless, nothing runs
// page scripts: the host (the scripted input, tests) posts the messages.
//
// Process-wide factory (reset between tests); main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class WebRequest;
class Text;

// Margins in screen pixels, inwards from each edge of the screen.
struct WebViewMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool relative = false;

    friend bool operator==(const WebViewMargins&, const WebViewMargins&) = default;
};

struct WebViewCallbacks {
    // A text a page posted.
    std::function<void(const std::string&)> message;
    // The address of a load that finished, whatever its outcome.
    std::function<void(const std::string&)> loaded;
};

// What the component asks of the platform's browser view.
class IWebViewNative {
public:
    virtual ~IWebViewNative() = default;
    virtual void ClearCustomHeaders() = 0;
    // Adds a header every later page load carries, after those added before.
    virtual void AddCustomHeader(std::string_view name, std::string_view value) = 0;
    virtual void LoadURL(std::string_view url) = 0;
    virtual void SetMargins(const WebViewMargins& margins) = 0;
    virtual void SetVisibility(bool visible) = 0;
    // Once a frame while the component lives.
    virtual void Poll() {}
};

using WebViewFactory = std::function<std::unique_ptr<IWebViewNative>(WebViewCallbacks)>;

class WebViewComponent : public Component {
public:
    // The maker of the native views of the components initialised from now
    // on; null puts the headless view back.
    static void SetFactory(WebViewFactory factory);

    // Makes the native view, with the page messages going to onMessage and the
    // finished loads to onLoaded. A second call is ignored.
    void Init(std::function<void(const std::string&)> onMessage, std::function<void(const std::string&)> onLoaded);
    bool IsInitialized() const noexcept { return static_cast<bool>(m_native); }

    void ClearCustomHeaders();
    void AddCustomHeader(std::string_view name, std::string_view value);
    void LoadURL(std::string_view url);
    void SetMargins(const WebViewMargins& margins);
    void SetVisibility(bool visible);

    // A page's message, as the browser's bridge hands it over. Dropped before Init.
    void PostMessageFromPage(std::string_view text);

    // The native view; null before Init.
    IWebViewNative* native() const noexcept { return m_native.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<IWebViewNative> m_native;
    WebViewCallbacks m_callbacks;
};

// The web view where the platform has no browser: each load is a GET of the
// address with the custom headers, in the order added; the answer's status and
// body are kept, and the load-finished callback runs when the request is done
// (also when it failed: status 0). A load replaces the one in flight. While
// visible it draws a plain panel, with the page's <title> (or its address while
// loading) inside its margins, on a screen-space canvas of its own.
class HeadlessWebView final : public IWebViewNative {
public:
    // The sorting order of its canvas: over the dialogs, under the overlay.
    static constexpr int kSortingOrder = 30000;

    explicit HeadlessWebView(WebViewCallbacks callbacks);
    ~HeadlessWebView() override;
    HeadlessWebView(const HeadlessWebView&) = delete;
    HeadlessWebView& operator=(const HeadlessWebView&) = delete;

    void ClearCustomHeaders() override;
    void AddCustomHeader(std::string_view name, std::string_view value) override;
    void LoadURL(std::string_view url) override;
    void SetMargins(const WebViewMargins& margins) override;
    void SetVisibility(bool visible) override;
    void Poll() override;

    const std::vector<std::pair<std::string, std::string>>& customHeaders() const noexcept { return m_headers; }
    // The address of the last load asked for.
    const std::string& url() const noexcept { return m_url; }
    bool isLoading() const noexcept;
    // The finished load's status (0 for a transport failure) and body.
    int status() const noexcept { return m_status; }
    const std::string& body() const noexcept { return m_body; }
    // The text of the body's <title> element, without surrounding white space.
    std::string title() const;
    const WebViewMargins& margins() const noexcept { return m_margins; }
    bool visible() const noexcept { return m_visible; }
    // The text the panel shows now; empty when nothing is drawn.
    std::string shownText() const;

private:
    void UpdatePanel();

    WebViewCallbacks m_callbacks;
    std::vector<std::pair<std::string, std::string>> m_headers;
    std::unique_ptr<WebRequest> m_request;
    std::string m_url;
    int m_status = 0;
    std::string m_body;
    WebViewMargins m_margins;
    bool m_visible = false;
    Handle<GameObject> m_panelRoot;
    Handle<GameObject> m_panel;
    Handle<Text> m_text;
};

} // namespace Engine
