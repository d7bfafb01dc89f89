#pragma once
// The units the player owns. Team positions, supporters and the favourite unit
// name an owned unit by its master UnitId; the server's text Id is the merge
// key. Clear installs a new, empty table as the instance. Main thread only.

#include "src/Data/User/Unit/IUserUnitDataList.h"

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "engine/base/DateTime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Domain::MasterModel {
struct UnitsData;
struct UnitGroupsData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::User {

struct OwnedUnitData {
    std::string Id;
    std::int32_t UnitId = 0;
    std::uint32_t TotalExp = 0;
    std::int32_t Level = 0;
    std::int32_t Rarity = 0;
    std::int32_t Rank = 0;
    bool Equipment1 = false;
    bool Equipment2 = false;
    bool Equipment3 = false;
    bool Equipment4 = false;
    bool Equipment5 = false;
    bool Equipment6 = false;
    Engine::DateTime CreatedAt = Engine::DateTime::MinValue;
};

// One owned unit. The getters that read master data (UnitMasterData and what
// derives from it) give neutral answers for a unit without a Units row: no row,
// group 0, empty texts, not shown.
class Unit final : public Usecase::AbstractUserData<OwnedUnitData> {
public:
    // Positions of a team, and units sent into a battle.
    static constexpr std::int32_t SortieUnitMax = 6;
    // The unit id of an empty team position, or of no unit.
    static constexpr std::int32_t EmptyUnitId = 0;
    static constexpr std::int32_t EmptyRareId = 0;
    static constexpr std::int32_t MaxOverLimit = 4;

    enum class RareCode : std::int32_t {
        星1 = 1,
        星2 = 2,
        星3 = 3,
        星4 = 4,
        星5 = 5,
    };

    // An empty row: UnitId is EmptyUnitId, CreatedAt the minimum date.
    Unit() = default;
    explicit Unit(const Quarn::Api::Response::User::Unit& record) { Reflection(record); }

    // Copies the record in. CreatedAt changes only when the record's text reads
    // as a date-time; otherwise the previous value stays. The master-row caches
    // are kept.
    void Reflection(const Quarn::Api::Response::User::Unit& record);

    const std::string& Id() const { return PrivateData.Id; }
    std::int32_t UnitId() const { return PrivateData.UnitId; }
    std::uint32_t TotalExp() const { return PrivateData.TotalExp; }
    std::int32_t Level() const { return PrivateData.Level; }
    std::int32_t Rarity() const { return PrivateData.Rarity; }
    std::int32_t Rank() const { return PrivateData.Rank; }
    bool Equipment1() const { return PrivateData.Equipment1; }
    bool Equipment2() const { return PrivateData.Equipment2; }
    bool Equipment3() const { return PrivateData.Equipment3; }
    bool Equipment4() const { return PrivateData.Equipment4; }
    bool Equipment5() const { return PrivateData.Equipment5; }
    bool Equipment6() const { return PrivateData.Equipment6; }
    Engine::DateTime CreatedAt() const { return PrivateData.CreatedAt; }

    RareCode Rare() const { return static_cast<RareCode>(PrivateData.Rarity); }
    // Owned units cost nothing to place.
    std::int32_t Cost() const { return 0; }

    // The Units master row of UnitId, cached once found; a missing row is asked
    // for again on the next call.
    std::shared_ptr<const MasterModel::UnitsData> UnitMasterData() const;
    // The UnitGroups row of the master row's group, cached the same way.
    std::shared_ptr<const MasterModel::UnitGroupsData> UnitGroupMasterData() const;
    std::int32_t GroupId() const;
    std::string Name() const;
    std::string UnitCatchphrase() const;

    // The unit's level cap: the player's level.
    std::int32_t MaxLevel() const;
    // Slot number 1 .. 6 to whether that equipment slot is filled; a new map.
    std::map<std::int32_t, bool> IsEquippedDict() const;
    // Whether the unit may be listed: its master row is shown, and its show date,
    // when it reads as one, is not later than the game clock's now.
    bool IsDisplay() const;

    // The experience span of the current level and what the unit has of it,
    // both in 64 bits; below the level cap only, otherwise both 0.
    void GetNextExp(std::int64_t& oNextExp, std::int64_t& oNowExp) const;
    // The share of the current level's span gathered, 0 .. 1; a full gauge at or
    // above the level cap.
    float GetExpGaugeRate() const;

private:
    mutable std::shared_ptr<const MasterModel::UnitsData> _unitMasterData;
    mutable std::shared_ptr<const MasterModel::UnitGroupsData> _unitGroupMasterData;
};

class UnitList final : public Usecase::UserListTable<UnitList, Unit, Quarn::Api::Response::User::Unit>,
                       public IUserUnitDataList {
public:
    static constexpr std::string_view TableName = "Units";

    static bool IsSameRow(const Unit& row, const Quarn::Api::Response::User::Unit& wire) { return row.Id() == wire.Id; }

    std::int32_t Count() const { return static_cast<std::int32_t>(m_Rows->size()); }
    std::shared_ptr<const UnitRows> GetUnits() const override { return GetList(); }
    std::shared_ptr<const Unit> GetUnit(std::int32_t iUnitId) const override;
    bool ExistsUnit(std::int32_t iUnitId) const override { return GetUnit(iUnitId) != nullptr; }
    // The first unit with that server id (exact text), or null.
    std::shared_ptr<const Unit> GetUnitById(const std::string& iId) const;
    // A new list of the units whose master row is of that character group, in
    // list order; units without a master row are left out.
    std::vector<std::shared_ptr<const Unit>> GetListByGroupId(std::int32_t iGroupId) const;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::UnitList);
