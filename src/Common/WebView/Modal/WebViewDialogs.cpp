// The eight web page dialogs.
#include "src/Common/WebView/Modal/ModalGachaWebView.h"
#include "src/Common/WebView/Modal/ModalHelp.h"
#include "src/Common/WebView/Modal/ModalNews.h"
#include "src/Common/WebView/Modal/ModalPaymentService.h"
#include "src/Common/WebView/Modal/ModalStoreLineupPackInfo.h"
#include "src/Common/WebView/Modal/ModalTermsOfService.h"
#include "src/Common/WebView/Modal/ModalTrade.h"
#include "src/Common/WebView/Modal/ModalWebView.h"

#include "src/Api/Url/UrlDefine.h"
#include "src/App/Sound/SoundManager.h"
#include "src/Common/Modal/ParameterCheck.h"
#include "src/Common/WebView/View/WebViewObject.h"

#include "engine/base/Log.h"

#include <cctype>

namespace Quarn::Presentation::WebView::Modal {

namespace {

using Quarn::Common::Modal::OwnParameters;
using Quarn::Domain::WebView::Repository::HelpFragment;

// The full address of a page of the URL table; empty (logged) when the table
// lacks it.
std::string Address(UrlDefine::Kind kind) {
    const auto entry = UrlDefine::GetData(kind);
    if (!entry) {
        Engine::Log::ErrorFormat("web page {0} is not in the URL table", UrlDefine::KindName(kind));
        return {};
    }
    return entry->GetUrl();
}

// Init has to come first: on a web view that is not initialized, SetHeader and SetMargins return
// without doing anything, so the page would get neither its headers nor its place on screen.
void InitAndLoad(const Engine::Handle<View::WebViewObject>& webView, const std::string& url) {
    if (!webView) return;
    webView->Init();
    webView->LoadURL(url);
}

// Whether a path below the web pages' base starts with a scheme ("javascript:").
bool HasScheme(const std::string& path) {
    // Only a colon preceded by a letter and then letters, digits, '+', '-' or '.' counts.
    // "javascript:x" passes as a scheme; "news/1:2" does not, because of the slash before the
    // colon, nor does "1a:b", which starts with a digit.
    const auto colon = path.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // The cast keeps bytes above 0x7f from reaching isalpha as negative values, which is undefined
    // behaviour.
    if (std::isalpha(static_cast<unsigned char>(path[0])) == 0) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

} // namespace

// -- ModalWebView

std::string ModalWebView::PageAddress(const std::string& url, bool fullUrl) {
    // A full address has a scheme and "//" by nature, so the path checks below would refuse it.
    if (fullUrl) return url;
    // These are plain substring searches, so ".." is refused anywhere in the path, even inside a
    // name such as "a..b".
    if (HasScheme(url) || url.find("//") != std::string::npos || url.find("..") != std::string::npos ||
        url.find('\\') != std::string::npos) {
        return {};
    }
    return Address(UrlDefine::Kind::WebViewBase) + "/" + url;
}

// Loads straight away instead of waiting for the opened event as the tabbed dialogs do.
void ModalWebView::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    // Set before the address is checked, so a refused page still shows its title.
    if (title) title->SetText(own->Title);
    const std::string address = PageAddress(own->Url, own->FullUrl);
    // The web view is not even initialized in this case, and the window stays without a page.
    if (address.empty()) {
        Engine::Log::Error("web page dialog: a page path that leaves the web pages was refused");
        return;
    }
    InitAndLoad(webView, address);
}

// -- ModalHelp

void ModalHelp::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    // The lambda holds own, so the parameters and their action live as long as the subscription
    // does, and it needs nothing from the dialog itself.
    AddDisposable(OnClosed().Subscribe([own] {
        if (own->CloseAction) own->CloseAction();
    }));
    // The anchor is simply appended: Supporter adds "#8", while None adds nothing and leaves the
    // bare help address.
    InitAndLoad(webView, Address(UrlDefine::Kind::Help) + HelpFragment::GetFragment(own->Fragment));
}

// -- ModalNews

ModalNews::ModalNews()
    : urlKindDict{{eType::Update, UrlDefine::Kind::News_Update},
                  {eType::Maintenance, UrlDefine::Kind::News_Maintenance},
                  {eType::Bug, UrlDefine::Kind::News_Bug}} {}

void ModalNews::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    AddDisposable(OnClosed().Subscribe([own] {
        if (own->CloseAction) own->CloseAction();
    }));
    // The web view is left alone until the dialog has opened; all work on it is in
    // DisplayFirstView.
    AddDisposable(OnOpened().Subscribe([this] { DisplayFirstView(); }));
}

