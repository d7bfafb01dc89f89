/*
 * Forwards every reading to an IServerTime that it points to but does not own, caching no time.
 */
#include "src/App/Time/DateTime.h"

#include "src/App/Time/ServerTime.h"

namespace App {

DateTime::DateTime() : m_serverTime(&ServerTime::Instance()) {}

DateTime::DateTime(const IServerTime& serverTime) : m_serverTime(&serverTime) {}

Engine::DateTime DateTime::Now() const { return m_serverTime->ServerDateTime(); }

} // namespace App
