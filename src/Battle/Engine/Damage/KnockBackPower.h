#pragma once
// The push of one hit: its kind, its pressure and how much of it is horizontal.

#include "src/Battle/Engine/Damage/AttackType.h"
#include "src/Battle/Engine/Rate/PartRate.h"

#include <cstdint>

namespace Quarn::Domain::Usecase {

class KnockBackPower {
public:
    KnockBackPower(Usecase::AttackType attackType, std::int32_t damage, PartRate horizontalRate)
        : m_AttackType(attackType), m_Damage(damage), m_HorizontalRate(horizontalRate) {}

    Usecase::AttackType AttackType() const { return m_AttackType; }
    std::int32_t Damage() const { return m_Damage; }
    const PartRate& HorizontalRate() const { return m_HorizontalRate; }

private:
    Usecase::AttackType m_AttackType;
    std::int32_t m_Damage;
    PartRate m_HorizontalRate;
};

} // namespace Quarn::Domain::Usecase
