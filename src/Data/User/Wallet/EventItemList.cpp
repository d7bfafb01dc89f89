#include "src/Data/User/Wallet/EventItemList.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<EventItemList> s_Registration{"EventItems"};

} // namespace

void EventItem::Reflection(const Quarn::Api::Response::User::EventItem& row) {
    PrivateData.EventId = row.EventId;
    PrivateData.Point = row.Point;
    PrivateData.BossTicket = row.BossTicket;
}

std::string EventItemList::GetTableName() const { return "EventItems"; }

std::shared_ptr<const EventItem> EventItemList::GetData(std::int32_t eventId) const {
    return FindRow([&](const EventItem& row) { return row.EventId() == eventId; });
}

} // namespace Quarn::Domain::User
