/*
 * Keeps a login bonus list in one shared object and hands out copies sorted by descending
 * priority, leaving the stored order untouched.
 */
#include "src/Domain/User/LoginData.h"

namespace Quarn::Domain::User {

LoginData& LoginData::Instance() {
    static LoginData s_Instance;
    return s_Instance;
}

void LoginData::ReflectionResponseData(const std::optional<std::vector<LoginBonusData>>& iResponseDataList) {
    // An absent list keeps the previous one; an empty list replaces it.
    if (iResponseDataList) ResponseDataList = *iResponseDataList;
}

std::optional<std::vector<LoginData::LoginBonusData>> LoginData::OrderedLoginBonuses() const {
    if (!ResponseDataList) return std::nullopt;
    std::vector<LoginBonusData> ordered = *ResponseDataList;
    // Stable: bonuses of one priority keep the answer's order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const LoginBonusData& a, const LoginBonusData& b) { return a.Priority > b.Priority; });
    // Priorities 1, 5, 3 come back as 5, 3, 1.
    return ordered;
}

} // namespace Quarn::Domain::User
