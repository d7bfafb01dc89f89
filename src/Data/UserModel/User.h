#pragma once
// The player's account identity, in memory: the user id, the device uuid and the
// uuid hash that every request carries, the date the account was created, and the
// server's optional fake "now" for testing. One per process (Instance). The user
// answer of the server fills it; the local user data reads and writes the three
// identity texts here when it loads, saves, creates or deletes the stored identity.
// Nothing here is written to the device.
//
// The identity texts start empty (no identity yet), PlayStartDate at the minimum
// date-time, FakeTime empty (off). Main thread only.

#include "engine/base/DateTime.h"
#include "engine/rx/ReactiveProperty.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Domain::UserModel {

class User {
public:
    static User& Instance();

    // A fresh identity; the client uses Instance(), tests may make their own.
    User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    Rx::ReactiveProperty<std::string> UserId;
    Rx::ReactiveProperty<std::string> Uuid;
    Rx::ReactiveProperty<std::string> UidHash;
    Rx::ReactiveProperty<Engine::DateTime> PlayStartDate{Engine::DateTime::MinValue};
    // A date-time text; while it parses, the clock of the client reports it as now.
    std::string FakeTime;

    // The fields of a user answer that the identity takes over; none for a field
    // the answer did not carry.
    struct ResponseUser {
        std::optional<std::string_view> UserId;
        std::optional<std::string_view> Uuid;
        std::optional<std::string_view> UidHash;
        std::optional<std::string_view> CreatedAt;
        std::optional<std::string_view> FakeTime;
    };

    // Takes over an answer's identity. Nothing changes (FakeTime and PlayStartDate
    // included) when the answer is absent or any of UserId, Uuid and UidHash is
    // absent or empty. Otherwise sets UserId, Uuid, UidHash in that order, then
    // PlayStartDate from CreatedAt (kept as it was when CreatedAt is absent or does
    // not read as a date-time), then FakeTime (absent or empty switches it off).
    void ReflectionResponseUserData(const ResponseUser* aResponseData);

    // The same from the user answer's record (`UserApiResponseUser`): any record
    // with the members UserId, Uuid, UidHash, CreatedAt and FakeTime, each a
    // std::string or std::optional<std::string>. A null pointer is an absent record.
    template <class TUser>
    requires(!std::same_as<TUser, ResponseUser>) void ReflectionResponseUserData(const TUser* aResponseData) {
        if (aResponseData == nullptr) {
            ReflectionResponseUserData(static_cast<const ResponseUser*>(nullptr));
            return;
        }
        const ResponseUser fields{TextOf(aResponseData->UserId), TextOf(aResponseData->Uuid),
                                  TextOf(aResponseData->UidHash), TextOf(aResponseData->CreatedAt),
                                  TextOf(aResponseData->FakeTime)};
        ReflectionResponseUserData(&fields);
    }

    // The user answer's result (`UserApiResponseData`): nothing when absent,
    // otherwise its member User, held by value or by a pointer-like member
    // (std::optional, std::shared_ptr, std::unique_ptr; empty means absent).
    template <class TData>
    void ReflectionResponseData(const TData* aResponseData) {
        if (aResponseData == nullptr) return;
        const auto& user = aResponseData->User;
        if constexpr (requires {
                          static_cast<bool>(user);
                          *user;
                      }) {
            if (!user) {
                ReflectionResponseUserData(static_cast<const ResponseUser*>(nullptr));
            } else {
                ReflectionResponseUserData(&*user);
            }
        } else {
            ReflectionResponseUserData(&user);
        }
    }

private:
    static std::optional<std::string_view> TextOf(const std::string& text) { return std::string_view(text); }
    static std::optional<std::string_view> TextOf(const std::optional<std::string>& text) {
        if (!text) return std::nullopt;
        return std::string_view(*text);
    }
};

} // namespace Quarn::Domain::UserModel
