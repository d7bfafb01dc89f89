#pragma once
// The endpoint families of the local server, one file each: each adds its
// routes to the table.

#include "tools/local-server/Routes.h"

#include <string>

namespace LocalServer {

void AddAppVersionEndpoints(RouteTable& routes); // "AppVersion"
void AddMasterdataEndpoints(RouteTable& routes); // "Masterdata/VersionList", "Masterdata"
void AddUserEndpoints(RouteTable& routes);       // "User", "Login", "Home"
void AddTakeOverEndpoints(RouteTable& routes);   // "TakeOver", "TakeOver/Check", "TakeOver/Run"
void AddWebviewEndpoints(RouteTable& routes);    // "Webview/..."
// The battle starts and results of the five quest kinds ("Stage/.../BattleStart",
// "Stage/.../BattleResult").
void AddBattleEndpoints(RouteTable& routes);

// The content server: `file` is what follows the version folder's
// "EncryptedAndroid/" ("Android", "assetbundles.csv" or a bundle name).
Answer ServeContent(ServerState& state, const std::string& file);

} // namespace LocalServer
