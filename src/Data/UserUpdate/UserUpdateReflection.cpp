/*
 * Carries a delta into the user tables in two passes, merges before replacements. Each pass takes
 * the registry's current instances, finds every named table among them and hands it the payload
 * member of the same name. AllClear goes over the same list.
 */
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

#include <algorithm>
#include <any>
#include <string>

namespace Quarn::Domain::Usecase {

namespace {

using Quarn::Api::Response::User::User;
using Quarn::Api::Response::User::UserUpdate;

enum class Pass { Update, Refresh };

void ApplyPass(const UserTableRegistry& registry, const std::vector<std::string>& names, const User* payloads,
               Pass pass) {
    const auto tables = registry.GetUserReflectionDataList();
    // Names run in the delta's order and a repeated one is applied again: "Units", "Nope", "Units"
    // merges the units twice and skips the middle name.
    for (const std::string& name : names) {
        const auto table = std::find_if(tables.begin(), tables.end(),
                                        [&](const auto& candidate) { return candidate->GetTableName() == name; });
        if (table == tables.end()) {
            continue;
        }
        // Without a payload record the table still gets its call, with an empty std::any, and so
        // reports the missing payload itself.
        const std::any payload = payloads != nullptr ? payloads->GetMember((*table)->GetTableName()) : std::any();
        if (pass == Pass::Update) {
            (*table)->Update(payload);
        } else {
            (*table)->Refresh(payload);
        }
    }
}

} // namespace

UserUpdateReflection::UserUpdateReflection() : m_Registry(&UserTableRegistry::Global()) {}

UserUpdateReflection::UserUpdateReflection(const UserTableRegistry& registry) : m_Registry(&registry) {}

void UserUpdateReflection::Reflection(const UserUpdate* iUserUpdate) const {
    if (iUserUpdate == nullptr) {
        return;
    }
    const User* payloads = iUserUpdate->User ? &*iUserUpdate->User : nullptr;
    if (iUserUpdate->UpdateNames) {
        ApplyPass(*m_Registry, *iUserUpdate->UpdateNames, payloads, Pass::Update);
    }
    if (iUserUpdate->RefreshNames) {
        ApplyPass(*m_Registry, *iUserUpdate->RefreshNames, payloads, Pass::Refresh);
    }
}

void UserUpdateReflection::Reflection(const std::optional<UserUpdate>& iUserUpdate) const {
    // The conditional yields a pointer, which selects the other overload rather than calling this
    // one again.
    Reflection(iUserUpdate ? &*iUserUpdate : nullptr);
}

void UserUpdateReflection::AllClear() const {
    // The list shares ownership of the tables, so one that replaces its instance in Clear() stays
    // alive until the loop is done.
    for (const auto& table : m_Registry->GetUserReflectionDataList()) {
        table->Clear();
    }
}

std::vector<std::shared_ptr<IUserReflectionData>> UserUpdateReflection::GetUserReflectionDataList() const {
    return m_Registry->GetUserReflectionDataList();
}

} // namespace Quarn::Domain::Usecase
