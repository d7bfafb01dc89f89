#pragma once
// The one writer of the badge values (Quarn::Domain::User::Badge), and the rule
// that decides whether a unit can be had for its pieces, which the unit badge
// announces. Registered in the app-wide locator under this interface.

#include <cstdint>
#include <vector>

namespace Quarn::Api::Response {
struct HomeBadge;
} // namespace Quarn::Api::Response

namespace Quarn::Domain::Badge::Usecase {

class IUpdateBadgeUseCase {
public:
    virtual ~IUpdateBadgeUseCase() = default;

    // The mission, present and gacha values of the home answer; its unit value is
    // left alone (the home scene works the unit badge out itself).
    virtual void UpdateHomeBadge(const Quarn::Api::Response::HomeBadge& homeBadge) = 0;
    virtual void UpdateMissionBadge(bool canReceive) = 0;
    virtual void UpdatePresentBadge(std::int32_t count) = 0;
    virtual void UpdateCharaBadge(bool canExchange) = 0;
    virtual void UpdateGachaBadge(bool existsFreeGacha) = 0;
    // Whether the unit of that id (also its exchange-setting key and piece id)
    // can be had for its pieces now.
    virtual bool CanExchangeUnit(std::int32_t itemId) = 0;
    // Sets the unit badge when some id of the list passes CanExchangeUnit;
    // otherwise leaves it as it is (this never clears the badge).
    virtual void GetUnitPieceIds(const std::vector<std::int32_t>& unitPieceIds) = 0;
};

} // namespace Quarn::Domain::Badge::Usecase
