/*
 * Implements what the endpoints share: the time and hash helpers of ServerState, the route lookup
 * and the JSON envelope around an answer. A handler works on a Context and reads form fields
 * through Field; Success or Failure then builds the Answer. Both stamp it with ServerTime, whose
 * clock a test can supply through Options.
 */
#include "tools/local-server/Routes.h"
#include "tools/local-server/ServerState.h"

#include "engine/crypto/Md5.h"

#include <algorithm>
#include <ctime>

namespace LocalServer {

// -- the shared state

ServerState::ServerState(Options options_, ServerSettings settings_)
    : options(std::move(options_)), settings(std::move(settings_)), accounts(options.dataDir + "/accounts.db"),
      master(options.resourcesDir + "/master"), content(options.bundlesDir, settings.pad, options.dataDir),
      lowestAppVersion(options.lowestAppVersion) {}

std::chrono::system_clock::time_point ServerState::Now() const {
    return options.clock ? options.clock() : std::chrono::system_clock::now();
}

// Gives UTC, whatever the time zone of the machine: the epoch becomes "1970-01-01 00:00:00".
// Fractions of a second are lost.
std::string ServerState::Text(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// The salt goes after the uuid. CheckIdentity compares the result with the "User-hash" header, so
// the client has to join the two in the same order.
std::string ServerState::UidHash(const std::string& uuid) const {
    return Engine::Crypto::Md5Hex(uuid + settings.checkSalt);
}

// -- routes

void RouteTable::Add(Route route) {
    // A route with the same method and path is replaced in place, so Find has at most one match.
    const auto same = std::find_if(m_routes.begin(), m_routes.end(),
                                   [&](const Route& r) { return r.method == route.method && r.path == route.path; });
    if (same != m_routes.end()) {
        *same = std::move(route);
    } else {
        m_routes.push_back(std::move(route));
    }
}

// The pointer leads into m_routes itself, so it must not be kept across an Add.
const Route* RouteTable::Find(const std::string& method, const std::string& path) const {
    const auto found = std::find_if(m_routes.begin(), m_routes.end(),
                                    [&](const Route& r) { return r.method == method && r.path == path; });
    return found == m_routes.end() ? nullptr : &*found;
}

// Lets Api tell a wrong method (405) from an unknown path (404).
bool RouteTable::HasPath(const std::string& path) const {
    return std::any_of(m_routes.begin(), m_routes.end(), [&](const Route& r) { return r.path == path; });
}

// A field sent empty gives an empty string, a missing one nullopt.
std::optional<std::string> Context::Field(const std::string& name) const {
    if (!request.has_param(name.c_str())) return std::nullopt;
    return request.get_param_value(name.c_str());
}

// -- the envelope

Answer Success(const Context& context, nlohmann::json result, const UserUpdate& update) {
    const ServerState& state = context.state;
    nlohmann::json envelope = {
        {"Code", 0},
        {"Message", ""},
        {"ServerTime", state.NowText()},
        {"MasterVersionSum", state.master.VersionSum()},
        {"AssetBundleVersion", state.options.assetBundleVersion},
        {"AdvAssetBundleVersion", state.options.advAssetBundleVersion},
    };
    // With an empty update the key is left out, not sent as an empty object.
    if (!update.Empty()) {
        envelope["UserUpdate"] = {
            {"UpdateNames", update.updateNames}, {"RefreshNames", update.refreshNames}, {"User", update.user}};
    }
    envelope["Result"] = std::move(result);
    return Answer{200, envelope.dump(), "application/json; charset=utf-8"};
}

// Takes the state and not a Context, so it can answer before a Context exists. The code and the
// HTTP status are independent: an identity refusal can carry 100409 with status 200.
Answer Failure(const ServerState& state, int code, const std::string& message, int status) {
    const nlohmann::json envelope = {{"Code", code}, {"Message", message}, {"ServerTime", state.NowText()}};
    return Answer{status, envelope.dump(), "application/json; charset=utf-8"};
}

} // namespace LocalServer
