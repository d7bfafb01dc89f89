#include "src/Data/User/Team/TeamList.h"

namespace Quarn::Domain::User {

void Team::Reflection(const Quarn::Api::Response::User::Team& record) {
    UserRow::Reflection(record);
    // A map handed out before keeps the old positions.
    m_Slot = MakeSlotMap(record);
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::TeamList);
