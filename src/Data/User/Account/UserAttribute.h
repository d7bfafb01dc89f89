#pragma once
// The player's attributes: stamina and its maximum, level, total experience and
// the time of the last stamina recovery, each a reactive value, and the
// client-side stamina regeneration that the header's stamina view drives
// between server responses: one point every SHealInterval seconds while stamina
// is below its maximum. The server stays authoritative: every response carrying
// the attributes overwrites the locally regenerated values.
//
// "Now" is the game clock of the date-time provider (server-synchronised, or the
// developer's fixed time), read at each call.
//
// A new instance holds zeros and the minimum date-time; Clear sets, in place,
// 20 of 20 stamina, level 1, no experience and the last recovery now. Main
// thread only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "engine/base/DateTime.h"
#include "engine/rx/ReactiveProperty.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

struct UserAttributeData {
    Rx::ReactiveProperty<std::int32_t> Stamina;
    Rx::ReactiveProperty<std::int32_t> StaminaMax;
    Rx::ReactiveProperty<std::int32_t> Level;
    Rx::ReactiveProperty<std::int32_t> TotalExp;
    Rx::ReactiveProperty<Engine::DateTime> LastHealTime{Engine::DateTime::MinValue};
};

class UserAttribute
    : public Usecase::UserRecordTable<UserAttribute, UserAttributeData, Quarn::Api::Response::User::UserAttribute> {
public:
    // Seconds per regenerated stamina point.
    static constexpr float SHealInterval = 300.0f;

    UserAttribute() = default;
    ~UserAttribute() override = default;

    static constexpr std::string_view TableName = "UserAttribute";

    Rx::ReadOnlyReactiveProperty<std::int32_t> Stamina() const { return PrivateData.Stamina; }
    Rx::ReadOnlyReactiveProperty<std::int32_t> StaminaMax() const { return PrivateData.StaminaMax; }
    Rx::ReadOnlyReactiveProperty<std::int32_t> Level() const { return PrivateData.Level; }
    Rx::ReadOnlyReactiveProperty<std::int32_t> TotalExp() const { return PrivateData.TotalExp; }
    Rx::ReadOnlyReactiveProperty<Engine::DateTime> LastHealTime() const { return PrivateData.LastHealTime; }

    // Start-up catch-up: the whole intervals elapsed since the last recovery,
    // when there is at least one, are added with AddStamina.
    virtual void Init();

    // One regeneration tick, once a frame while stamina is below its maximum:
    // with t = elapsed whole seconds modulo 301, nothing happens while t stays
    // what the last tick saw; when it changes and reaches 300, one point is
    // added and the interval restarts now. (Modulo 301 lets a tick see 300;
    // after a pause of 301 seconds or more the remainder wraps and the point
    // comes when it reaches 300 again.)
    void CalculationHealTime();

    // Adds stamina and restarts the interval now. A sum below zero changes
    // nothing, not even the time. A sum above the maximum brings stamina to the
    // maximum (stamina already above it stays where it is): regeneration never
    // passes the maximum, and it never leaves stamina short of it either.
    void AddStamina(std::int32_t iAddStamina);

    // Whole seconds from LastHealTime to now, truncated toward zero; negative
    // when LastHealTime lies in the future.
    std::int64_t GetLastHealDiffToSecond() const;

    // Seconds until stamina is full: SHealInterval × (max − stamina) − (elapsed
    // seconds modulo SHealInterval), in single precision. The full-stamina
    // notification is timed by it.
    float GetMaxHealTimeToSecond() const;

    // Stamina ≥ its maximum.
    bool CheckStaminaMax() const;

    // The delta's record: stamina, maximum, level, experience and the last
    // recovery, in that order.
    void Reflection(const Quarn::Api::Response::User::UserAttribute& record);

    void Clear() override;

private:
    std::int32_t _bufSecond = 0;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::UserAttribute);
