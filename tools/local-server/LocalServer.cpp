/*
 * Runs the HTTPS server on a thread of its own and turns each request into an Answer. Serve logs
 * the request, waits at the gate while Hold is in force and calls Dispatch, which picks the API,
 * the bundle content or a 404. The lock state->mutex guards what answers are made from, logMutex
 * the log and gateMutex the hold flag. The code here takes them one after another, never nested,
 * so the control operations still work while requests wait at the gate.
 */
#include "tools/local-server/LocalServer.h"

#include "tools/local-server/Certificates.h"
#include "tools/local-server/Identity.h"
#include "tools/local-server/Routes.h"
#include "tools/local-server/ServerState.h"
#include "tools/local-server/endpoints/Endpoints.h"

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <regex>
#include <thread>

namespace LocalServer {

namespace {

constexpr int kCommon = 100500;
constexpr int kParamIllegal = 106002;

// The largest request body the server reads; the client's forms are far smaller.
constexpr std::size_t kMaxBodyBytes = std::size_t{64} * 1024;
constexpr const char* kApiPrefix = "/v1/";
constexpr std::size_t kMaxLogEntries = 100000;

// Capture 1 is the bundle name: "/assetbundle/000001/EncryptedAndroid/scenes" gives "scenes". The
// pattern is compiled on first use and then shared by the request threads.
const std::regex& ContentPath() {
    static const std::regex path("^/assetbundle/[0-9]{6}/EncryptedAndroid/(.+)$");
    return path;
}

} // namespace

std::string Options::DefaultResourcesDir() { return QUARN_LOCAL_SERVER_RESOURCES_DIR; }
std::string Options::DefaultBundlesDir() { return QUARN_LOCAL_SERVER_BUNDLES_DIR; }

// The HTTP handlers and the thread keep a reference to this object, so it has to stay at one
// address until the destructor has joined the thread.
struct Server::Impl {
    std::unique_ptr<ServerState> state;
    std::unique_ptr<Certificates> certificates;
    std::unique_ptr<httplib::SSLServer> http;
    std::thread thread;
    RouteTable routes;
    int port = 0;

    std::mutex logMutex;
    std::vector<std::string> log;

    std::mutex gateMutex;
    std::condition_variable gate;
    bool held = false;
    std::atomic<std::size_t> waiting{0};

    // The predicate sends a spurious wake-up back to waiting. The wait gives up gateMutex, so
    // Release can take it and more requests can queue.
    void WaitWhileHeld() {
        std::unique_lock lock(gateMutex);
        if (!held) return;
        ++waiting;
        gate.wait(lock, [this] { return !held; });
        --waiting;
    }

    Answer Api(const httplib::Request& request, const std::string& path) {
        // Looked up without the lock: the routes are filled before the server listens and are not
        // changed afterwards.
        const Route* route = routes.Find(request.method, path);
        std::lock_guard lock(state->mutex);
        if (!route) {
            return routes.HasPath(path) ? Failure(*state, kParamIllegal, "The endpoint does not take this method.", 405)
                                        : Failure(*state, kCommon, "There is no such endpoint.", 404);
        }
        // A planned failure comes before the identity check, so it also hits a request without
        // identity headers. It needs a matching route: an unknown path or a wrong method was
        // answered above and uses up no count.
        if (const auto failing = state->failures.find(path); failing != state->failures.end()) {
            // Copied first, because the erase below makes the iterator invalid.
            const int code = failing->second.first;
            // With a count of 2, the first failure leaves 1 and the second reaches 0 and drops the
            // entry, so the third request is answered normally.
            if (--failing->second.second <= 0) state->failures.erase(failing);
            return Failure(*state, code, "The answer failed as the test asked.");
        }
        Context context{*state, request, std::nullopt, std::string()};
        // An anonymous route gets a Context with no account and an empty uuid.
        if (route->access != Access::Anonymous) {
            IdentityCheck identity = CheckIdentity(*state, request, route->access);
            if (identity.code != 0) return Failure(*state, identity.code, identity.message, identity.status);
            context.account = std::move(identity.account);
            context.uuid = std::move(identity.uuid);
        }
        // The handler runs with state->mutex held, so API requests are handled one at a time.
        return route->handler(context);
    }

