/*
 * Writes badge values into the shared User::Badge instance and decides whether a unit can be had
 * for its pieces. The home answer is split over the single-value updaters, while GetUnitPieceIds
 * runs CanExchangeUnit over a list and raises the unit badge through UpdateCharaBadge. The
 * exchange rule reads the owned units, the exchange settings and the held pieces on each call, so
 * its answer is as current as those tables.
 */
#include "src/Data/Badge/Usecase/UpdateBadgeUseCase.h"

#include "src/Api/Response/Account/HomeApiResponse.h"
#include "src/Data/MasterModel/Unit/UnitGrowthTables.h"
#include "src/Data/User/Badge.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Wallet/UnitPieceList.h"

#include <algorithm>

namespace Quarn::Domain::Badge::Usecase {

namespace {

User::Badge& Values() { return User::Badge::Instance(); }

} // namespace

void UpdateBadgeUseCase::UpdateHomeBadge(const Quarn::Api::Response::HomeBadge& homeBadge) {
    UpdateMissionBadge(homeBadge.Mission);
    UpdatePresentBadge(homeBadge.Present);
    UpdateGachaBadge(homeBadge.Gacha);
}

void UpdateBadgeUseCase::UpdateMissionBadge(bool canReceive) { Values().SetIsShowMissionBadge(canReceive); }

void UpdateBadgeUseCase::UpdatePresentBadge(std::int32_t count) { Values().SetPresentCount(count); }

void UpdateBadgeUseCase::UpdateCharaBadge(bool canExchange) { Values().SetIsShowCharaBadge(canExchange); }

void UpdateBadgeUseCase::UpdateGachaBadge(bool existsFreeGacha) { Values().SetIsShowGachaBadge(existsFreeGacha); }

bool UpdateBadgeUseCase::CanExchangeUnit(std::int32_t itemId) {
    const auto units = User::UnitList::Instance()->GetUnits();
    if (units) {
        // Null entries are skipped, and a unit whose IsDisplay() is false does not count as owned,
        // so its pieces can still qualify.
        const bool owned = std::any_of(units->begin(), units->end(), [itemId](const std::shared_ptr<User::Unit>& unit) {
            return unit && unit->UnitId() == itemId && unit->IsDisplay();
        });
        if (owned) return false;
    }
    if (!MasterModel::UnitExchangeSettings::GetInstance().GetData(itemId, true)) return false;
    const auto pieces = User::UnitPieceList::Instance()->GetData(itemId);
    if (!pieces) return false;
    // Holding 149 pieces gives false and 150 gives true; nothing is spent here.
    return pieces->Amount() >= ExchangeablePieceCount;
}

void UpdateBadgeUseCase::GetUnitPieceIds(const std::vector<std::int32_t>& unitPieceIds) {
    // The search stops at the first id that passes; an empty list gives false and so writes
    // nothing.
    const bool any =
        std::any_of(unitPieceIds.begin(), unitPieceIds.end(), [this](std::int32_t id) { return CanExchangeUnit(id); });
    if (any) UpdateCharaBadge(true);
}

} // namespace Quarn::Domain::Badge::Usecase
