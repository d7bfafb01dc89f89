#include "src/Data/UserModel/User.h"

#include "engine/base/ProcessState.h"

namespace Quarn::Domain::UserModel {

namespace {
bool IsAbsentOrEmpty(const std::optional<std::string_view>& text) { return !text || text->empty(); }
} // namespace

namespace {
Engine::ProcessGlobal<User> s_Instance{"User"};
} // namespace

User& User::Instance() { return s_Instance.Get(); }

User::User() = default;

void User::ReflectionResponseUserData(const ResponseUser* aResponseData) {
    if (aResponseData == nullptr || IsAbsentOrEmpty(aResponseData->UserId) || IsAbsentOrEmpty(aResponseData->Uuid) ||
        IsAbsentOrEmpty(aResponseData->UidHash)) {
        return;
    }
    UserId.SetValue(std::string(*aResponseData->UserId));
    Uuid.SetValue(std::string(*aResponseData->Uuid));
    UidHash.SetValue(std::string(*aResponseData->UidHash));
    // An unreadable creation date keeps the date already known rather than showing
    // the minimum date on the profile; the identity itself is still taken over.
    if (aResponseData->CreatedAt) {
        if (const auto created = Engine::DateTime::TryParse(*aResponseData->CreatedAt)) {
            PlayStartDate.SetValue(*created);
        }
    }
    FakeTime = aResponseData->FakeTime ? std::string(*aResponseData->FakeTime) : std::string();
}

} // namespace Quarn::Domain::UserModel