    Answer Dispatch(const httplib::Request& request) {
        // Searching back from position 0 tests for the prefix alone. "/v1/User" becomes the route
        // path "User".
        if (request.path.rfind(kApiPrefix, 0) == 0) {
            return Api(request, request.path.substr(std::string_view(kApiPrefix).size()));
        }
        std::smatch match;
        // Another method on a content path falls through to the 404 below.
        if (request.method == "GET" && std::regex_match(request.path, match, ContentPath())) {
            std::lock_guard lock(state->mutex);
            return ServeContent(*state, match[1].str());
        }
        std::lock_guard lock(state->mutex);
        return Failure(*state, kCommon, "There is no such endpoint.", 404);
    }

    void Serve(const httplib::Request& request, httplib::Response& response) {
        {
            // Logged before the gate, so a test finds a held request in RequestLog while it waits.
            std::lock_guard lock(logMutex);
            // A long-running server keeps the latest requests only.
            if (log.size() >= kMaxLogEntries) log.erase(log.begin(), log.begin() + kMaxLogEntries / 2);
            // At 100000 entries the oldest 50000 go first, so 50001 remain after this push.
            log.push_back(request.method + " " + request.target);
        }
        // Waits without state->mutex, so a test can change the state meanwhile; the answer is then
        // made from the state as it is after Release.
        WaitWhileHeld();
        Answer answer;
        try {
            answer = Dispatch(request);
        } catch (const std::exception&) {
            // A lock_guard inside Dispatch was released as the exception left it, so the mutex can
            // be taken again here.
            std::lock_guard lock(state->mutex);
            answer = Failure(*state, kCommon, "The server could not answer.", 500);
        }
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType.c_str());
    }

    // What the HTTP layer refused before any handler (a body over the limit, a
    // malformed request) still gets an envelope.
    void Refused(httplib::Response& response) {
        // Error answers made by Serve pass through here too; their envelope is already in the body
        // and has to stay.
        if (!response.body.empty()) return;
        std::lock_guard lock(state->mutex);
        const std::string message = response.status == 413 ? "The request is too large." : "The request is malformed.";
        const Answer answer =
            Failure(*state, response.status == 404 ? kCommon : kParamIllegal, message, response.status);
        response.set_content(answer.body, answer.contentType.c_str());
    }
};

