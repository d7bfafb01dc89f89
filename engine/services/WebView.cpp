/*
 * Forwards a component's calls to one native browser view and supplies the view used when no
 * factory is installed. Init makes the view and routes its callbacks through the component, and
 * Update polls it. In the headless view LoadURL starts a request, Poll notices its end, stores the
 * answer and reports the address, and UpdatePanel brings the drawn panel in line with the state.
 * The panel's objects are made when the view is first visible and destroyed with it.
 */
#include "engine/services/WebView.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

ProcessGlobal<WebViewFactory> s_Factory{"the web view factory"};

// Changes bytes one for one, so a position found in the result is valid in the original text too;
// title() depends on this.
std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which non-ASCII bytes can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

// -- WebViewComponent

void WebViewComponent::SetFactory(WebViewFactory factory) { s_Factory.Get() = std::move(factory); }

void WebViewComponent::Init(std::function<void(const std::string&)> onMessage,
                            std::function<void(const std::string&)> onLoaded) {
    // A second call changes nothing: the first view and the first callbacks stay.
    if (m_native) return;
    m_callbacks.message = std::move(onMessage);
    m_callbacks.loaded = std::move(onLoaded);
    // The native view calls back through the component, so that a callback
    // never outlives what it calls.
    WebViewCallbacks forward;
    // The callback is looked up when a message arrives, and an empty one is skipped, so Init may
    // be given no handler.
    forward.message = [this](const std::string& text) {
        if (m_callbacks.message) m_callbacks.message(text);
    };
    forward.loaded = [this](const std::string& url) {
        if (m_callbacks.loaded) m_callbacks.loaded(url);
    };
    const WebViewFactory& factory = s_Factory.Get();
    // The factory is read only here, so installing another one leaves existing views as they are.
    m_native = factory ? factory(std::move(forward)) : std::make_unique<HeadlessWebView>(std::move(forward));
}

void WebViewComponent::ClearCustomHeaders() {
    if (m_native) m_native->ClearCustomHeaders();
}

void WebViewComponent::AddCustomHeader(std::string_view name, std::string_view value) {
    if (m_native) m_native->AddCustomHeader(name, value);
}

void WebViewComponent::LoadURL(std::string_view url) {
    if (m_native) m_native->LoadURL(url);
}

void WebViewComponent::SetMargins(const WebViewMargins& margins) {
    if (m_native) m_native->SetMargins(margins);
}

void WebViewComponent::SetVisibility(bool visible) {
    if (m_native) m_native->SetVisibility(visible);
}

void WebViewComponent::PostMessageFromPage(std::string_view text) {
    // Goes straight to the stored callback, not through the native view. Testing m_native drops
    // messages before Init and after OnDestroy.
    if (m_native && m_callbacks.message) m_callbacks.message(std::string(text));
}

void WebViewComponent::Update() {
    if (m_native) m_native->Poll();
}

// Destroying the view here also ends the headless view's request and panel; later calls on the
// component find no view and are dropped.
void WebViewComponent::OnDestroy() { m_native.reset(); }

// -- HeadlessWebView

HeadlessWebView::HeadlessWebView(WebViewCallbacks callbacks) : m_callbacks(std::move(callbacks)) {}

HeadlessWebView::~HeadlessWebView() {
    m_request.reset();
    // The panel may already be going down on its own, in which case it is not destroyed a second
    // time.
    if (m_panelRoot && !m_panelRoot->IsDestroying()) Object::Destroy(m_panelRoot);
}

void HeadlessWebView::ClearCustomHeaders() { m_headers.clear(); }

void HeadlessWebView::AddCustomHeader(std::string_view name, std::string_view value) {
    m_headers.emplace_back(std::string(name), std::string(value));
}

void HeadlessWebView::LoadURL(std::string_view url) {
    m_url = std::string(url);
    // The former answer is cleared at once, so status, body and title do not describe the old page
    // while the new one loads.
    m_status = 0;
    m_body.clear();
    // Built in a local first; m_request takes it over only when all headers have been accepted.
    auto request = std::make_unique<WebRequest>(WebRequest::Get(m_url));
    try {
        for (const auto& [name, value] : m_headers) request->SetRequestHeader(name, value);
    } catch (const ArgumentException& error) {
        // A header that would break the request line is not sent at all.
        Log::ErrorFormat("web view: a header of {0} was refused: {1}", m_url, error.what());
        // A refused header still ends the load: any earlier request is dropped, the status stays
        // 0, and the loaded callback runs inside LoadURL instead of from Poll.
        m_request.reset();
        if (m_callbacks.loaded) m_callbacks.loaded(m_url);
        UpdatePanel();
        return;
    }
    // Replacing the pointer discards a request still in flight, so its end is never reported.
    m_request = std::move(request);
    m_request->Send();
    UpdatePanel();
}

