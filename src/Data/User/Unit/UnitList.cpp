/*
 * Fills owned units from server records and derives from them what depends on master data, the
 * player's level or the clock. Name, group and display checks go through UnitMasterData, which
 * finds the Units row by UnitId, so Reflection must have set that id first. MaxLevel decides
 * whether GetNextExp reports a span, and GetExpGaugeRate turns that span into a share. The list
 * lookups scan the table's rows.
 */
#include "src/Data/User/Unit/UnitList.h"

#include "src/Data/User/Account/UserAttribute.h"

#include "src/App/Time/DateTimeProvider.h"
#include "src/App/Time/IDateTime.h"
#include "src/App/Time/ParseUtil.h"
#include "src/Data/MasterModel/Unit/UnitGrowthTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

namespace Quarn::Domain::User {

void Unit::Reflection(const Quarn::Api::Response::User::Unit& record) {
    PrivateData.Id = record.Id;
    PrivateData.UnitId = record.UnitId;
    PrivateData.TotalExp = record.TotalExp;
    PrivateData.Level = record.UnitLevel;
    PrivateData.Rarity = record.Rarity;
    PrivateData.Rank = record.Rank;
    PrivateData.Equipment1 = record.Equipment1;
    PrivateData.Equipment2 = record.Equipment2;
    PrivateData.Equipment3 = record.Equipment3;
    PrivateData.Equipment4 = record.Equipment4;
    PrivateData.Equipment5 = record.Equipment5;
    PrivateData.Equipment6 = record.Equipment6;
    // A new unit whose text does not parse stays at DateTime::MinValue.
    if (const auto createdAt = ParseUtil::TryParse(record.CreatedAt)) {
        PrivateData.CreatedAt = *createdAt;
    }
}

std::shared_ptr<const MasterModel::UnitsData> Unit::UnitMasterData() const {
    if (!_unitMasterData) {
        _unitMasterData = MasterModel::Units::Get(PrivateData.UnitId);
    }
    return _unitMasterData;
}

std::shared_ptr<const MasterModel::UnitGroupsData> Unit::UnitGroupMasterData() const {
    if (!_unitGroupMasterData) {
        // The group id is in the Units row, so without that row no group lookup is made and the
        // result stays null.
        if (const auto master = UnitMasterData()) {
            _unitGroupMasterData = MasterModel::UnitGroups::GetByGroupId(master->UnitGroupId);
        }
    }
    return _unitGroupMasterData;
}

std::int32_t Unit::GroupId() const {
    const auto master = UnitMasterData();
    return master ? master->UnitGroupId : 0;
}

std::string Unit::Name() const {
    const auto master = UnitMasterData();
    return master ? master->Name : std::string();
}

std::string Unit::UnitCatchphrase() const {
    const auto master = UnitMasterData();
    return master ? master->Info : std::string();
}

// Read on each call, so a rise in the player's level lifts the cap without a new unit record.
std::int32_t Unit::MaxLevel() const { return UserAttribute::Instance()->Level().Value(); }

std::map<std::int32_t, bool> Unit::IsEquippedDict() const {
    return {{1, PrivateData.Equipment1}, {2, PrivateData.Equipment2}, {3, PrivateData.Equipment3},
            {4, PrivateData.Equipment4}, {5, PrivateData.Equipment5}, {6, PrivateData.Equipment6}};
}

bool Unit::IsDisplay() const {
    const auto master = UnitMasterData();
    if (!master || master->IsShow == 0) {
        return false;
    }
    // Without a readable date, the IsShow flag alone decides.
    const auto showDate = master->ReleasedDate();
    if (!showDate) {
        return true;
    }
    return App::DateTimeProvider().Get()->Now() >= *showDate;
}

void Unit::GetNextExp(std::int64_t& oNextExp, std::int64_t& oNowExp) const {
    oNextExp = 0;
    oNowExp = 0;
    if (PrivateData.Level < MaxLevel()) {
        // If level 3 starts at 100 and level 4 at 250, a total of 180 gives oNextExp 150 and
        // oNowExp 80. The subtraction is signed, so a total below the start turns negative instead
        // of wrapping.
        const std::int64_t levelStart = MasterModel::UnitLevelExpSettings::GetTotalExp(PrivateData.Level);
        oNextExp = MasterModel::UnitLevelExpSettings::GetTotalExp(PrivateData.Level + 1) - levelStart;
        oNowExp = static_cast<std::int64_t>(PrivateData.TotalExp) - levelStart;
    }
}

float Unit::GetExpGaugeRate() const {
    std::int64_t nextExp = 0;
    std::int64_t nowExp = 0;
    GetNextExp(nextExp, nowExp);
    // At the level cap both are 0, so this test gives the full gauge and also keeps the division
    // below from a zero divisor. With 80 of 150 the result is about 0.53.
    if (nowExp >= nextExp) {
        return 1.0f;
    }
    // Experience below the level's start (totals out of step with the level
    // table) shows an empty gauge rather than a negative one.
    if (nowExp <= 0) {
        return 0.0f;
    }
    return static_cast<float>(nowExp) / static_cast<float>(nextExp);
}

std::shared_ptr<const Unit> UnitList::GetUnit(std::int32_t iUnitId) const {
    return FindRow([&](const Unit& row) { return row.UnitId() == iUnitId; });
}

std::shared_ptr<const Unit> UnitList::GetUnitById(const std::string& iId) const {
    return FindRow([&](const Unit& row) { return row.Id() == iId; });
}

std::vector<std::shared_ptr<const Unit>> UnitList::GetListByGroupId(std::int32_t iGroupId) const {
    std::vector<std::shared_ptr<const Unit>> units;
    for (const auto& row : *m_Rows) {
        const auto master = row->UnitMasterData();
        // Tests the master row itself because GroupId() answers 0 without one, which would let
        // such units into a search for group 0.
        if (master && master->UnitGroupId == iGroupId) {
            units.push_back(row);
        }
    }
    return units;
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::UnitList);
