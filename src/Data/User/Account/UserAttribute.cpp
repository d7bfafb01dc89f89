/*
 * Regenerates stamina between server responses by measuring the time since LastHealTime. Init adds
 * the intervals missed before start-up, and CalculationHealTime adds points while running. Both go
 * through AddStamina, which also moves LastHealTime to now, so the same interval is not counted
 * twice.
 */
#include "src/Data/User/Account/UserAttribute.h"

#include "src/App/Time/DateTimeProvider.h"
#include "src/App/Time/IDateTime.h"
#include "src/App/Time/TimeUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quarn::Domain::User {

namespace {

// The whole-number twin of SHealInterval, which GetMaxHealTimeToSecond uses; change both together.
constexpr std::int64_t kHealIntervalSeconds = 300;

Engine::DateTime Now() { return App::DateTimeProvider().Get()->Now(); }

} // namespace

void UserAttribute::Init() {
    const std::int64_t elapsed = GetLastHealDiffToSecond();
    // This also stops a negative difference, when the last recovery lies in the future.
    if (elapsed < kHealIntervalSeconds) {
        return;
    }
    const std::int64_t intervals = elapsed / kHealIntervalSeconds;
    // 650 seconds give 2 points. The count is limited before the cast so that it cannot wrap to a
    // negative number.
    AddStamina(static_cast<std::int32_t>(std::min<std::int64_t>(intervals, std::numeric_limits<std::int32_t>::max())));
}

void UserAttribute::CalculationHealTime() {
    const auto t = static_cast<std::int32_t>(GetLastHealDiffToSecond() % (kHealIntervalSeconds + 1));
    // Several frames fall within one second; this lets only the first of them act.
    if (t == _bufSecond) {
        return;
    }
    _bufSecond = t;
    if (t >= kHealIntervalSeconds) {
        AddStamina(static_cast<std::int32_t>(t / kHealIntervalSeconds));
    }
}

void UserAttribute::AddStamina(std::int32_t iAddStamina) {
    const std::int64_t stamina = PrivateData.Stamina.Value();
    const std::int64_t staminaMax = PrivateData.StaminaMax.Value();
    const std::int64_t sum = stamina + iAddStamina;
    if (sum < 0) {
        return;
    }
    // 18 of 20 plus 5 gives 20, while 25 of 20 plus 1 stays 25.
    const std::int64_t next = sum <= staminaMax ? sum : std::max(stamina, staminaMax);
    PrivateData.Stamina.SetValue(static_cast<std::int32_t>(next));
    PrivateData.LastHealTime.SetValue(Now());
}

std::int64_t UserAttribute::GetLastHealDiffToSecond() const {
    return TimeUtil::GetDifferenceSecondsFromNow(PrivateData.LastHealTime.Value());
}

float UserAttribute::GetMaxHealTimeToSecond() const {
    const auto elapsed = static_cast<float>(GetLastHealDiffToSecond());
    const auto missing =
        static_cast<float>(static_cast<std::int64_t>(PrivateData.StaminaMax.Value()) - PrivateData.Stamina.Value());
    // With 17 of 20 stamina and 100 seconds elapsed, this is 300 × 3 − 100 = 800.
    return SHealInterval * missing - std::fmod(elapsed, SHealInterval);
}

bool UserAttribute::CheckStaminaMax() const { return PrivateData.Stamina.Value() >= PrivateData.StaminaMax.Value(); }

void UserAttribute::Reflection(const Quarn::Api::Response::User::UserAttribute& record) {
    PrivateData.Stamina.SetValue(record.Stamina);
    PrivateData.StaminaMax.SetValue(record.StaminaMax);
    PrivateData.Level.SetValue(record.Level);
    PrivateData.TotalExp.SetValue(record.TotalExp);
    // Stamina and its time are replaced together, so the next tick measures from the server's
    // recovery time.
    PrivateData.LastHealTime.SetValue(record.LastHealDateTime);
}

void UserAttribute::Clear() {
    PrivateData.Stamina.SetValue(20);
    PrivateData.StaminaMax.SetValue(20);
    PrivateData.Level.SetValue(1);
    PrivateData.TotalExp.SetValue(0);
    // The game clock, the one regeneration reads, rather than the device's.
    PrivateData.LastHealTime.SetValue(Now());
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::UserAttribute);
