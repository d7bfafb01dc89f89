#pragma once
// The registry of the user tables: the 34 table names of the user-data delta in
// their fixed order, and for each the accessor of its current instance. A table
// adds itself with one line in its .cpp:
//
//     const Quarn::Domain::Usecase::UserTableRegistration<StageList> s_Registration{"Stages"};
//
// The list a registry gives holds the current instances of the registered
// tables in the fixed order, creating those that do not exist yet; names no
// table has registered yet are left out (a delta naming them is skipped).
//
// The client is a static library, so a table's object file is linked into a
// program only when something there uses the table; a table no code of a program
// reads is then not registered in it either, and its payloads are skipped, which
// changes nothing anyone can see.
//
// Registration happens during static initialisation; everything else on the main
// thread.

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

    // The registry of the run, which the tables register with.
    static UserTableRegistry& Global();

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
    std::array<InstanceAccessor, TableCount> m_Instances{};
};

template <class TABLE>
class UserTableRegistration {
public:
    explicit UserTableRegistration(std::string_view tableName) {
        UserTableRegistry::Global().Register(
            tableName, [] { return std::static_pointer_cast<IUserReflectionData>(TABLE::Instance()); });
    }
};

} // namespace Quarn::Domain::Usecase
