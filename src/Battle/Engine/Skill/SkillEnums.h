#pragma once
// What a skill aims at and when it is ready. Stored in master data as these
// numbers; a number that is no member is carried as it is.

#include <cstdint>

namespace Quarn::Domain::Skill {

// Which units of the target side a skill reaches.
enum class TargetUnit : std::int32_t {
    Self = 1,
    All = 2,
    AnyAtRandom = 3,
    AnyFromFront = 4,
    SpecifiedUnit = 5,
    SpecifiedAlignment = 6,
    SpecifiedUnitGroup = 7,
};

// The side whose units a ready condition looks at.
enum class ConditionTargetAffiliation : std::int32_t {
    All = 0,
    Ally = 1,
    Enemy = 2,
};

// What must be on the field for a skill to be ready.
enum class ConditionType : std::int32_t {
    None = 0,
    SpecifiedUnit = 1,
    SpecifiedAlignment = 2,
    SpecifiedUnitGroup = 3,
};

} // namespace Quarn::Domain::Skill
