#pragma once
// The player's saved teams: an id, a name and six positions of master unit ids
// each, in the order they first arrived. Merged by TeamId; there is no lookup by
// id (callers take the first team of Teams() with the id they want). Clear
// installs a new, empty table as the instance. Main thread only.

#include "src/Data/User/Team/ITeam.h"
#include "src/Data/User/Team/TeamSlot.h"

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

class Team final : public Usecase::UserRow<Quarn::Api::Response::User::Team>, public ITeam {
public:
    // No position map until the first Reflection.
    Team() = default;
    explicit Team(const Quarn::Api::Response::User::Team& record) { Reflection(record); }

    std::int32_t TeamId() const override { return PrivateData.TeamId; }
    const std::string& Name() const override { return PrivateData.Name; }
    std::shared_ptr<const SlotMap> Slot() const override { return m_Slot; }
    void Reflection(const Quarn::Api::Response::User::Team& record) override;

private:
    std::shared_ptr<const SlotMap> m_Slot;
};

class TeamList final : public Usecase::UserListTable<TeamList, Team, Quarn::Api::Response::User::Team> {
public:
    static constexpr std::string_view TableName = "Teams";

    static bool IsSameRow(const Team& row, const Quarn::Api::Response::User::Team& wire) {
        return row.TeamId() == wire.TeamId;
    }

    // The table's own list of teams (not a copy).
    std::shared_ptr<const Rows> Teams() const { return GetList(); }
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::TeamList);