void HeadlessWebView::SetMargins(const WebViewMargins& margins) {
    m_margins = margins;
    UpdatePanel();
}

void HeadlessWebView::SetVisibility(bool visible) {
    m_visible = visible;
    UpdatePanel();
}

bool HeadlessWebView::isLoading() const noexcept { return m_request != nullptr; }

void HeadlessWebView::Poll() {
    if (!m_request || !m_request->IsDone()) return;
    if (m_request->IsNetworkError()) {
        Log::WarningFormat("web view: {0} did not load: {1}", m_url, m_request->Error());
        m_status = 0;
    } else {
        m_status = static_cast<int>(m_request->ResponseCode());
        m_body = m_request->Text();
    }
    // Released before the callback runs, so isLoading() is already false there, and a LoadURL made
    // from the callback keeps its new request.
    m_request.reset();
    UpdatePanel();
    if (m_callbacks.loaded) m_callbacks.loaded(m_url);
}

// Searches a lower-case copy so that the tag matches in any case, but cuts from the original to
// keep the title's capitals. If the opening tag ends at index 6 and the closing one starts at 13,
// the cut begins at 7 and takes 13 - 6 - 1 = 6 characters. A missing piece gives an empty title.
std::string HeadlessWebView::title() const {
    const std::string lower = Lower(m_body);
    const auto open = lower.find("<title");
    if (open == std::string::npos) return {};
    const auto start = lower.find('>', open);
    if (start == std::string::npos) return {};
    const auto end = lower.find("</title", start);
    if (end == std::string::npos) return {};
    return Trim(std::string_view(m_body).substr(start + 1, end - start - 1));
}

std::string HeadlessWebView::shownText() const {
    if (!m_visible || !m_text) return {};
    return m_text->text();
}

void HeadlessWebView::UpdatePanel() {
    if (!m_visible) {
        // A view that was never visible has no panel, and hiding it does not create one.
        if (m_panelRoot) m_panelRoot->SetActive(false);
        return;
    }
    if (!m_panelRoot) {
        // The panel lives as long as this view, which its component ends: a
        // kept dialog's page stays drawn through scene loads.
        m_panelRoot = GameObject::Create<RectTransform>("WebView");
        Object::DontDestroyOnLoad(m_panelRoot);
        const auto canvas = m_panelRoot->AddComponent<Canvas>();
        canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
        canvas->SetSortingOrder(kSortingOrder);
        m_panel = GameObject::Create<RectTransform>("Page", m_panelRoot->transform());
        m_panel->AddComponent<Image>()->SetColor(Color{0.97f, 0.97f, 0.95f, 1.0f});
        const auto label = GameObject::Create<RectTransform>("Title", m_panel->transform());
        const auto labelRect = label->GetComponent<RectTransform>();
        labelRect->SetAnchorMin({0.0f, 1.0f});
        labelRect->SetAnchorMax({1.0f, 1.0f});
        labelRect->SetPivot({0.5f, 1.0f});
        // Stretched across the page but 32 pixels narrower, which leaves 16 on each side; it is 64
        // high and starts 16 below the top.
        labelRect->SetSizeDelta({-32.0f, 64.0f});
        labelRect->SetAnchoredPosition({0.0f, -16.0f});
        m_text = label->AddComponent<Text>();
        m_text->SetFontSize(28);
        m_text->SetColor(Color{0.1f, 0.1f, 0.12f, 1.0f});
        m_text->SetAlignment(TextAnchor::MiddleCenter);
        m_text->SetRaycastTarget(false);
    }
    m_panelRoot->SetActive(true);
    const auto rect = m_panel->GetComponent<RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // Set on every visible update, so new margins take effect. Right and top are negated because
    // offsets from the upper-right corner point inwards when negative: on a screen 800 wide,
    // margins of 10 left and 20 right leave 770.
    rect->SetOffsetMin({static_cast<float>(m_margins.left), static_cast<float>(m_margins.bottom)});
    rect->SetOffsetMax({-static_cast<float>(m_margins.right), -static_cast<float>(m_margins.top)});
    const std::string pageTitle = title();
    // The address also stands in for a finished page without a title, such as a failed load, whose
    // body is empty.
    m_text->SetText(isLoading() || pageTitle.empty() ? m_url : pageTitle);
}

} // namespace Engine
