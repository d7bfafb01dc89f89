// quarn-local-server: the local development server with sample data, on
// 127.0.0.1, until interrupted.

#include "tools/local-server/LocalServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char* kUsage = "usage: quarn-local-server --data DIR [--port N]\n"
                               "  --data DIR  accounts, keys and certificates (made when missing)\n"
                               "  --port N    the port on 127.0.0.1 (default 0: a free one, printed at start)\n"
                               "The local development server with sample data; not the game's server.\n";

// `volatile sig_atomic_t` is a type a signal handler may write while the main loop reads it.
volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStop(int) { g_stop = 1; }

} // namespace

int main(int argc, char** argv) {
    LocalServer::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // An option given last, without a value, fails this test and ends in the error below.
        if ((arg == "--data" || arg == "--port") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--data") {
                options.dataDir = value;
                continue;
            }
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            // `strtol` stops at the first character it cannot use, so "80x" leaves `end` on the
            // "x" and is refused. Empty text would otherwise read as 0, and a number too large for
            // `long` comes back clamped, above 65535.
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "quarn-local-server: --port needs 0 to 65535, not '%s'\n", value.c_str());
                return 2;
            }
            options.port = static_cast<int>(port);
            continue;
        }
        std::fprintf(stderr, "quarn-local-server: unknown option or missing value '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    // The data directory has no default; a missing one exits with 2 like other usage errors, while
    // a server failure exits with 1.
    if (options.dataDir.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    // Installed before the server is built, so a signal during startup sets the flag and the wait
    // below is skipped.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    try {
        LocalServer::Server server(options);
        std::printf("quarn-local-server: serving %s (CA certificate %s)\n", server.BaseUrl().c_str(),
                    server.CaFile().c_str());
        // Output to a pipe is buffered; without the flush a program waiting for the printed
        // address would not see it yet.
        std::fflush(stdout);
        while (!g_stop) ::pause();
        std::printf("quarn-local-server: stopping\n");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarn-local-server: %s\n", error.what());
        return 1;
    }
}
