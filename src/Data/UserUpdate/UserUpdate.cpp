/*
 * Reads the user-data delta from JSON and hands out its payloads by table name. GetMember and
 * MemberNames both walk User::Fields(), so the names a delta can address and the order they are
 * listed in come from that one list.
 */
#include "src/Data/UserUpdate/UserUpdate.h"

#include "src/Data/UserUpdate/UserUpdateJson.h"

#include "src/App/Time/ParseUtil.h"
#include "src/App/Time/ServerTime.h"

#include "engine/base/Log.h"

#include <type_traits>

namespace Quarn::Api::Response::User {

namespace {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

} // namespace

// The fallback is built from the client clock in Unix seconds, so LastHealDateTime holds a usable
// time even when LastHealTime is empty.
void UserAttribute::OnAfterDeserialize() {
    const Engine::DateTime deviceNow = Engine::DateTime::FromUnixSeconds(App::ServerTime::Instance().ClientTime());
    LastHealDateTime = ParseUtil::SafeParse(LastHealTime, deviceNow);
}

std::any User::GetMember(std::string_view name) const {
    std::any payload;
    // The walk visits every field, since the members differ in type. An absent Wallet gives an
    // empty std::any, while an untouched DayStaminaRecoveryCount gives an int32 0.
    App::ForEachField<User>([&](const auto& field) {
        if (field.name != name) {
            return;
        }
        const auto& member = this->*(field.member);
        static_assert(IsOptional<std::remove_cvref_t<decltype(member)>>::value, "every payload member may be absent");
        if (member.has_value()) {
            payload = *member;
        }
    });
    return payload;
}

const std::array<std::string_view, 34>& User::MemberNames() {
    // Built once, on the first call. Fields() must list exactly 34 members, because the index is
    // not checked against the array.
    static const std::array<std::string_view, 34> s_Names = [] {
        std::array<std::string_view, 34> names{};
        std::size_t i = 0;
        App::ForEachField<User>([&](const auto& field) { names[i++] = field.name; });
        return names;
    }();
    return s_Names;
}

std::optional<UserUpdate> UserUpdate::FromJson(std::string_view json) {
    UserUpdate update;
    App::RecordJson::ReadReport report;
    if (!App::RecordJson::ReadText(json, update, report)) {
        Engine::Log::Error("The user-data delta cannot be read: " + report.error);
        return std::nullopt;
    }
    return update;
}

} // namespace Quarn::Api::Response::User

QUARN_INSTANTIATE_RECORD_JSON(Quarn::Api::Response::User::UserUpdate);
