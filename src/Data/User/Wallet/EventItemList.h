#pragma once
// The points and boss tickets the player holds per event. Clear installs a new,
// empty table as the instance (readers ask Instance() each time). Main thread
// only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarn::Domain::User {

struct EventItemData {
    std::int32_t EventId = 0;
    std::uint64_t Point = 0;
    std::uint64_t BossTicket = 0;
};

class EventItem final : public Usecase::AbstractUserData<EventItemData> {
public:
    EventItem() = default;
    explicit EventItem(const Quarn::Api::Response::User::EventItem& row) { Reflection(row); }

    void Reflection(const Quarn::Api::Response::User::EventItem& row);

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::uint64_t Point() const { return PrivateData.Point; }
    std::uint64_t BossTicket() const { return PrivateData.BossTicket; }
};

class EventItemList final
    : public Usecase::UserListTable<EventItemList, EventItem, Quarn::Api::Response::User::EventItem> {
public:
    std::string GetTableName() const override;

    static bool IsSameRow(const EventItem& row, const Quarn::Api::Response::User::EventItem& wire) {
        return row.EventId() == wire.EventId;
    }

    // The first row of that event, or null (nothing held for it).
    std::shared_ptr<const EventItem> GetData(std::int32_t eventId) const;
};

} // namespace Quarn::Domain::User
