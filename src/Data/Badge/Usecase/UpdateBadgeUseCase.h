#pragma once
// The badge updater: writes the badge values and applies the exchange rule. It
// holds no state of its own. Main thread only.

#include "src/Data/Badge/Usecase/IUpdateBadgeUseCase.h"

namespace Quarn::Domain::Badge::Usecase {

class UpdateBadgeUseCase final : public IUpdateBadgeUseCase {
public:
    // Pieces a unit needs before it can be had for them. Fixed here; it does not
    // come from master data.
    static constexpr std::int32_t ExchangeablePieceCount = 150;

    void UpdateHomeBadge(const Quarn::Api::Response::HomeBadge& homeBadge) override;
    void UpdateMissionBadge(bool canReceive) override;
    void UpdatePresentBadge(std::int32_t count) override;
    void UpdateCharaBadge(bool canExchange) override;
    void UpdateGachaBadge(bool existsFreeGacha) override;
    // False when a listed (displayable) owned unit has that id, when the unit
    // exchange settings have no row for it, or when the player holds none of its
    // pieces; otherwise whether the player holds at least 150 of them.
    bool CanExchangeUnit(std::int32_t itemId) override;
    void GetUnitPieceIds(const std::vector<std::int32_t>& unitPieceIds) override;
};

} // namespace Quarn::Domain::Badge::Usecase
