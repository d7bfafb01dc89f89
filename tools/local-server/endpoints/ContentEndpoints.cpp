#include "tools/local-server/ServerState.h"
#include "tools/local-server/endpoints/Endpoints.h"

namespace LocalServer {

namespace {

constexpr int kCommon = 100500;

Answer Bytes(const std::vector<std::uint8_t>& bytes) {
    return Answer{200, std::string(bytes.begin(), bytes.end()), "application/octet-stream"};
}

} // namespace

Answer ServeContent(ServerState& state, const std::string& file) {
    if (file == "Android") return Bytes(state.content.Manifest());
    if (file == "assetbundles.csv") return Answer{200, state.content.List(), "text/csv; charset=utf-8"};
    // Looked up among the packed bundles by name; the name is never a path.
    if (const auto* bundle = state.content.Bundle(file)) return Bytes(*bundle);
    return Failure(state, kCommon, "There is no such bundle.", 404);
}

} // namespace LocalServer
