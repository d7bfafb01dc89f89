#pragma once
// The unit pieces the player holds, one row per unit. After every merge or
// replacement that accepted its data the table signals once, after all rows are
// applied (the unit-release notices listen). Clear empties the list in place,
// without a signal: the instance and its subscribers stay. Main thread only.

#include "src/Data/Item/IItemKey.h"

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

// The pieces of one unit; as an item, kind UnitPiece with the unit's id.
class UnitPiece final : public Usecase::UserRow<Quarn::Api::Response::User::UnitPiece>, public Item::IItemKey {
public:
    using UserRow::UserRow;

    // The id of the unit whose pieces these are.
    std::int32_t UnitPieceId() const { return PrivateData.UnitPieceId; }
    std::int32_t Amount() const { return PrivateData.Amount; }

    MasterModel::ItemType Type() const override { return MasterModel::ItemType::UnitPiece; }
    std::int32_t Id() const override { return PrivateData.UnitPieceId; }
};

class UnitPieceList final
    : public Usecase::UserListTable<UnitPieceList, UnitPiece, Quarn::Api::Response::User::UnitPiece> {
public:
    static constexpr std::string_view TableName = "UnitPieces";

    static bool IsSameRow(const UnitPiece& row, const Quarn::Api::Response::User::UnitPiece& wire) {
        return row.UnitPieceId() == wire.UnitPieceId;
    }

    // The first row of that unit, or null (the player holds none).
    std::shared_ptr<const UnitPiece> GetData(std::int32_t unitPieceId) const;

    void Update(const std::any& data) override;
    void Refresh(const std::any& data) override;
    void Clear() override;

    Rx::Observable<Rx::Unit> OnUpdateUnitPieceListAsObservable() const { return m_OnUpdate; }

private:
    Rx::Subject<Rx::Unit> m_OnUpdate;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::UnitPieceList);
