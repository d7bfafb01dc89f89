#pragma once
// Applies the user-data delta of a successful response to the user tables: first
// every merge the delta names, in order, then every replacement, so a table named
// in both ends with exactly its replacement payload, and every response callback
// sees the updated tables.
//
// A name that no registered table has (case matters) is skipped without a
// message; a table given a payload of the wrong form, or none, logs its error
// sentence and stays unchanged while the other names still apply. A delta that
// names tables but carries no payload record gives every named table no payload.
//
// Holds no state of its own beyond the registry it applies to. Main thread only.

#include "src/Data/UserUpdate/IUserReflectionData.h"
#include "src/Data/UserUpdate/UserUpdate.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quarn::Domain::Usecase {

class UserTableRegistry;

class UserUpdateReflection {
public:
    // Applies to the tables of the run (UserTableRegistry::Global()).
    UserUpdateReflection();
    // Applies to the given registry, which must outlive this applier.
    explicit UserUpdateReflection(const UserTableRegistry& registry);

    // Nothing happens for an absent delta.
    void Reflection(const Quarn::Api::Response::User::UserUpdate* iUserUpdate) const;
    void Reflection(const std::optional<Quarn::Api::Response::User::UserUpdate>& iUserUpdate) const;

    // Clear() on every table, in registry order: when the account is replaced or
    // the local user data is deleted.
    void AllClear() const;

    // The current instance of every registered table, in registry order.
    std::vector<std::shared_ptr<IUserReflectionData>> GetUserReflectionDataList() const;

private:
    const UserTableRegistry* m_Registry;
};

} // namespace Quarn::Domain::Usecase
