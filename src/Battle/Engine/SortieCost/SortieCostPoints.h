#pragma once
// The numbers of one side's sortie-point pool: its level, the points it holds,
// the limit and charge of the level and the cost of the next level-up.
//
// Built from the in-battle level rows and the two training rates: each level's
// charge and limit are the row's ChargePoint and MaxPoint times the rate's
// factor (MathUtil::Multiply: single precision, halves to even); the level-up
// costs stay as they are. Raising the pool from level L to L + 1 costs the
// CostPoint of the (L + 1)-th row, so the first row's is never charged and at
// the top level the cost reads 0. The pool starts at level 1 with 0 points.
// Main thread only.

#include "src/Battle/Engine/Rate/PartRate.h"

#include <cstdint>
#include <vector>

namespace AppBattle {

class SortieCost;

class SortieCostPoints {
public:
    // One in-battle level, before the rates.
    struct LevelRow {
        std::int32_t Level = 0;
        std::int32_t ChargePoint = 0;
        std::int32_t MaxPoint = 0;
        std::int32_t CostPoint = 0;
    };

    // Rows in any order; they are taken by ascending Level.
    SortieCostPoints(std::vector<LevelRow> rows, const PartRate& chargeRate, const PartRate& limitRate);

    std::int32_t MaxLevel() const noexcept { return m_MaxLevel; }
    std::int32_t level() const noexcept { return m_level; }
    std::int32_t costPoint() const noexcept { return m_costPoint; }
    std::int32_t limit() const noexcept { return m_limit; }
    // Points a game second at the current level.
    std::int32_t ChargePoint() const noexcept { return m_ChargePoint; }
    std::int32_t LevelUpCost() const noexcept { return m_LevelUpCost; }
    bool IsMaxLevel() const noexcept { return m_level >= m_MaxLevel; }
    // The level is half the top level, rounded down.
    bool IsHalfMaxLevel() const noexcept { return m_level == m_MaxLevel / 2; }

    // One level up while below the top level, with the new level's numbers.
    void AddLevel();
    // The current level's charge, limit and next cost (0 where no row is left).
    void UpdatePoint();

private:
    friend class SortieCost;

    std::int32_t m_MaxLevel = 0;
    std::int32_t m_level = 1;
    std::int32_t m_costPoint = 0;
    std::int32_t m_limit = 0;
    std::int32_t m_ChargePoint = 0;
    std::int32_t m_LevelUpCost = 0;
    std::vector<std::int32_t> chargePoints;
    std::vector<std::int32_t> levelUpCosts;
    std::vector<std::int32_t> limitCosts;
};

} // namespace AppBattle
