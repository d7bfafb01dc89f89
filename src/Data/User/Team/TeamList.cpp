#include "src/Data/User/Team/TeamList.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<TeamList> s_Registration{"Teams"};

} // namespace

void Team::Reflection(const Quarn::Api::Response::User::Team& record) {
    PrivateData.Name = record.Name;
    PrivateData.TeamId = record.TeamId;
    PrivateData.Slot1 = record.Slot1;
    PrivateData.Slot2 = record.Slot2;
    PrivateData.Slot3 = record.Slot3;
    PrivateData.Slot4 = record.Slot4;
    PrivateData.Slot5 = record.Slot5;
    PrivateData.Slot6 = record.Slot6;
    // A map handed out before keeps the old positions.
    m_Slot = MakeSlotMap(record);
}

std::string TeamList::GetTableName() const { return "Teams"; }

} // namespace Quarn::Domain::User
