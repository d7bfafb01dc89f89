/*
 * Formats the stored slot and unit numbers as text at each call, passing the caller's values on
 * without a range check.
 */
#include "src/Api/Client/BattleSupport/BattleSupportPost.h"

#include "src/Api/Client/Common/PostFieldText.h"

namespace Quarn::Api::Post {

FormFields BattleSupportSetUnitPost::GetPostData() const {
    return FormFields{{"Slot", PostFieldText::Decimal(m_Slot)}, {"UnitId", PostFieldText::Decimal(m_UnitId)}};
}

FormFields BattleSupportUnSetUnitPost::GetPostData() const {
    return FormFields{{"Slot", PostFieldText::Decimal(m_Slot)}};
}

} // namespace Quarn::Api::Post
