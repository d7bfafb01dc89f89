/*
 * Turns the system time into a local date-time, falling back to UTC when the zone conversion
 * fails.
 */
#include "engine/services/DeviceClock.h"

#include <chrono>
#include <ctime>

namespace Engine {

DateTime SystemDeviceClock::LocalNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return DateTime::UnixEpoch.AddSeconds(static_cast<double>(now));
    }
    // std::tm counts years from 1900 and months from 0; a leap second, 60, becomes 59.
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec == 60 ? 59 : local.tm_sec);
}

} // namespace Engine
