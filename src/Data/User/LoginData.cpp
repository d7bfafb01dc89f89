/*
 * Keeps the login bonuses of an answer in one process-wide object and sorts them for display on
 * request.
 */
#include "src/Data/User/LoginData.h"

#include "engine/base/ProcessState.h"

namespace Quarn::Domain::User {

namespace {
Engine::ProcessGlobal<LoginData> s_Instance{"LoginData"};
} // namespace

LoginData& LoginData::Instance() { return s_Instance.Get(); }

void LoginData::ReflectionResponseData(const std::optional<std::vector<LoginBonusData>>& iResponseDataList) {
    // An empty list still replaces the kept one; only an absent list is ignored.
    if (iResponseDataList) ResponseDataList = *iResponseDataList;
}

std::optional<std::vector<LoginData::LoginBonusData>> LoginData::OrderedLoginBonuses() const {
    if (!ResponseDataList) return std::nullopt;
    // Sorting a copy leaves ResponseDataList in answer order. Priorities 1, 3, 3 come out as 3, 3,
    // 1.
    std::vector<LoginBonusData> ordered = *ResponseDataList;
    // Stable: bonuses of one priority keep the answer's order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const LoginBonusData& a, const LoginBonusData& b) { return a.Priority > b.Priority; });
    return ordered;
}

} // namespace Quarn::Domain::User
