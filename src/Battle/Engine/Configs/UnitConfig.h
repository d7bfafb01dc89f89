#pragma once
// Fixed numbers of the units on the lane, in screen units of the 1334 × 750
// reference screen.

namespace AppBattle::Configs {

class UnitConfig {
public:
    UnitConfig() = delete;

    // Vertical position of placed units and of the Bastion.
    static constexpr float UnitFootPosition = 135.0f;
    static constexpr float AllyDefenseLinePosition = 375.0f;
    static constexpr float BastionInitPosition = 0.0f;
    // Vertical position of the enemy defence line.
    static constexpr float DefenseLinePosition = 195.0f;
    // Knock-back flight.
    static constexpr float Gravity = 100.0f;
    static constexpr float KnockBackSpeed = 5.0f;
    // Attack multiplier while the Bastion is in its pinch.
    static constexpr float BastionPinchedAttackRate = 1.15f;
    // The Bastion walks only when the front ally is farther ahead than this.
    static constexpr float DISTANCE_KEEP_VALUE_FOR_BASTION = 700.0f;
    // The Bastion's lower movement limit behind the front ally.
    static constexpr float DO_NOT_LEAVE_DISTANCE_KEEP_VALUE_FOR_BASTION = 1400.0f;
    // The allies' lower movement limit behind the Bastion.
    static constexpr float DISTANCE_KEEP_VALUE_FOR_SLOW_UNIT = 400.0f;
    // Where enemies spawn.
    static constexpr float ENEMY_SPAWN_DISTANCE = 2000.0f;
};

} // namespace AppBattle::Configs
