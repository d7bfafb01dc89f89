#pragma once
// The game-set cut-in a boss-assault battle reserved at its last boss's death:
// whose it is and why, for as long as its reservation has not played.

#include "src/Battle/Presentation/CutinConditionType.h"
#include "src/Battle/Presentation/Effects/CutinReserver.h"

#include <memory>
#include <optional>
#include <utility>

namespace Quarn::Domain::Usecase {

class GameSetCutin {
public:
    using IReservation = AppBattle::Effects::CutinReserver::IReservation;

    struct ReserveInfo {
        int UnitId = 0;
        Quarn::Domain::Battle::CutinConditionType ConditionType{};
        friend bool operator==(const ReserveInfo&, const ReserveInfo&) = default;
    };

    // Keeps the reservation and who it is for, in place of any earlier pair.
    void Update(int iUnitId, Quarn::Domain::Battle::CutinConditionType iConditionType,
                std::shared_ptr<const IReservation> iReservation) {
        m_reservation = std::move(iReservation);
        m_reserveInfo = ReserveInfo{iUnitId, iConditionType};
    }

    // None while nothing is reserved or once the reservation has played.
    std::optional<ReserveInfo> GetReserveInfo() const {
        if (!m_reservation || m_reservation->Done()) return std::nullopt;
        return m_reserveInfo;
    }

private:
    std::shared_ptr<const IReservation> m_reservation;
    ReserveInfo m_reserveInfo;
};

} // namespace Quarn::Domain::Usecase
