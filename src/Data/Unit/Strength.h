#pragma once
// The one number that sums a unit up for sorting and display:
// (attack + max HP) + walk speed × 10, in single precision, in that order.

#include "src/Data/ValueObject/ValueObject.h"

#include <cstdint>

namespace Quarn::Domain::Chara {

class Strength final : public ::ValueObject {
public:
    Strength(std::int32_t maxHp, float attack, float walkSpeed) noexcept;
    // A strength of a value computed elsewhere (enemies compute their own).
    explicit Strength(float value) noexcept : m_Value(value) {}

    float Value() const noexcept { return m_Value; }

    // True for another Strength of the same value.
    bool Equals(const ::ValueObject* obj) const override;
    std::int32_t GetHashCode() const override;

    friend bool operator==(const Strength& a, const Strength& b) noexcept { return a.m_Value == b.m_Value; }

private:
    float m_Value;
};

} // namespace Quarn::Domain::Chara
