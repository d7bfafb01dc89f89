#pragma once
// A price in yen, as the store's products carry it.

#include "src/Data/ValueObject/IMoney.h"
#include "src/Data/ValueObject/ValueObject.h"

#include <cstdint>
#include <string>

namespace Quarn::Domain::ValueObject {

class Yen : public ::ValueObject, public IMoney {
public:
    explicit Yen(std::int32_t price) noexcept : m_Price(price) {}

    std::int32_t Price() const noexcept { return m_Price; }
    // "¥" and the price with comma-grouped thousands: ¥12,000.
    std::string PriceString() const override;

    // True for a Yen, or a type derived from it, of the same price.
    bool Equals(const ::ValueObject* obj) const override;
    std::int32_t GetHashCode() const override { return m_Price; }

private:
    std::int32_t m_Price;
};

} // namespace Quarn::Domain::ValueObject
