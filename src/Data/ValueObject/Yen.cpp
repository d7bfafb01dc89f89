/*
 * Formats a yen price for display and compares prices by amount; a null pointer or another type of
 * value compares unequal.
 */
#include "src/Data/ValueObject/Yen.h"

#include "src/App/Utility/ExtensionMethodUtil.h"

namespace Quarn::Domain::ValueObject {

std::string Yen::PriceString() const { return "¥" + ExtensionMethodUtil::ToStringComma(m_Price); }

bool Yen::Equals(const ::ValueObject* obj) const {
    const auto* other = dynamic_cast<const Yen*>(obj);
    return other != nullptr && other->m_Price == m_Price;
}

} // namespace Quarn::Domain::ValueObject