void ModalNews::DisplayFirstView() {
    if (webView) webView->Init();
    if (!tabGroup) return;
    // Attached only after Init, so an earlier tab selection never reaches LoadURL.
    // ForceTabChanged(0) then goes through this handler and loads the updates page.
    tabGroup->SetButtonEvent([this](int key) { LoadURL(key); });
    tabGroup->ForceTabChanged(0);
}

void ModalNews::LoadURL(int key) {
    // eType has int as its fixed underlying type, so casting any key is well defined; one outside
    // the table, such as 5, is not found and the current page stays.
    const auto found = urlKindDict.find(static_cast<eType>(key));
    if (found == urlKindDict.end() || !webView) return;
    webView->LoadURL(Address(found->second));
}

// -- ModalGachaWebView

ModalGachaWebView::ModalGachaWebView()
    : urlKindDict{{eType::Detail, UrlDefine::Kind::GachaDetailWebView},
                  {eType::Warning, UrlDefine::Kind::GachaCautionWebView}} {}

void ModalGachaWebView::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    // A typed copy beside the inherited _Parameters, so that LoadURL can read GachaLineupId
    // without a cast.
    _parameters = own;
    // Unlike in ModalNews, the handler is attached before the web view is initialized, so a
    // selection can reach LoadURL too early. DisplayFirstView selects tab 0 again after Init to
    // load the page properly.
    if (_tabGroup) _tabGroup->SetButtonEvent([this](int key) { LoadURL(key); });
    AddDisposable(OnOpened().Subscribe([this] { DisplayFirstView(); }));
}

void ModalGachaWebView::DisplayFirstView() {
    if (_webView) _webView->Init();
    if (_tabGroup) _tabGroup->ForceTabChanged(0);
}

void ModalGachaWebView::LoadURL(int key) {
    const auto found = urlKindDict.find(static_cast<eType>(key));
    if (found == urlKindDict.end() || !_webView || !_parameters) return;
    // The number follows the table's address with no separator, so lineup 12 adds just "12" and
    // the table entry must end where the number belongs.
    _webView->LoadURL(Address(found->second) + std::to_string(_parameters->GachaLineupId));
}

// -- ModalStoreLineupPackInfo

void ModalStoreLineupPackInfo::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    // Copied out so that the lambda carries the number alone and not the parameters.
    const int lineupId = own->LineupId;
    AddDisposable(OnOpened().Subscribe([this, lineupId] { DisplayFirstView(lineupId); }));
}

void ModalStoreLineupPackInfo::DisplayFirstView(int lineupId) {
    // The address is looked up on opening, not in Initialize; as with the lottery page, the number
    // is appended directly.
    InitAndLoad(webView, Address(UrlDefine::Kind::StoreLineupPackInfoWebView) + std::to_string(lineupId));
}

// -- ModalPaymentService, ModalTrade

void ModalPaymentService::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    AddDisposable(OnOpened().Subscribe([this] { DisplayFirstView(); }));
}

void ModalPaymentService::DisplayFirstView() { InitAndLoad(webView, Address(UrlDefine::Kind::PaymentServiceWebView)); }

void ModalTrade::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    AddDisposable(OnOpened().Subscribe([this] { DisplayFirstView(); }));
}

void ModalTrade::DisplayFirstView() { InitAndLoad(webView, Address(UrlDefine::Kind::TradeWebView)); }

// -- ModalTermsOfService

void ModalTermsOfService::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    // OnApply and OnReject read these members. Parameters made with the one-argument constructor
    // leave both empty, and the buttons then only close the dialog.
    onApplied = own->onApplied;
    onRejected = own->onRejected;
    if (applyButton) AddDisposable(applyButton->OnClickAsObservable().Subscribe([this] { OnApply(); }));
    if (rejectButton) AddDisposable(rejectButton->OnClickAsObservable().Subscribe([this] { OnReject(); }));
    // Runs after any kind of close, thus also after agreeing or declining. The two-argument
    // constructor leaves CloseAction empty.
    AddDisposable(OnClosed().Subscribe([own] {
        if (own->CloseAction) own->CloseAction();
    }));
    AddDisposable(OnOpened().Subscribe([this] { DisplayFirstView(); }));
}

void ModalTermsOfService::DisplayFirstView() { InitAndLoad(webView, Address(UrlDefine::Kind::TermsOfService)); }

void ModalTermsOfService::OnApply() {
    // The action runs while the dialog is still open, so it must not rely on the dialog being
    // gone.
    if (onApplied) onApplied();
    Close(true);
    // Uses no member of the dialog, so it does not depend on what Close has done to it.
    Sound::SoundManager::Instance()->PlaySe(Sound::SE::YesOk);
}

void ModalTermsOfService::OnReject() {
    if (onRejected) onRejected();
    Close(true);
}

} // namespace Quarn::Presentation::WebView::Modal
