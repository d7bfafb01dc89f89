/*
 * Maps table names to accessors for the current table instances. Global fills a registry from
 * Tables() on first use, and TableNames is drawn from the same list, so one index serves both the
 * name and its slot in m_Instances. Lookups go through IndexOf, while the listing methods walk the
 * slots in order.
 */
#include "src/Data/UserUpdate/UserTableRegistry.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace Quarn::Domain::Usecase {

namespace {

// Gives TableCount for an unknown name, one past the last slot, so callers must test the result
// before indexing with it.
std::size_t IndexOf(std::string_view tableName) {
    const auto& names = UserTableRegistry::TableNames();
    const auto found = std::find(names.begin(), names.end(), tableName);
    return static_cast<std::size_t>(found - names.begin());
}

} // namespace

const UserTableRegistry& UserTableRegistry::Global() {
    static const UserTableRegistry s_Registry = [] {
        UserTableRegistry registry;
        for (const Entry& table : Tables()) {
            registry.Register(table.Name, table.Instance);
        }
        return registry;
    }();
    return s_Registry;
}

const std::array<std::string_view, UserTableRegistry::TableCount>& UserTableRegistry::TableNames() {
    // Built once, on the first call; later calls return the same array.
    static const std::array<std::string_view, TableCount> s_Names = [] {
        std::array<std::string_view, TableCount> names{};
        for (std::size_t i = 0; i < TableCount; ++i) {
            names[i] = Tables()[i].Name;
        }
        return names;
    }();
    return s_Names;
}

void UserTableRegistry::Register(std::string_view tableName, InstanceAccessor instance) {
    const std::size_t index = IndexOf(tableName);
    if (index == TableCount) {
        throw Engine::ArgumentException("\"" + std::string(tableName) + "\" is not a user table of the delta");
    }
    // Both checks precede the assignment, so a refused registration leaves the registry unchanged.
    if (m_Instances[index]) {
        throw Engine::DuplicateKeyException("the user table \"" + std::string(tableName) + "\" is registered twice");
    }
    m_Instances[index] = std::move(instance);
}

bool UserTableRegistry::IsRegistered(std::string_view tableName) const {
    const std::size_t index = IndexOf(tableName);
    // The range test must come first, as an unknown name has no slot to read.
    return index < TableCount && static_cast<bool>(m_Instances[index]);
}

std::vector<std::string_view> UserTableRegistry::UnregisteredTableNames() const {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < TableCount; ++i) {
        if (!m_Instances[i]) {
            names.push_back(TableNames()[i]);
        }
    }
    return names;
}

std::vector<std::shared_ptr<IUserReflectionData>> UserTableRegistry::GetUserReflectionDataList() const {
    std::vector<std::shared_ptr<IUserReflectionData>> tables;
    tables.reserve(TableCount);
    for (std::size_t i = 0; i < TableCount; ++i) {
        if (m_Instances[i]) {
            // The accessor is called anew for each listing because Clear may install a different
            // instance for some tables. Slots without an accessor are skipped, so positions in the
            // result match TableNames only when every table is registered.
            tables.push_back(m_Instances[i]());
            // A table answers to the name it registered under, or its payloads go astray.
            assert(tables.back() != nullptr && tables.back()->GetTableName() == TableNames()[i]);
        }
    }
    return tables;
}

} // namespace Quarn::Domain::Usecase
