#pragma once
// The state of a unit on the lane, shared by its rules state and its view.

#include <cstdint>
#include <string_view>

enum class UnitState : std::int32_t {
    STATE_WAIT = 0,
    STATE_WALK = 1,
    STATE_ATTACK_BEFORE = 2,
    STATE_ATTACK = 3,
    STATE_KNOCK_BACK = 4,
    STATE_KNOCK_BACK_STIFFEN = 5,
    STATE_DEAD = 6,
    STATE_DASH = 7,
};

// The member's name ("STATE_WALK"); the number as text for any other value.
std::string_view UnitStateName(UnitState state);
