#pragma once
// The registry of the user tables: the 34 tables of the user-data delta in their
// fixed order, each under its name (the table's `TableName`), and for each the
// accessor of its current instance.
//
// The list itself is UserTableList.cpp: one place naming every table type, one
// line each, in the delta's order. Keeping it in one file that the delta's
// applier reaches means no table can be dropped from the program unnoticed, as
// self-registering objects in a static library can be.
//
// Global() is the registry of that list. Tests build registries of their own
// tables with Register, under the same names. The list a registry gives holds
// the current instances of its tables in the fixed order, creating those that
// do not exist yet; names it has no table for are left out (a delta naming them
// is skipped).
//
// Main thread only.

#include "src/Data/UserUpdate/IUserReflectionData.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Quarn::Domain::Usecase {

class UserTableRegistry {
public:
    static constexpr std::size_t TableCount = 34;
    using InstanceAccessor = std::function<std::shared_ptr<IUserReflectionData>()>;

    // One table of the list.
    struct Entry {
        std::string_view Name;
        // The table's current instance, created on first use.
        std::shared_ptr<IUserReflectionData> (*Instance)();
    };

    template <class TABLE>
    static constexpr Entry Table() {
        return Entry{TABLE::TableName, &InstanceOf<TABLE>};
    }

    // Every user table of the client, in the delta's order (UserTableList.cpp).
    static const std::array<Entry, TableCount>& Tables();

    // The registry of every table of Tables().
    static const UserTableRegistry& Global();

    // The delta's table names, in registry order.
    static const std::array<std::string_view, TableCount>& TableNames();

    // A registry with no tables (tests build their own).
    UserTableRegistry() = default;

    // Registers the accessor of the table with that name. A name outside the
    // registry throws Engine::ArgumentException; a name registered twice throws
    // Engine::DuplicateKeyException: both are programming errors.
    void Register(std::string_view tableName, InstanceAccessor instance);

    bool IsRegistered(std::string_view tableName) const;
    // The names no table has registered for, in registry order.
    std::vector<std::string_view> UnregisteredTableNames() const;

    // The current instance of every registered table, in registry order; a new
    // list on each call.
    std::vector<std::shared_ptr<IUserReflectionData>> GetUserReflectionDataList() const;

private:
    template <class TABLE>
    static std::shared_ptr<IUserReflectionData> InstanceOf() {
        return std::static_pointer_cast<IUserReflectionData>(TABLE::Instance());
    }

    std::array<InstanceAccessor, TableCount> m_Instances{};
};

} // namespace Quarn::Domain::Usecase
