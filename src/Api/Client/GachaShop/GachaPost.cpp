/*
 * Turns ids held since construction into form fields, each number written as text, with the key
 * strings being the names the request carries.
 */
#include "src/Api/Client/GachaShop/GachaPost.h"

#include "src/Api/Client/Common/PostFieldText.h"

namespace Quarn::Api::Post {

// Both parameters are int32, so swapped arguments compile silently; the lineup id comes first in
// both posts.
GachaRollPost::GachaRollPost(std::int32_t iGachaLineupId, std::int32_t iGachaSettingId)
    : m_GachaLineupId(iGachaLineupId), m_GachaSettingId(iGachaSettingId) {}

FormFields GachaRollPost::GetPostData() const {
    return FormFields{{"GachaLineupId", PostFieldText::Decimal(m_GachaLineupId)},
                      {"GachaSettingId", PostFieldText::Decimal(m_GachaSettingId)}};
}

GachaUnitExchangePost::GachaUnitExchangePost(std::int32_t iGachaLineupId, std::int32_t iUnitId)
    : m_GachaLineupId(iGachaLineupId), m_UnitId(iUnitId) {}

FormFields GachaUnitExchangePost::GetPostData() const {
    return FormFields{{"GachaLineupId", PostFieldText::Decimal(m_GachaLineupId)},
                      {"UnitId", PostFieldText::Decimal(m_UnitId)}};
}

} // namespace Quarn::Api::Post
