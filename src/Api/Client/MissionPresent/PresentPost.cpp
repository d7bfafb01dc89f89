/*
 * Builds the form fields of the two present-box requests, turning numbers into decimal text and
 * the ids into a single field.
 */
#include "src/Api/Client/MissionPresent/PresentPost.h"

#include "src/Api/Client/Common/PostFieldText.h"

namespace Quarn::Api::Post {

PresentListPost::PresentListPost(std::int32_t page, eListType listType)
    : m_Page(page), m_ListType(static_cast<std::int32_t>(listType)) {}

FormFields PresentListPost::GetPostData() const {
    return FormFields{{"Page", PostFieldText::Decimal(m_Page)}, {"ListType", PostFieldText::Decimal(m_ListType)}};
}

PresentReceivePost::PresentReceivePost(std::int32_t page) : m_Page(page) {}

// The braces make a list holding the id itself, not a list of that many zeros.
PresentReceivePost::PresentReceivePost(std::int32_t page, std::int32_t id) : m_Page(page), m_Ids{id} {}

std::string PresentReceivePost::Ids() const { return PostFieldText::JoinComma(m_Ids); }

FormFields PresentReceivePost::GetPostData() const {
    // Page 2 with ids 5 and 9 gives Page "2" and Ids "5,9".
    return FormFields{{"Page", PostFieldText::Decimal(m_Page)}, {"Ids", Ids()}};
}

} // namespace Quarn::Api::Post
