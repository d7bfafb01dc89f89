/*
 * Serves the master tables held in the server state: one route lists each table's name and
 * version, the other returns the rows of a single table. Both only read the tables.
 */
#include "tools/local-server/ServerState.h"
#include "tools/local-server/endpoints/Endpoints.h"

namespace LocalServer {

namespace {

constexpr int kDataNotFound = 106001;

} // namespace

void AddMasterdataEndpoints(RouteTable& routes) {
    routes.Add({"GET", "Masterdata/VersionList", Access::Account, [](Context& context) {
                    nlohmann::json list = nlohmann::json::array();
                    for (const auto& [name, table] : context.state.master.Tables()) {
                        list.push_back({{"Name", name}, {"Version", table.version}});
                    }
                    return Success(context, {{"VersionList", std::move(list)}});
                }});
    // One table per request, named by "?Name="; only the tables loaded are found.
    routes.Add({"GET", "Masterdata", Access::Account, [](Context& context) {
                    const auto name = context.Field("Name");
                    // A missing `Name` and an unknown one both leave `table` null, so they share
                    // one failure, and `*name` is read below only when it is present.
                    const auto* table = name ? context.state.master.Find(*name) : nullptr;
                    if (!table) return Failure(context.state, kDataNotFound, "There is no such master table.");
                    nlohmann::json result = nlohmann::json::object();
                    // The rows are kept as JSON text; parsing nests them as a value instead of a
                    // quoted string, and throws on malformed text.
                    result[*name] = nlohmann::json::parse(table->rows);
                    return Success(context, std::move(result));
                }});
}

} // namespace LocalServer
