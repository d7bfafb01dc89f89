#pragma once
// The player's presents, received or not, keyed by their text id. Clear installs
// a new, empty table as the instance (readers ask Instance() each time). Main
// thread only.

#include "src/Data/Item/IItem.h"

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "engine/base/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Domain::User {

struct PresentData {
    std::string Id;
    std::int32_t ItemType = 0;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;
    bool IsReceived = false;
    Engine::DateTime CreatedAt;
    Engine::DateTime ReceivedAt;
    Engine::DateTime ExpiresDate;
    std::string Comment;
};

class Present final : public Usecase::AbstractUserData<PresentData> {
public:
    Present() = default;
    explicit Present(const Quarn::Api::Response::User::Present& row) { Reflection(row); }
    Present(const Present&) = delete;
    Present& operator=(const Present&) = delete;

    // Copies the record; a date text that does not parse gives the minimum
    // date-time.
    void Reflection(const Quarn::Api::Response::User::Present& row);

    // The present's own id.
    const std::string& Id() const { return PrivateData.Id; }
    MasterModel::ItemType ItemType() const { return static_cast<MasterModel::ItemType>(PrivateData.ItemType); }
    std::int32_t ItemId() const { return PrivateData.ItemId; }
    std::int32_t Amount() const { return PrivateData.Amount; }
    bool IsReceived() const { return PrivateData.IsReceived; }
    Engine::DateTime CreatedAt() const { return PrivateData.CreatedAt; }
    Engine::DateTime ReceivedAt() const { return PrivateData.ReceivedAt; }
    Engine::DateTime ExpiresDate() const { return PrivateData.ExpiresDate; }
    const std::string& Comment() const { return PrivateData.Comment; }

    // The present as the item it holds: Id = ItemId, Type = ItemType, Amount.
    // Valid as long as the present.
    const Domain::IItem& AsItem() const { return m_Item; }

private:
    class Item final : public Domain::IItem {
    public:
        explicit Item(const Present& present) : m_Present(present) {}
        std::int32_t Id() const override { return m_Present.ItemId(); }
        MasterModel::ItemType Type() const override { return m_Present.ItemType(); }
        std::int32_t Amount() const override { return m_Present.Amount(); }

    private:
        const Present& m_Present;
    };

    Item m_Item{*this};
};

class PresentList final : public Usecase::UserListTable<PresentList, Present, Quarn::Api::Response::User::Present> {
public:
    using Presents = std::vector<std::shared_ptr<const Present>>;

    static constexpr std::string_view TableName = "Presents";

    static bool IsSameRow(const Present& row, const Quarn::Api::Response::User::Present& wire) {
        return row.Id() == wire.Id;
    }

    // The first present with exactly that id, or null.
    std::shared_ptr<const Present> GetData(std::string_view id) const;
    // A new list of the presents not yet received, newest CreatedAt first;
    // presents created at the same time keep their table order.
    Presents GetPresentList() const;
    // A new list of the received presents, newest ReceivedAt first, same rule.
    Presents GetHistoryList() const;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::PresentList);
