/*
 * Loads the tables of one folder into memory, keyed by file name without extension, and answers
 * lookups from there. The constructor does all the reading: first the table files, each at version
 * 1, then the versions file, which can only change tables already loaded. After that the rows stay
 * fixed and SetVersion changes nothing but a number.
 */
#include "tools/local-server/MasterStore.h"

#include "tools/local-server/LocalServer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace LocalServer {

namespace {

// Sent with the event lineup, not downloaded as tables.
constexpr std::array<std::string_view, 4> kEventTables = {"EventStages", "EventStageEnemies", "EventBossStages",
                                                          "EventBossStageEnemies"};

// The empty name needs its own test because all_of holds for an empty range.
bool IsTableName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ServerError("local server master data: cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

MasterStore::MasterStore(const std::string& masterDir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(masterDir, error)) {
        const std::string name = entry.path().stem().string();
        // Event tables are left out here, so Find gives null for them and a versions line naming
        // one is refused.
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || !IsTableName(name) ||
            std::find(kEventTables.begin(), kEventTables.end(), name) != kEventTables.end()) {
            continue;
        }
        // The text is not parsed here; only the line ends at its close are cut.
        std::string rows = ReadAll(entry.path());
        while (!rows.empty() && (rows.back() == '\n' || rows.back() == '\r')) rows.pop_back();
        m_tables[name] = Table{std::move(rows), 1};
    }
    // A folder that cannot be opened gives an empty loop, so this test comes before the one for no
    // tables.
    if (error) throw ServerError("local server master data: cannot read the folder " + masterDir);
    if (m_tables.empty()) throw ServerError("local server master data: no table in " + masterDir);

    const std::filesystem::path versions = std::filesystem::path(masterDir) / "versions.txt";
    if (!std::filesystem::exists(versions)) return;
    std::istringstream lines(ReadAll(versions));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        int version = 0;
        std::string rest;
        // Exactly two fields pass: with a Stages table loaded, "Stages 3" is taken, while
        // "Stages", "Stages 3 4" and "Stages 0" stop the load.
        if (!(fields >> name >> version) || (fields >> rest) || version < 1 || !m_tables.count(name)) {
            throw ServerError("local server master data: " + versions.string() + " line " + std::to_string(number) +
                              " is not \"<table> <version>\" for a table of the folder");
        }
        m_tables[name].version = version;
    }
}

// The pointer leads into the map and sees later SetVersion calls; no method removes a table, so it
// holds as long as the store does.
const MasterStore::Table* MasterStore::Find(const std::string& name) const {
    const auto found = m_tables.find(name);
    return found == m_tables.end() ? nullptr : &found->second;
}

void MasterStore::SetVersion(const std::string& name, int version) {
    const auto found = m_tables.find(name);
    if (found == m_tables.end()) throw ServerError("local server master data: no table " + name);
    if (version < 1) throw ServerError("local server master data: a version is 1 or more");
    found->second.version = version;
}

long long MasterStore::VersionSum() const {
    long long sum = 0;
    for (const auto& [name, table] : m_tables) sum += table.version;
    return sum;
}

} // namespace LocalServer
