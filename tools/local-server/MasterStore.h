#pragma once
// The master tables the local server hands out: every "<Name>.json" of the
// sample master data folder (resources/master) but the event tables, which come
// with the event lineup instead, each at the version the versions file beside
// them names ("versions.txt": lines "<Name> <version>"), 1 when it names none.
// Tables are found by name in what was loaded; a name never becomes a path.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace LocalServer {

class MasterStore {
public:
    // Reads the folder. ServerError when it or a table file cannot be read, or
    // the versions file is malformed.
    explicit MasterStore(const std::string& masterDir);

    struct Table {
        std::string rows; // the JSON array as in the file
        int version = 1;
    };

    const std::map<std::string, Table>& Tables() const { return m_tables; }
    const Table* Find(const std::string& name) const;
    // ServerError for an unknown table or a version below 1.
    void SetVersion(const std::string& name, int version);
    // The sum of the table versions.
    long long VersionSum() const;

private:
    std::map<std::string, Table> m_tables;
};

} // namespace LocalServer
