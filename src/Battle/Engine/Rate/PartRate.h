#pragma once
// A rate: a multiplier, a share or a probability, kept as a whole number of parts
// per 10,000 together with its percent and factor views of the value it was built
// from. TenThousand is what arithmetic, equality and the hash use; Hundred and
// Normalized keep the unrounded input (built from 12,345.6 parts: 12,346, 123.456
// and 1.23456).
//
// As a multiplier 10,000 parts leave a value as it was; as a share 0 is never and
// 10,000 always. Immutable; every step in single precision.

#include "src/Data/ValueObject/ValueObject.h"

#include <cstdint>

class PartRate final : public ValueObject {
public:
    // The unit of the value handed to the constructor.
    enum class Part : std::int32_t {
        TenThousand = 0,
        Hundred = 1,
    };

    // TenThousand: the parts are the value rounded to the nearest integer, halves
    // to the even neighbour (12.5 gives 12, 13.5 gives 14). Hundred: the parts are
    // value × 100 rounded the same way. Any other unit leaves every view at 0.
    PartRate(Part part, float value);

    std::int32_t TenThousand() const noexcept { return m_TenThousand; }
    float Hundred() const noexcept { return m_Hundred; }
    float Normalized() const noexcept { return m_Normalized; }
    // Built from a whole number of parts per 10,000 (the float of TenThousand()
    // itself): every view is what PartRate(Part::TenThousand, TenThousand())
    // gives, so such a rate may stand for one built from its parts.
    bool IsWholeParts() const noexcept { return m_WholeParts; }

    // The plain sum of the parts (120% and 130% give 250%).
    PartRate Sum(const PartRate& other) const;
    // The product of the parts over 10,000, truncated toward zero (1,500 and
    // 12,000 give 1,800; 3 and 3,333 give 0). A result beyond the 32-bit range
    // takes the nearest end of it.
    PartRate Multiply(const PartRate& other) const;

    // True for another PartRate with the same parts and the same percent view.
    bool Equals(const ValueObject* obj) const override;
    std::int32_t GetHashCode() const override { return m_TenThousand; }

    friend bool operator==(const PartRate& a, const PartRate& b) noexcept {
        return a.m_TenThousand == b.m_TenThousand && a.m_Hundred == b.m_Hundred;
    }

    // 0 and 10,000 parts.
    static const PartRate& Zero();
    static const PartRate& One();

private:
    std::int32_t m_TenThousand = 0;
    float m_Hundred = 0.0f;
    float m_Normalized = 0.0f;
    bool m_WholeParts = false;
};
