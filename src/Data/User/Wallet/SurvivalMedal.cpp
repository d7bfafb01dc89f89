/*
 * Moves the amount of a medal record into the table's reactive value. Update and Refresh share one
 * path, since a single record leaves nothing to merge: the payload's type is checked, then
 * Reflection publishes the amount.
 */
#include "src/Data/User/Wallet/SurvivalMedal.h"

#include "engine/base/Log.h"

namespace Quarn::Domain::User {

namespace {

// The name this table's error sentence has always used for its record.
constexpr std::string_view kRecordName = "UserSurvivalMedals";

void ApplyMedal(const std::any& data) {
    // The pointer form of any_cast yields null for an empty or differently typed payload instead
    // of throwing.
    const auto* record = std::any_cast<Quarn::Api::Response::User::SurvivalMedal>(&data);
    if (record == nullptr) {
        Engine::Log::Error(Usecase::WrongRecordPayloadMessage(kRecordName));
        return;
    }
    SurvivalMedal::Instance()->Reflection(*record);
}

} // namespace

void SurvivalMedal::Update(const std::any& data) { ApplyMedal(data); }

void SurvivalMedal::Refresh(const std::any& data) { ApplyMedal(data); }

void SurvivalMedal::Reflection(const Quarn::Api::Response::User::SurvivalMedal& record) {
    PrivateData.Amount.SetValue(record.Amount);
}

void SurvivalMedal::Clear() { PrivateData.Amount.SetValue(0); }

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::SurvivalMedal);
