#pragma once
// The points and boss tickets the player holds per event. Clear installs a new,
// empty table as the instance (readers ask Instance() each time). Main thread
// only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

class EventItem final : public Usecase::UserRow<Quarn::Api::Response::User::EventItem> {
public:
    using UserRow::UserRow;

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::uint64_t Point() const { return PrivateData.Point; }
    std::uint64_t BossTicket() const { return PrivateData.BossTicket; }
};

class EventItemList final
    : public Usecase::UserListTable<EventItemList, EventItem, Quarn::Api::Response::User::EventItem> {
public:
    static constexpr std::string_view TableName = "EventItems";

    static bool IsSameRow(const EventItem& row, const Quarn::Api::Response::User::EventItem& wire) {
        return row.EventId() == wire.EventId;
    }

    // The first row of that event, or null (nothing held for it).
    std::shared_ptr<const EventItem> GetData(std::int32_t eventId) const;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::EventItemList);
