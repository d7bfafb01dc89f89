/*
 * Connects a native web view to the game: it sends requests with the right headers, fits the view
 * to its rectangle and opens links that pages ask for. LoadURL sets the headers, starts the load,
 * then places and shows the view; Init must have run before it, or the header and margin steps do
 * nothing. Messages from a page arrive in OnCallBack, which acts on links alone. OriginOf serves
 * both directions: it decides whether a page gets the player's identity headers and whether a link
 * may be opened.
 */
#include "src/Common/WebView/View/WebViewObject.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

namespace Quarn::Presentation::WebView::View {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Origin {
    std::string scheme;
    std::string host;
    int port = 0;
    // Compares scheme, host and port together, so one differing part makes two origins unequal.
    friend bool operator==(const Origin&, const Origin&) = default;
};

// The scheme, host and port of an absolute address; none for anything else
// (no "://", a user part, an empty host or a port that is not a number).
std::optional<Origin> OriginOf(std::string_view url) {
    const auto separator = url.find("://");
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    Origin origin;
    origin.scheme = Lower(url.substr(0, separator));
    std::string_view rest = url.substr(separator + 3);
    // The authority ends at the first of these characters. The backslash is among them because
    // browsers treat it like a slash in web addresses.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    // Text before an '@' can look like a host while the real one follows it, so such an address is
    // refused outright.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        const std::string_view digits = authority.substr(colon + 1);
        // At most five digits means at most 99999, so stoi below cannot overflow and throw. A
        // colon with nothing after it is refused too.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            return std::nullopt;
        }
        origin.port = std::stoi(std::string(digits));
    } else {
        // Filling in the default lets an https address without a port equal the same one with
        // ":443". Other schemes get 0.
        origin.port = origin.scheme == "https" ? 443 : origin.scheme == "http" ? 80 : 0;
    }
    if (host.empty()) return std::nullopt;
    origin.host = Lower(host);
    return origin;
}

} // namespace

void WebViewObject::Awake() {
    if (rangeView) rangeView->SetEnabled(false);
}

void WebViewObject::Init() {
    // Both callbacks capture this, so they may run only while this component exists.
    WebViewComponent::Init([this](const std::string& message) { OnCallBack(message); },
                           [this](const std::string& url) { OnLoaded(url); });
}

void WebViewObject::LoadURL(const std::string& url) {
    // The headers must be in place before the request starts.
    WebViewObjectExtensions::SetHeader(*this, url);
    WebViewComponent::LoadURL(url);
    WebViewObjectExtensions::VisibleWebView(*this);
}

void WebViewObject::OnCallBack(const std::string& message) {
    // With exceptions switched off, malformed text gives a discarded value instead of throwing.
    const nlohmann::json parsed = nlohmann::json::parse(message, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Engine::Log::Warning("web view: a page message that is not a JSON object was ignored");
        return;
    }
    std::string action;
    if (const auto found = parsed.find("action"); found != parsed.end() && found->is_string()) {
        action = found->get<std::string>();
    }
    // A missing or non-string action leaves the text empty and ends here as well.
    if (action != "link") return;
    std::string data;
    if (const auto found = parsed.find("data"); found != parsed.end()) {
        // Other JSON types become their text, so the number 5 turns into "5" and then fails the
        // address check.
        data = found->is_string() ? found->get<std::string>() : found->dump();
    }
    // Quotes and control characters go before the check, so that the string checked is exactly the
    // one opened.
    data.erase(std::remove(data.begin(), data.end(), '"'), data.end());
    data.erase(std::remove_if(data.begin(), data.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
               data.end());
    const auto origin = OriginOf(data);
    if (!origin || (origin->scheme != "http" && origin->scheme != "https")) {
        Engine::Log::Warning("web view: a link that is not an http or https address was not opened");
        return;
    }
    Engine::Application::OpenURL(data);
}

WebViewUtils::Margins WebViewUtils::ToMargins(float topLeftX, float topLeftY, float bottomRightX, float bottomRightY,
                                              int screenWidth, int screenHeight) {
    // Screen points count y upwards from the bottom, while margins are distances from each edge.
    // On a 1000 by 500 screen, corners (100, 450) and (900, 50) give left 100, top 50, right 100
    // and bottom 50.
    return Margins(static_cast<int>(topLeftX), screenHeight - static_cast<int>(topLeftY),
                   screenWidth - static_cast<int>(bottomRightX), static_cast<int>(bottomRightY));
}

WebViewUtils::Margins WebViewUtils::ToMargins(const Engine::RectTransform& rect) {
    const auto canvas = Engine::Canvas::FindNearestCanvas(rect);
    Engine::Handle<Engine::Camera> camera;
    // Without a canvas the camera stays null and is passed on as null.
    if (canvas) camera = canvas->renderingCamera();
    // Lower left, upper left, upper right, lower right.
    const auto corners = rect.GetWorldCorners();
    const Engine::Vector2 topLeft = Engine::RectTransformUtility::WorldToScreenPoint(camera.Get(), corners[1]);
    const Engine::Vector2 bottomRight = Engine::RectTransformUtility::WorldToScreenPoint(camera.Get(), corners[3]);
    return ToMargins(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, Engine::Screen::width(),
                     Engine::Screen::height());
}

bool WebViewObjectExtensions::IsIdentityAddress(std::string_view url) {
    const auto page = OriginOf(url);
    const auto api = OriginOf(Const::Global::GetApiBaseUrl());
    // Requiring https for the page and equality with the API's origin means the API must use https
    // as well. Whole hosts are compared, so a longer name that merely begins with the API's host
    // does not match.
    return page && api && page->scheme == "https" && *page == *api;
}

void WebViewObjectExtensions::SetHeader(Engine::WebViewComponent& view, std::string_view url) {
    if (!view.IsInitialized()) return;
    // Cleared on every load, so that headers set for a game server page do not go along to an
    // outside page loaded next.
    view.ClearCustomHeaders();
    if (!IsIdentityAddress(url)) {
        Engine::Log::Info("web view: a page outside the game server loads without the identity headers");
        return;
    }
    const LocalUserDataController& user = GlobalData::Get().localUserData;
    view.AddCustomHeader("User-id", user.user_id());
    view.AddCustomHeader("User-uuid", user.uuid());
    view.AddCustomHeader("User-hash", user.uuid_check());
    view.AddCustomHeader("Device-type", std::to_string(user.device_type));
    view.AddCustomHeader("App-version", user.app_version);
    view.AddCustomHeader("Master-version-sum", std::to_string(user.master_version));
    view.AddCustomHeader("Assetbundle-version", std::to_string(user.assetbundle_version));
}

void WebViewObjectExtensions::VisibleWebView(Engine::WebViewComponent& view) {
    // Placed before it is shown, so the view does not appear at its previous position.
    SetMargins(view);
    view.SetVisibility(true);
}

void WebViewObjectExtensions::SetMargins(Engine::WebViewComponent& view) {
    if (!view.IsInitialized()) return;
    const auto rect = view.gameObject()->GetComponent<Engine::RectTransform>();
    // An object without a RectTransform gets default margins.
    const WebViewUtils::Margins margins = rect ? WebViewUtils::ToMargins(*rect) : WebViewUtils::Margins();
    view.SetMargins(Engine::WebViewMargins{margins.left, margins.top, margins.right, margins.bottom, true});
}

} // namespace Quarn::Presentation::WebView::View
