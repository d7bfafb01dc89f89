/*
 * Answers the AppVersion route, open to callers without an account, with the lowest app version in
 * the server state and one page address, built from baseUrl at each request, for both stores.
 */
#include "tools/local-server/ServerState.h"
#include "tools/local-server/endpoints/Endpoints.h"

namespace LocalServer {

void AddAppVersionEndpoints(RouteTable& routes) {
    routes.Add({"GET", "AppVersion", Access::Anonymous, [](Context& context) {
                    const std::string store = context.state.baseUrl + "/v1/Webview/PlayStore";
                    return Success(context, {{"AppVersion", context.state.lowestAppVersion},
                                             {"PlayStoreUrl", store},
                                             {"AppStoreUrl", store}});
                }});
}

} // namespace LocalServer
