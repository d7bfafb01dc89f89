#pragma once
// What an exchange shop purchase is paid with. The shop screens own it; the shop
// client reports purchases with it.

#include <cstdint>

namespace Quarn::Domain::Shop {

enum class PaymentType : std::int32_t {
    SurvivalMedal = 0,
    PrizeItem = 1,
};

} // namespace Quarn::Domain::Shop
