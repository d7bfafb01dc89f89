#pragma once
// The login bonuses of the last login answer, kept until the home scene has
// shown them (it then sets ResponseDataList to none; a take-over does too).
// Not a user table: the user-data delta never touches it. One per process
// (Instance), created on first use. Main thread only.

#include "src/Api/Response/Account/LoginApiResponse.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Quarn::Domain::User {

class LoginData {
public:
    using LoginBonusData = Quarn::Api::Response::LoginBonusData;

    static LoginData& Instance();

    LoginData() = default;
    LoginData(const LoginData&) = delete;
    LoginData& operator=(const LoginData&) = delete;

    // The login bonuses still to be shown; none once shown (or never received).
    std::optional<std::vector<LoginBonusData>> ResponseDataList;

    // Keeps the bonuses of a login answer; an answer without a list leaves the
    // kept one as it is.
    void ReflectionResponseData(const std::optional<std::vector<LoginBonusData>>& iResponseDataList);

    // The kept bonuses in display order: highest Priority first, bonuses of equal
    // Priority in their answer order. None when none are kept; a new list on
    // each call.
    std::optional<std::vector<LoginBonusData>> OrderedLoginBonuses() const;

    // One model per kept bonus, in display order, each made from its record
    // (`TModel(const LoginBonusData&)`, the login bonus dialog's model); none
    // when no bonuses are kept, an empty list for an empty answer list.
    template <class TModel>
    std::optional<std::vector<TModel>> LoginBonusList() const {
        std::optional<std::vector<LoginBonusData>> ordered = OrderedLoginBonuses();
        if (!ordered) return std::nullopt;
        std::vector<TModel> models;
        models.reserve(ordered->size());
        for (const LoginBonusData& record : *ordered) models.emplace_back(record);
        return models;
    }
};

} // namespace Quarn::Domain::User