Server::Server(Options options) : m_impl(std::make_unique<Impl>()) {
    // The options are checked before anything is written to the disk.
    if (options.dataDir.empty()) throw ServerError("local server: no data folder");
    if (options.port < 0 || options.port > 65535) throw ServerError("local server: the port is not 0 to 65535");
    if (options.keepAliveSeconds <= 0) throw ServerError("local server: the keep-alive time is not positive");
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) throw ServerError("local server: cannot make the data folder " + options.dataDir);
    // The folder holds the keys and the accounts: the owner's only.
    ::chmod(options.dataDir.c_str(), 0700);

    Impl& impl = *m_impl;
    ServerSettings settings = ServerSettings::Read(options.resourcesDir);
    // Copied because options is moved into the state below; from there on the code reads
    // impl.state->options.
    const int port = options.port;
    impl.state = std::make_unique<ServerState>(std::move(options), std::move(settings));
    impl.certificates = std::make_unique<Certificates>(impl.state->options.dataDir);

    // The routes have to be complete before the thread starts, since Api reads them without a
    // lock.
    AddAppVersionEndpoints(impl.routes);
    AddMasterdataEndpoints(impl.routes);
    AddUserEndpoints(impl.routes);
    AddTakeOverEndpoints(impl.routes);
    AddWebviewEndpoints(impl.routes);
    AddBattleEndpoints(impl.routes);

    impl.http =
        std::make_unique<httplib::SSLServer>(impl.certificates->ServerCertificate(), impl.certificates->ServerKey());
    if (!impl.http->is_valid()) throw ServerError("local server: the TLS server could not be set up");
    impl.http->set_payload_max_length(kMaxBodyBytes);
    impl.http->set_read_timeout(10);
    impl.http->set_write_timeout(10);
    impl.http->set_keep_alive_timeout(impl.state->options.keepAliveSeconds);
    const auto serve = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.Serve(request, response);
    };
    // One catch-all for each method leaves the routing to Dispatch, so unknown paths are logged
    // and get an envelope too.
    impl.http->Get(".*", serve);
    impl.http->Post(".*", serve);
    impl.http->set_error_handler(
        httplib::Server::HandlerWithResponse([&impl](const httplib::Request&, httplib::Response& response) {
            impl.Refused(response);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // Loopback only: the server is for this machine's client.
    impl.port =
        port == 0 ? impl.http->bind_to_any_port("127.0.0.1") : (impl.http->bind_to_port("127.0.0.1", port) ? port : -1);
    // A failed bind leaves -1. Binding on this thread lets the constructor throw, and makes the
    // port known for baseUrl before the first request.
    if (impl.port <= 0) {
        throw ServerError("local server: cannot listen on 127.0.0.1" + (port ? ":" + std::to_string(port) : ""));
    }
    impl.state->baseUrl = "https://127.0.0.1:" + std::to_string(impl.port);
    // listen_after_bind blocks until the server stops, hence the thread. The loop below keeps the
    // constructor from returning before the server runs, so a caller can connect at once.
    impl.thread = std::thread([&impl] { impl.http->listen_after_bind(); });
    while (!impl.http->is_running()) std::this_thread::yield();
}

// The order matters: a request still waiting at the gate would keep the thread from ending, so the
// gate opens before stop and join.
Server::~Server() {
    Release();
    m_impl->http->stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

int Server::Port() const { return m_impl->port; }

std::string Server::BaseUrl() const { return m_impl->state->baseUrl; }

std::string Server::CaFile() const { return m_impl->certificates->CaFile(); }

void Server::SetLowestAppVersion(std::string version) {
    std::lock_guard lock(m_impl->state->mutex);
    m_impl->state->lowestAppVersion = std::move(version);
}

void Server::SetTableVersion(const std::string& name, int version) {
    std::lock_guard lock(m_impl->state->mutex);
    m_impl->state->master.SetVersion(name, version);
}

// Packing runs under the state lock, so other answers wait until it is done.
void Server::ReplaceBundle(const std::string& name, const std::string& folder) {
    std::lock_guard lock(m_impl->state->mutex);
    m_impl->state->content.Replace(name, folder);
}

// Overwrites what is left of an earlier count for the path. The path is the one Api looks up,
// without "/v1/".
void Server::FailNext(const std::string& path, int code, int times) {
    std::lock_guard lock(m_impl->state->mutex);
    m_impl->state->failures[path] = {code, times};
}

void Server::Hold() {
    std::lock_guard lock(m_impl->gateMutex);
    m_impl->held = true;
}

// The flag changes under gateMutex, so a waiter cannot miss it between testing the flag and going
// to sleep.
void Server::Release() {
    {
        std::lock_guard lock(m_impl->gateMutex);
        m_impl->held = false;
    }
    m_impl->gate.notify_all();
}

// Needs no lock, since the counter is atomic.
std::size_t Server::HeldCount() const { return m_impl->waiting.load(); }

// Returns a copy, because requests may add to the log as soon as the lock is gone.
std::vector<std::string> Server::RequestLog() const {
    std::lock_guard lock(m_impl->logMutex);
    return m_impl->log;
}

std::string WithServerAddresses(std::string_view settingsJson, const std::string& apiUrl,
                                const std::string& contentUrl) {
    // The last argument turns parse exceptions off: broken text gives a discarded value, which is
    // not an object, so it ends in the same ServerError as an array does.
    nlohmann::json settings = nlohmann::json::parse(settingsJson, nullptr, false);
    if (!settings.is_object()) throw ServerError("the settings text is not a JSON object");
    // Each key is set whether or not it was there; the other settings are kept.
    settings["ApiBaseUrl"] = apiUrl;
    settings["AssetServerUrl"] = contentUrl;
    return settings.dump(2);
}

} // namespace LocalServer
