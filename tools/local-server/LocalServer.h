#pragma once
// The local development server: a game server with sample data for running and
// testing the client without the game's servers. Not the game's server: its
// accounts, master tables and bundles are sample data of ours.
//
//   LocalServer::Options options;
//   options.dataDir = "/tmp/quarn-local";          // accounts and certificates
//   LocalServer::Server server(options);           // listening on 127.0.0.1
//   client settings: ApiBaseUrl and AssetServerUrl = server.BaseUrl(),
//   extra trust root = server.CaFile()
//
// It speaks HTTPS on 127.0.0.1 only, on the port asked for or, with port 0, on
// a free one the system picks. At start it makes a new CA and a server
// certificate for 127.0.0.1 signed by it; the keys are written owner-only to
// the data folder, the CA certificate beside them for the client to trust.
//
// The game API lives under "/v1/" (answers in the common envelope), the
// content server under "/assetbundle/<six digits>/EncryptedAndroid/". Account
// state is kept in SQLite in the data folder ("accounts.db"), so a restart
// finds the same accounts. The salt of the identity hash and the bundle pad
// come from the build's settings file, the one the client reads.
//
// The control operations let a test steer what the server answers; each is
// safe while the server serves.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace LocalServer {

// Why the server could not start (or a control operation was refused).
class ServerError : public std::runtime_error {
public:
    explicit ServerError(const std::string& message) : std::runtime_error(message) {}
};

using ServerClock = std::function<std::chrono::system_clock::time_point()>;

struct Options {
    // Accounts, keys and certificates; made when missing.
    std::string dataDir;
    // 0: a free port.
    int port = 0;
    // The built-in resources: "settings/settings.json" and "master/".
    std::string resourcesDir = DefaultResourcesDir();
    // The bundles packed by the build ("index.txt", the bundle files, "Android").
    std::string bundlesDir = DefaultBundlesDir();
    // The server's clock (the envelope's ServerTime, account dates); the
    // system clock when empty.
    ServerClock clock;
    // The lowest application version the server accepts.
    std::string lowestAppVersion = "1.0.0";
    int assetBundleVersion = 1;
    int advAssetBundleVersion = 1;
    // How long a kept connection waits for its next request before the server
    // closes it. A request the client sends on the connection just as the
    // server closes it is lost (a POST is never sent twice), so a server
    // whose one client pauses for unknown lengths of time keeps connections
    // for longer than libcurl reuses an idle one (118 s). Stopping the server
    // waits for connections its clients still hold, up to this long.
    int keepAliveSeconds = 5;

    static std::string DefaultResourcesDir();
    static std::string DefaultBundlesDir();
};

class Server {
public:
    // Starts serving; throws ServerError naming what failed.
    explicit Server(Options options);
    // Stops serving; requests held by Hold() are released first.
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int Port() const;
    // "https://127.0.0.1:<port>": the API base and the content server address.
    std::string BaseUrl() const;
    // The CA certificate (PEM) the client is to trust.
    std::string CaFile() const;

    // -- control

    void SetLowestAppVersion(std::string version);
    // The version of a master table (its download and MasterVersionSum change).
    // ServerError for a table the server does not have.
    void SetTableVersion(const std::string& name, int version);
    // Replaces (or adds) a bundle by packing `folder` under `name` (lower-cased,
    // as the client names bundles); the list and the manifest follow.
    // ServerError when the folder does not pack.
    void ReplaceBundle(const std::string& name, const std::string& folder);
    // The next `times` requests of the API path (below "/v1/", "User") answer
    // the error code instead.
    void FailNext(const std::string& path, int code, int times = 1);
    // From Hold() to Release(), requests wait before they are answered.
    void Hold();
    void Release();
    std::size_t HeldCount() const;
    // "METHOD target" (the path and the query as sent) of the requests so far,
    // in arrival order (the latest 50,000 at least).
    std::vector<std::string> RequestLog() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// The settings text `settingsJson` (a settings file) with the API and content
// server addresses replaced: what a client started against a server reads.
// ServerError when the text is not a JSON object.
std::string WithServerAddresses(std::string_view settingsJson, const std::string& apiUrl,
                                const std::string& contentUrl);

} // namespace LocalServer
