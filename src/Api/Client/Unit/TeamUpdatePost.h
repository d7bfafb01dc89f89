#pragma once
// The body that saves a team: "TeamId", "Members" (the unit id of each of the six
// cells in cell order, 0 for an empty cell, joined by ","), "Name" (the team
// name as it stands). Team editing never puts the supporter into a saved team, so
// the cells are written as they are.

#include "src/Api/Client/Common/IPostData.h"
#include "src/Api/Client/Common/TeamDeckMembers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarn::Api::Post {

class ITeamUpdatePost : public IPostData {
public:
    virtual std::int32_t TeamId() const = 0;
    virtual const std::string& TeamName() const = 0;
    // The unit id of each cell, in cell order.
    virtual const std::vector<std::int32_t>& Members() const = 0;
};

class TeamUpdatePost final : public ITeamUpdatePost {
public:
    explicit TeamUpdatePost(const TeamDeckMembers& teamDeckModel);

    std::int32_t TeamId() const override { return m_TeamId; }
    const std::string& TeamName() const override { return m_TeamName; }
    const std::vector<std::int32_t>& Members() const override { return m_Members; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_TeamId;
    std::string m_TeamName;
    std::vector<std::int32_t> m_Members;
};

} // namespace Quarn::Api::Post
