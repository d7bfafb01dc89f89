/*
 * Copies the server's present records into rows and serves them by id or as two sorted lists.
 * IsReceived alone decides which list a row belongs to; ExpiresDate plays no part. Both lists come
 * from Newest, which sorts a new vector of shared pointers and leaves the table's own order alone.
 */
#include "src/Data/User/Account/PresentList.h"

#include "src/App/Time/ParseUtil.h"

#include <algorithm>

namespace Quarn::Domain::User {

namespace {

// As the lists run from newest to oldest, a row whose sort date became MinValue ends up last.
Engine::DateTime ParseOrMin(const std::string& text) { return ParseUtil::SafeParse(text, Engine::DateTime::MinValue); }

template <class Select, class Time>
PresentList::Presents Newest(const PresentList::Rows& rows, Select select, Time time) {
    PresentList::Presents presents;
    for (const auto& row : rows) {
        if (select(*row)) {
            presents.push_back(row);
        }
    }
    // The comparison must stay a strict >; with >=, equal times would break the ordering the sort
    // requires.
    std::stable_sort(presents.begin(), presents.end(),
                     [&](const auto& a, const auto& b) { return time(*a) > time(*b); });
    return presents;
}

} // namespace

void Present::Reflection(const Quarn::Api::Response::User::Present& row) {
    PrivateData.Id = row.Id;
    PrivateData.ItemType = row.ItemType;
    PrivateData.ItemId = row.ItemId;
    PrivateData.Amount = row.Amount;
    PrivateData.IsReceived = row.IsReceived;
    PrivateData.CreatedAt = ParseOrMin(row.CreatedAt);
    PrivateData.ReceivedAt = ParseOrMin(row.ReceivedAt);
    PrivateData.ExpiresDate = ParseOrMin(row.ExpiresDate);
    PrivateData.Comment = row.Comment;
}

std::shared_ptr<const Present> PresentList::GetData(std::string_view id) const {
    return FindRow([&](const Present& row) { return row.Id() == id; });
}

PresentList::Presents PresentList::GetPresentList() const {
    return Newest(
        *m_Rows, [](const Present& present) { return !present.IsReceived(); },
        [](const Present& present) { return present.CreatedAt(); });
}

PresentList::Presents PresentList::GetHistoryList() const {
    return Newest(
        *m_Rows, [](const Present& present) { return present.IsReceived(); },
        [](const Present& present) { return present.ReceivedAt(); });
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::PresentList);
