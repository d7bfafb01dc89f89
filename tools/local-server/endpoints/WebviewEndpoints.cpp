#include "tools/local-server/ServerState.h"
#include "tools/local-server/endpoints/Endpoints.h"

#include <array>

namespace LocalServer {

namespace {

struct Page {
    const char* path;
    const char* title;
    const char* text;
};

// Small pages of ours; nothing of a request is written into them.
constexpr std::array<Page, 10> kPages = {{
    {"TermsOfService", "利用規約", "This is the local development server. Its accounts and data are samples."},
    {"Help", "ヘルプ", "The local development server answers with sample data only."},
    {"NoticeList", "お知らせ", "There are no notices on the local development server."},
    {"PaymentService", "資金決済法に基づく表示", "The local development server sells nothing."},
    {"Trade", "特定商取引法に基づく表記", "The local development server sells nothing."},
    {"StoreLineupPackInfo", "パック内容", "The local development server has no store lineup."},
    {"DetailGachaPage", "ガチャ詳細", "The local development server has no draws."},
    {"GachaCaution", "ガチャ注意事項", "The local development server has no draws."},
    {"GachaUnitExchangeCaution", "交換注意事項", "The local development server has no exchanges."},
    {"PlayStore", "quarn", "The application's store page stands here on the game's servers."},
}};

// Every page links to the support site the way the game's pages do: through
// the bridge the client's web view gives its pages, with a "link" message the
// client opens in the browser.
constexpr const char* kSupportLink = "<script>function openSupport() { QuarnBridge.postMessage("
                                     "'{\"action\":\"link\",\"data\":\"https://support.quarn.example/\"}'); }</script>"
                                     "<p><a href=\"#\" onclick=\"openSupport(); return false;\">サポート</a></p>";

std::string Html(const Page& page) {
    return std::string("<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\"><title>") +
           page.title + "</title></head>\n<body><h1>" + page.title + "</h1><p>" + page.text + "</p>" + kSupportLink +
           "<p>quarn local development server</p></body></html>\n";
}

} // namespace

void AddWebviewEndpoints(RouteTable& routes) {
    for (const Page& page : kPages) {
        routes.Add({"GET", std::string("Webview/") + page.path, Access::Anonymous, [&page](Context&) {
                        return Answer{200, Html(page), "text/html; charset=utf-8"};
                    }});
    }
}

} // namespace LocalServer
