/*
 * Answers lookups on the unit, character group, enemy and introduction tables, sums up level
 * experience, and settles the image ids of unit rows after they are read. Ally and enemy rows
 * share one helper for those ids, so both follow the same fallback order. The static lookups go
 * through the table's shared instance, while the introduction lookup works on the object it is
 * called on. A missing ally or enemy row is logged and handed back as an empty pointer, which
 * callers must check.
 */
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/MasterModel/Unit/UnitGrowthTables.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

#include "src/App/Time/ParseUtil.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quarn::Domain::MasterModel {

namespace {

// The image ids of a unit or enemy row, from their texts; `table` names the table
// in the error of an image name that is not an integer.
void DeriveImageIds(std::string_view table, int id, int unitId, const std::string& imageName, int& imageId,
                    const std::string& skeletonImageName, int& skeletonImageId) {
    if (const auto parsed = Engine::TryParseInt32(imageName)) {
        imageId = *parsed;
    } else {
        Engine::Log::Error(std::string(table) + ".ImageName に 数値以外が入っています\nId = " + std::to_string(id) +
                           "\nImageName = " + imageName);
        // ImageId is also one of the row's read fields, so it may already hold a number; zeroing
        // it makes the fallback below apply.
        imageId = 0;
    }
    // Catches a failed parse and a parsed zero alike: ImageName "0" on unit 101001 logs nothing
    // and gives 101001.
    if (imageId == 0) {
        imageId = unitId;
    }
    // Must come after ImageId is final, since that is the fallback. Unlike ImageName, bad text
    // here is not logged: with ImageId 101001, "x" parses to 0 and then becomes 101001.
    skeletonImageId = Engine::TryParseInt32(skeletonImageName).value_or(0);
    if (skeletonImageId == 0) {
        skeletonImageId = imageId;
    }
}

} // namespace

// ---- Units ------------------------------------------------------------------

std::optional<Engine::DateTime> UnitsData::ReleasedDate() const {
    if (ShowDate.empty()) {
        return std::nullopt;
    }
    return ParseUtil::TryParse(ShowDate);
}

void UnitsData::OnAfterDeserialize() {
    DeriveImageIds("Units", Id, UnitId, ImageName, ImageId, SkeletonImageName, SkeletonImageId);
}

RowLookup::RowPtr<Units::Data> Units::Get(int unitId) {
    auto row = GetInstance().GetData(unitId);
    // An id of 0 or below comes back empty without a warning. Hidden units are returned too, since
    // IsShow is not checked here as it is in the list lookups.
    if (!row && unitId > 0) {
        Engine::Log::Warning(Engine::Format("ユニットマスタが存在しません UnitId:{0}", unitId));
    }
    return row;
}

RowLookup::RowPtrList<Units::Data> Units::GetAll() {
    return RowLookup::All(GetInstance().GetList(), [](const Data& row) { return row.IsShow == 1; });
}

RowLookup::RowPtrList<Units::Data> Units::GetListByUnitGroupId(int groupId) {
    return RowLookup::All(GetInstance().GetList(),
                          [&](const Data& row) { return row.UnitGroupId == groupId && row.IsShow == 1; });
}

// ---- UnitGroups -------------------------------------------------------------

RowLookup::RowPtr<UnitGroups::Data> UnitGroups::Get(int id) {
    // GetData would search by UnitGroupId, the primary key, so the row id needs its own search.
    return RowLookup::First(GetInstance().GetList(), [&](const Data& row) { return row.Id == id; });
}

RowLookup::RowPtr<UnitGroups::Data> UnitGroups::GetByGroupId(int groupId) { return GetInstance().GetData(groupId); }

App::RowList<UnitGroups::Data> UnitGroups::GetAll() { return GetInstance().GetList(); }

int UnitGroups::Length() { return static_cast<int>(GetInstance().GetList().size()); }

// ---- UnitEnemies ------------------------------------------------------------

void UnitEnemiesData::OnAfterDeserialize() {
    DeriveImageIds("UnitEnemies", Id, UnitId, ImageName, ImageId, SkeletonImageName, SkeletonImageId);
}

RowLookup::RowPtr<UnitEnemies::Data> UnitEnemies::Get(int unitId) {
    auto row = GetInstance().GetData(unitId);
    // Warns for every missing id, 0 included, unlike Units::Get.
    if (!row) {
        Engine::Log::Warning(Engine::Format("UnitEnemiesマスタが存在しません UnitId:{0}", unitId));
    }
    return row;
}

RowLookup::RowPtrList<UnitEnemies::Data> UnitEnemies::GetListByGroupID(int groupId) {
    // IsShow is not tested, so hidden enemies are listed too.
    return RowLookup::All(GetInstance().GetList(), [&](const Data& row) { return row.UnitGroupId == groupId; });
}

// ---- UnitIntroductions ------------------------------------------------------

RowLookup::RowPtr<UnitIntroductions::Data> UnitIntroductions::Get(int unitId) const {
    return RowLookup::First(GetList(), [&](const Data& row) { return row.UnitId == unitId; });
}

// ---- Growth -----------------------------------------------------------------

std::int64_t UnitLevelExpSettings::GetTotalExp(int level) {
    // Added up as unsigned because signed overflow is undefined behaviour, whereas unsigned
    // addition wraps.
    std::uint64_t total = 0;
    for (const Data& row : GetInstance().GetList()) {
        // Rows may come in any order, so the loop runs to the end. With Exp 0, 100 and 200 at
        // levels 1 to 3, level 2 gives 100 and level 3 or above gives 300.
        if (row.Level <= level) {
            total += static_cast<std::uint64_t>(row.Exp);
        }
    }
    return static_cast<std::int64_t>(total);
}

// Counts rows, which equals the highest rank only if the ranks run from 1 without gaps.
int UnitRankCostSettings::Length() { return static_cast<int>(GetInstance().GetList().size()); }

} // namespace Quarn::Domain::MasterModel

namespace MM = Quarn::Domain::MasterModel;
QUARN_INSTANTIATE_MASTER_TABLE(MM::Units);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitGroups);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitRarityStatuses);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitEnemies);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitIntroductions);
// This table and the three after it are declared in UnitGrowthTables.h.
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitLevelExpSettings);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitRankCostSettings);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitRarityCostSettings);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitExchangeSettings);
