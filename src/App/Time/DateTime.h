#pragma once
// The game's ordinary clock: the server-synchronised time (Engine::DateTime is the
// date-time value type; this is a clock).

#include "src/App/Time/IDateTime.h"

namespace App {

class IServerTime;

class DateTime final : public IDateTime {
public:
    // Reads the clock of the run, ServerTime::Instance().
    DateTime();
    // Reads the given clock, which must outlive this one.
    explicit DateTime(const IServerTime& serverTime);

    Engine::DateTime Now() const override;

private:
    const IServerTime* m_serverTime;
};

} // namespace App
