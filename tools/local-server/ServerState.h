#pragma once
// The state the local server's handlers share, behind one lock: the options,
// the settings, the accounts, the master tables, the content, and what the
// control interface set. For internal use by the server's sources.

#include "tools/local-server/AccountStore.h"
#include "tools/local-server/ContentStore.h"
#include "tools/local-server/LocalServer.h"
#include "tools/local-server/MasterStore.h"
#include "tools/local-server/ServerSettings.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace LocalServer {

class ServerState {
public:
    ServerState(Options options, ServerSettings settings);

    const Options options;
    const ServerSettings settings;

    // Held while a handler runs and by every control operation.
    std::mutex mutex;

    AccountStore accounts;
    MasterStore master;
    ContentStore content;

    // The address of the server itself ("https://127.0.0.1:<port>").
    std::string baseUrl;
    std::string lowestAppVersion;
    // API path -> {code, remaining answers}.
    std::map<std::string, std::pair<int, int>> failures;

    std::chrono::system_clock::time_point Now() const;
    // "yyyy-MM-dd HH:mm:ss" of a time (UTC).
    static std::string Text(std::chrono::system_clock::time_point time);
    std::string NowText() const { return Text(Now()); }
    // The identity hash of a uuid: MD5 of the uuid and the salt, lower-case hex.
    std::string UidHash(const std::string& uuid) const;
};

} // namespace LocalServer
