/*
 * Subtracts a stored start from the engine's clock; before the first Start the result counts from
 * 0, the engine's start-up.
 */
#include "src/Api/Connector/APITimeChecker.h"

#include "engine/core/Time.h"

namespace Quarn::Api {

void APITimeChecker::Start() { m_startTime = static_cast<float>(Engine::Time::RealtimeSinceStartup()); }

float APITimeChecker::GetTimeSecond() const {
    return static_cast<float>(Engine::Time::RealtimeSinceStartup()) - m_startTime;
}

void APITimeChecker::End(std::string_view) {}

} // namespace Quarn::Api
