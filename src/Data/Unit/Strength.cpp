#include "src/Data/Unit/Strength.h"

#include <bit>
#include <cstdint>

namespace Quarn::Domain::Chara {

Strength::Strength(std::int32_t maxHp, float attack, float walkSpeed) noexcept : m_Value(0.0f) {
    // Each step kept in a float, so no wider intermediate changes the sum.
    const float hpAndAttack = attack + static_cast<float>(maxHp);
    const float walk = walkSpeed * 10.0f;
    m_Value = hpAndAttack + walk;
}

bool Strength::Equals(const ::ValueObject* obj) const {
    const auto* other = dynamic_cast<const Strength*>(obj);
    return other != nullptr && other->m_Value == m_Value;
}

std::int32_t Strength::GetHashCode() const {
    // Equal values hash alike: 0 and -0 compare equal and share one pattern here.
    const float value = m_Value == 0.0f ? 0.0f : m_Value;
    return static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value));
}

} // namespace Quarn::Domain::Chara
