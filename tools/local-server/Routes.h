#pragma once
// The local server's route table and what a handler works with. Each endpoint
// family adds its routes in a file of its own (endpoints/), through one Add
// function declared in endpoints/Endpoints.h.
//
// For internal use by the server's sources (it brings in the JSON library and
// the HTTP server's request type).

#include "tools/local-server/AccountStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace LocalServer {

class ServerState;

// What a route asks of the caller's identity headers.
enum class Access {
    // None: the application version and the web pages, which a fresh install
    // asks for before it has a uuid.
    Anonymous,
    // A known account (its uuid, hash and user id agree).
    Account,
    // A known account, or a device with a good hash and no user id that gets a
    // new account ("User").
    AccountOrNew,
    // A known account, or a device with a good hash and no user id taking an
    // account over.
    AccountOrNone,
};

// The user-data delta of an answer: the tables to merge, those to replace,
// and their rows by table name.
struct UserUpdate {
    std::vector<std::string> updateNames;
    std::vector<std::string> refreshNames;
    nlohmann::json user = nlohmann::json::object();

    bool Empty() const { return updateNames.empty() && refreshNames.empty(); }
};

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
};

struct Context {
    ServerState& state;
    const httplib::Request& request;
    // The caller's account; none for anonymous routes and a device without one.
    std::optional<Account> account;
    // The caller's uuid (an identified route only).
    std::string uuid;

    // A field of the form (POST) or the query (GET); none when missing.
    std::optional<std::string> Field(const std::string& name) const;
};

using Handler = std::function<Answer(Context&)>;

struct Route {
    std::string method; // "GET" or "POST"
    std::string path;   // below the API prefix ("/v1/"), or the whole path for the content server
    Access access = Access::Account;
    Handler handler;
};

class RouteTable {
public:
    void Add(Route route);
    const Route* Find(const std::string& method, const std::string& path) const;
    // A route of the path exists for some method.
    bool HasPath(const std::string& path) const;

private:
    std::vector<Route> m_routes;
};

// -- answers

// The envelope with Code 0, the result and the delta.
Answer Success(const Context& context, nlohmann::json result, const UserUpdate& update = {});
// The envelope with an error code and its message.
Answer Failure(const ServerState& state, int code, const std::string& message, int status = 200);

} // namespace LocalServer
