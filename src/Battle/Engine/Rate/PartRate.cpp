#include "src/Battle/Engine/Rate/PartRate.h"

#include "src/App/Utility/NumericCast.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace {

// Parts from a float, halves to even (the current rounding mode is never changed).
std::int32_t RoundParts(float value) { return App::Numeric::RoundHalfEvenToInt32(value); }

PartRate FromParts(std::int64_t parts) {
    const std::int64_t clamped = std::clamp<std::int64_t>(parts, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max());
    // The integer travels as a float, as every rate built from a result does.
    return PartRate(PartRate::Part::TenThousand, static_cast<float>(clamped));
}

} // namespace

PartRate::PartRate(Part part, float value) {
    switch (part) {
    case Part::TenThousand:
        m_TenThousand = RoundParts(value);
        m_Hundred = value / 100.0f;
        m_Normalized = m_Hundred / 100.0f;
        m_WholeParts =
            std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(static_cast<float>(m_TenThousand));
        break;
    case Part::Hundred: {
        const float parts = value * 100.0f;
        m_TenThousand = RoundParts(parts);
        m_Hundred = value;
        m_Normalized = value / 100.0f;
        break;
    }
    default:
        break;
    }
}

PartRate PartRate::Sum(const PartRate& other) const {
    return FromParts(static_cast<std::int64_t>(m_TenThousand) + other.m_TenThousand);
}

PartRate PartRate::Multiply(const PartRate& other) const {
    // C++ division truncates toward zero, as the rule asks.
    return FromParts(static_cast<std::int64_t>(m_TenThousand) * other.m_TenThousand / 10000);
}

bool PartRate::Equals(const ValueObject* obj) const {
    const auto* other = dynamic_cast<const PartRate*>(obj);
    return other != nullptr && *other == *this;
}

const PartRate& PartRate::Zero() {
    static const PartRate s_Zero(Part::TenThousand, 0.0f);
    return s_Zero;
}

const PartRate& PartRate::One() {
    static const PartRate s_One(Part::TenThousand, 10000.0f);
    return s_One;
}
