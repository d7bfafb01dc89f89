#pragma once
// The alignment bonus of one unit, as rates in parts per 10,000 (10,000 leaves a
// value as it is).

#include "src/Battle/Engine/Rate/PartRate.h"

#include <cstdint>
#include <memory>

namespace Quarn::Domain::AlignmentUp {

class IAlignmentUpStatus;

// A count that every change of a unit's bonus rates, and every bonus a stat
// sheet takes, moves on; what was worked out from the bonuses stands while it
// stays put. Main thread only.
class BonusChanges {
public:
    static std::uint64_t Count() noexcept { return s_count; }
    static void Advance() noexcept { ++s_count; }

private:
    static inline std::uint64_t s_count = 0;
};

class IAlignmentUpUnit {
public:
    virtual ~IAlignmentUpUnit() = default;

    virtual std::int32_t UnitId() const = 0;
    virtual PartRate HpUpRate() const = 0;
    virtual PartRate AttackUpRate() const = 0;
    virtual PartRate MoveSpeedUpRate() const = 0;
    virtual void AddAlignmentUpStatus(std::shared_ptr<const IAlignmentUpStatus> status) = 0;
};

} // namespace Quarn::Domain::AlignmentUp
