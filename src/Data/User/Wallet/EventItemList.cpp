/*
 * Answers the per-event lookup with a FindRow predicate on the event id; points and tickets play
 * no part.
 */
#include "src/Data/User/Wallet/EventItemList.h"

namespace Quarn::Domain::User {

std::shared_ptr<const EventItem> EventItemList::GetData(std::int32_t eventId) const {
    return FindRow([&](const EventItem& row) { return row.EventId() == eventId; });
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::EventItemList);
