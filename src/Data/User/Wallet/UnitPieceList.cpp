/*
 * Looks up unit piece rows and signals subscribers after a change. Update and Refresh let the base
 * table apply the payload first, so a subscriber reading the table finds the new rows.
 */
#include "src/Data/User/Wallet/UnitPieceList.h"

#include <vector>

namespace Quarn::Domain::User {

namespace {

bool IsRows(const std::any& data) {
    return std::any_cast<std::vector<Quarn::Api::Response::User::UnitPiece>>(&data) != nullptr;
}

} // namespace

std::shared_ptr<const UnitPiece> UnitPieceList::GetData(std::int32_t unitPieceId) const {
    return FindRow([&](const UnitPiece& row) { return row.UnitPieceId() == unitPieceId; });
}

void UnitPieceList::Update(const std::any& data) {
    UserListTable::Update(data);
    // Only the payload's type counts: a vector with no rows signals too.
    if (IsRows(data)) {
        m_OnUpdate.OnNext();
    }
}

void UnitPieceList::Refresh(const std::any& data) {
    UserListTable::Refresh(data);
    if (IsRows(data)) {
        m_OnUpdate.OnNext();
    }
}

void UnitPieceList::Clear() { m_Rows->clear(); }

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::UnitPieceList);
