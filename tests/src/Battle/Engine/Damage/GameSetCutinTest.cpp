// The reserved game-set cut-in: told only while its reservation waits, the
// latest pair replacing an earlier one.
#include "src/Battle/Engine/Damage/GameSetCutin.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using Quarn::Domain::Battle::CutinConditionType;
using Quarn::Domain::Usecase::GameSetCutin;

// Stands in for a reservation whose end the test decides. CutinVoice() throws, so a cut-in that
// read the voice would fail the test instead of passing unnoticed.
class ReservationDouble final : public GameSetCutin::IReservation {
public:
    int Index() const override { return 0; }
    const Quarn::Domain::Battle::CutinVoice& CutinVoice() const override { throw std::logic_error("not read"); }
    bool Done() const override { return done; }
    bool done = false;
};

TEST(GameSetCutin, TellsTheLatestReservationUntilItHasPlayed) {
    GameSetCutin cutin;
    EXPECT_FALSE(cutin.GetReserveInfo());

    auto first = std::make_shared<ReservationDouble>();
    cutin.Update(1001, CutinConditionType::AllyOnKillNamedUnit, first);
    ASSERT_TRUE(cutin.GetReserveInfo());
    EXPECT_EQ(*cutin.GetReserveInfo(), (GameSetCutin::ReserveInfo{1001, CutinConditionType::AllyOnKillNamedUnit}));

    auto second = std::make_shared<ReservationDouble>();
    cutin.Update(2002, CutinConditionType::EnemyOnDeadNamedUnit, second);
    // Ending the replaced reservation must not matter: if the cut-in still asked the first one,
    // the info would now be empty instead of naming unit 2002.
    first->done = true;
    ASSERT_TRUE(cutin.GetReserveInfo());
    EXPECT_EQ(cutin.GetReserveInfo()->UnitId, 2002);
    EXPECT_EQ(cutin.GetReserveInfo()->ConditionType, CutinConditionType::EnemyOnDeadNamedUnit);

    // Only the flag changes here and the cut-in gets no call, so GetReserveInfo() has to follow
    // the reservation's current Done().
    second->done = true;
    EXPECT_FALSE(cutin.GetReserveInfo());
}

TEST(GameSetCutin, AStoredNothingIsNoReservation) {
    GameSetCutin cutin;
    // The unit and condition are valid, so only the null pointer can make the info empty.
    cutin.Update(1001, CutinConditionType::AllyOnBattleStart, nullptr);
    EXPECT_FALSE(cutin.GetReserveInfo());
}

} // namespace
