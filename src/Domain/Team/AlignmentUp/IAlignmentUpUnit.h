#pragma once
// The alignment bonus of one unit, as rates in parts per 10,000 (10,000 leaves a
// value as it is).

#include "src/Battle/Engine/Rate/PartRate.h"

#include <cstdint>
#include <memory>

namespace Quarn::Domain::AlignmentUp {

class IAlignmentUpStatus;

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
