/*
 * Copies a team's id, name and unit ids from the deck model, then writes them as form fields.
 */
#include "src/Api/Client/Unit/TeamUpdatePost.h"

#include "src/Api/Client/Common/PostFieldText.h"

namespace Quarn::Api::Post {

TeamUpdatePost::TeamUpdatePost(const TeamDeckMembers& teamDeckModel)
    : m_TeamId(teamDeckModel.TeamId), m_TeamName(teamDeckModel.TeamName) {
    m_Members.reserve(teamDeckModel.TeamCellModels.size());
    // Empty cells are kept so that positions do not shift: cells 7, 0, 9 are sent as "7,0,9".
    for (const TeamDeckCell& cell : teamDeckModel.TeamCellModels) m_Members.push_back(cell.UnitId);
}

FormFields TeamUpdatePost::GetPostData() const {
    return FormFields{{"TeamId", PostFieldText::Decimal(m_TeamId)},
                      {"Members", PostFieldText::JoinComma(m_Members)},
                      {"Name", m_TeamName}};
}

} // namespace Quarn::Api::Post
