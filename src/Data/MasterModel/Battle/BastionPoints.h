#pragma once
// The sortie-point numbers of the bastion that the player's two trainings give:
// every in-battle level of BattleBases with its charge speed and maximum scaled by
// the training rates, and the level-1 values the training screen shows.
//
// A rate in parts per 10,000 is applied as the battle applies it: the rate's
// factor in single precision ((rate / 100) / 100), the value times the factor in
// single precision, rounded to the nearest integer with halves to the even
// neighbour (MathUtil::Multiply). So 5 at 15,000 is 8 (7.5) and 99 at 15,000 is
// 148 (148.5); like the battle, 30 at 10,500 gives 31, the factor 1.05 being just
// below its decimal value in single precision.

#include <optional>
#include <vector>

namespace Quarn::Domain::MasterModel {

class BastionPoints {
public:
    BastionPoints() = delete;

    struct PoolLevel {
        int Level = 0;
        int ChargePoint = 0; // scaled by the charge training's rate
        int MaxPoint = 0;    // scaled by the maximum training's rate
        int CostPoint = 0;   // unchanged: the price of raising the pool to this level
    };

    // value × partsPerTenThousand / 10,000 as above.
    static int ApplyRate(int value, int partsPerTenThousand);

    // Every row of BattleBases ordered by Level (rows of one level in table order),
    // scaled by the rows of BattleBaseChargePointRates and BattleBaseMaxPointRates
    // of the two training levels. None when either training level has no row.
    static std::optional<std::vector<PoolLevel>> GetLevels(int chargePointRateLevel, int maxPointRateLevel);

    // The training screen's values: the ChargePoint or MaxPoint of the level-1 row
    // of BattleBases scaled by the row of that training level. None when the
    // training level or BattleBases level 1 has no row.
    static std::optional<int> GetBaseChargePoint(int chargePointRateLevel);
    static std::optional<int> GetBaseMaxPoint(int maxPointRateLevel);
};

} // namespace Quarn::Domain::MasterModel
